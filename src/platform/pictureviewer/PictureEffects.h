#pragma once
// The picture work of the picture viewer, done in memory on QImage: each function returns a new picture
// and leaves its argument alone. A null picture, or a size or rectangle that leaves nothing, gives a null
// picture. Pure functions; any thread.

#include <QImage>

namespace pictureviewer {

// Scaled to exactly width x height pixels (aspect ratio not kept), smoothly.
QImage Resized(const QImage& picture, int width, int height);

// The part inside the rectangle, clipped to the picture.
QImage Cropped(const QImage& picture, int left, int top, int width, int height);

// Top to bottom.
QImage FlippedVertically(const QImage& picture);

// Type 0 darkens by `value` percent (each colour scaled by (100 - value) / 100); type 1 brightens by
// `value` percent of the way to white. value is clamped to 0..100; other types change nothing.
QImage WithBrightness(const QImage& picture, int value, int type);

// Unsharp mask over a 3 x 3 neighbourhood; value 0..100 is the strength (20 adds the full difference
// from the blurred picture once). Edges of the picture use their nearest pixels.
QImage Sharpened(const QImage& picture, int value);

// A raised frame inside the picture's edges: a band of `width` pixels, lit along the top and left and
// shaded along the bottom and right, fading towards the inside. smoothing 0..100 softens it: 0 blends
// the outermost pixels half-way to white or black, 100 leaves the picture as it is.
QImage WithInnerBevel(const QImage& picture, int width, int smoothing);

} // namespace pictureviewer
