#pragma once
// The picture work of the picture viewer, done in memory on QImage: each function returns a new picture
// and leaves its argument alone. A null picture, or a size or rectangle that leaves nothing, gives a null
// picture. Pure functions; any thread.

#include <QColor>
#include <QImage>
#include <QString>

namespace pictureviewer {

// Scaled to exactly width x height pixels (aspect ratio not kept), smoothly.
QImage Resized(const QImage& picture, int width, int height);

// The part inside the rectangle, clipped to the picture.
QImage Cropped(const QImage& picture, int left, int top, int width, int height);

// The largest picture any effect makes: beyond it a result is refused (a null picture), so that a typed
// size cannot exhaust memory.
inline constexpr qint64 MaxPixels = 64'000'000;

// Top to bottom.
QImage FlippedVertically(const QImage& picture);
// Left to right (a mirror).
QImage FlippedHorizontally(const QImage& picture);
// Turned clockwise by 90, 180 or 270 degrees; any other angle gives a null picture.
QImage Rotated(const QImage& picture, int degrees);

// Type 0 scales each colour to `value` percent (90 darkens, 110 brightens; 0..1000, clamped to 0..255);
// type 1 brightens by `value` percent (0..100) of the way to white. Other types change nothing.
QImage WithBrightness(const QImage& picture, int value, int type);

// Type 0 scales each colour's distance from mid-grey (128) to `value` percent (0..1000): 115 raises the
// contrast, 85 lowers it. Other types change nothing.
QImage WithContrast(const QImage& picture, int value, int type);

// Stretches the range between the darkest and the lightest colour value of the whole picture to 0..255,
// the same for the three colours, so hues stay. A picture of one level stays as it is.
QImage AutoContrasted(const QImage& picture);
// Stretches each colour's own range to 0..255, which also takes out a colour cast.
QImage AutoColorEnhanced(const QImage& picture);

// A ghosted double image: each pixel is the mean of itself and its four diagonal neighbours `value`
// pixels away (nearest pixels at the edges). value 0 leaves the picture alone.
QImage WithIllusion(const QImage& picture, int value);

// Unsharp mask over a 3 x 3 neighbourhood; value 0..100 is the strength (20 adds the full difference
// from the blurred picture once). Edges of the picture use their nearest pixels.
QImage Sharpened(const QImage& picture, int value);

// A raised frame inside the picture's edges: a band of `width` pixels, lit along the top and left and
// shaded along the bottom and right, fading towards the inside. smoothing 0..100 softens it: 0 blends
// the outermost pixels half-way to white or black, 100 leaves the picture as it is.
QImage WithInnerBevel(const QImage& picture, int width, int smoothing);

// How text is drawn: font family, size in points, bold, colour; the shadow's colour for Shadow.
struct TextLook {
    enum Kind { Standard, Shadow, WaterMark };
    QString font;
    int size = 12;
    bool bold = false;
    QColor colour = Qt::black;
    Kind kind = Standard;
    QColor shadow = Qt::black;
};
// The picture with `text` drawn with its top left corner at (x, y), each line under the one before.
// Shadow draws the text in the shadow colour 2 pixels right and down first; WaterMark draws it at
// 40 % opacity, so the picture shows through.
QImage WithText(const QImage& picture, int x, int y, const QString& text, const TextLook& look);

} // namespace pictureviewer
