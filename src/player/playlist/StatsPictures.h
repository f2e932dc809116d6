#pragma once
// The pictures of the play statistics, drawn at the size of the control that shows them: the star strips
// of the song panels (ImageList1 56 to 61), the legends of the three rating ranges (62 to 64) and the
// yellow five-star strip of the now-playing panel. GUI thread.

#include <QPixmap>
#include <QSize>

namespace player {

// Five star places, `stars` of them lit from the right; picture 56 (no stars) is an empty strip.
QPixmap StarStripPixmap(int stars, const QSize& size);
// The legend of a song panel's statistics column: "Speed (BPM)", "Position - Played" and the highest
// positions of the five bands over the star places (1, 5, 10, 15, 20 for Top 20).
QPixmap LegendPixmap(int statsRange, const QSize& size);
// The now-playing panel's strip: five yellow stars, each `starWidth` pixels wide.
QPixmap YellowStarsPixmap(int starWidth, int height);

} // namespace player
