#pragma once
// HIMETRIC lengths (hundredths of a millimetre) to screen pixels. GUI thread.

namespace modHimetrics {

// value / 2540 x 1440 twips, divided by the screen's twips per pixel across (down), cut toward zero.
int HimetricToPixelsX(int himetric);
int HimetricToPixelsY(int himetric);

} // namespace modHimetrics
