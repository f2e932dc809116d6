#pragma once
// The player's skin: the numbered pictures of the window's image list `ImageList1` and the looks of its
// panels, drawn with QPainter so that every control scales to its own size. GUI thread.

#include <QColor>
#include <QRect>

class QPainter;

namespace player {

// The skin's colours, used by the panels and labels too.
namespace skin {
inline const QColor Background(18, 20, 24);
inline const QColor PanelTop(46, 50, 58);
inline const QColor PanelBottom(24, 26, 31);
inline const QColor Edge(74, 80, 92);
inline const QColor Accent(0, 200, 255); // cyan: active, on
inline const QColor Amber(255, 170, 40); // pressed, warning
inline const QColor Live(60, 230, 120);  // playing
inline const QColor Text(220, 228, 236);
inline const QColor DimText(140, 150, 162);
} // namespace skin

// Highest picture number of ImageList1.
inline constexpr int ImageListCount = 146;

// Draws picture `index` (1-based) of ImageList1 into `rect`. Unknown numbers draw nothing.
void PaintSkinPicture(QPainter& painter, const QRectF& rect, int index);

// Panel looks.
enum class PanelLook {
    Raised,  // brushed dark metal with a light top edge
    Sunken,  // recessed well
    Groove,  // slider track, left to right
    VGroove, // slider track, top to bottom
    Screen,  // black display glass
    Bar,     // song-panel background bar
};
void PaintSkinPanel(QPainter& painter, const QRectF& rect, PanelLook look);

// The background of the player's dialogs: the raised panel with a thin accent rim.
void PaintDialogBackground(QPainter& painter, const QRectF& rect);

// The picture shown for a song without a cover: a disc on a dark sleeve.
void PaintNoCover(QPainter& painter, const QRectF& rect);

} // namespace player
