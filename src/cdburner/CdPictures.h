#pragma once
// The burner window's own pictures, drawn here: the three frames of the spinning CD and the Abort button.

#include <QPixmap>

namespace cdburner {

// Frame 0, 1 or 2 of the CD animation, `size` pixels square.
QPixmap CdFrame(int frame, int size);
// The picture of the Abort button.
QPixmap AbortPicture();

} // namespace cdburner
