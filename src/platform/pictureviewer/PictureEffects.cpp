/*
 * Turns one picture into another by geometry, by arithmetic on each pixel's colours or by drawing
 * text. The colour effects share one path: EachPixel makes a 32-bit copy, hands each pixel and its
 * position to a lambda and writes the answer back, while Clamp255 rounds the results into range
 * and alpha is carried over. Effects that look at neighbouring pixels read them from a separate
 * source image, because the copy being written is already partly changed. The two automatic
 * stretches need two passes, one to find the colour ranges and one to map them.
 */
#include "pictureviewer/PictureEffects.h"

#include <QFont>
#include <QPainter>
#include <QTransform>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace pictureviewer {

namespace {

// Every effect works on 32-bit pixels with alpha, so one pixel is one QRgb.
QImage Working(const QImage& picture)
{
    // ARGB32 is not premultiplied, so colours can change without touching alpha. A picture already
    // in this format may come back sharing its pixels with the argument.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

int Clamp255(double value)
{
    // Rounds before clamping: 127.5 becomes 128, 264 becomes 255 and -3 becomes 0.
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

// Blends each colour of the pixel towards `target` (0 or 255) by `weight` 0..1; alpha stays.
QRgb Towards(QRgb pixel, int target, double weight)
{
    // Channel 100 at weight 0.5 gives 178 towards 255 and 50 towards 0.
    auto mix = [target, weight](int channel) { return Clamp255(channel + (target - channel) * weight); };
    return qRgba(mix(qRed(pixel)), mix(qGreen(pixel)), mix(qBlue(pixel)), qAlpha(pixel));
}

// Calls `change` for every pixel of a working copy with its position.
QImage EachPixel(const QImage& picture, const std::function<QRgb(QRgb, int, int)>& change)
{
    QImage out = Working(picture);
    for (int y = 0; y < out.height(); ++y) {
        // The non-const scanLine() detaches shared pixels before the first write; this is what
        // leaves the caller's picture unchanged.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = change(line[x], x, y);
    }
    return out;
}

} // namespace

QImage Resized(const QImage& picture, int width, int height)
{
    // The product is taken in 64 bits, as two large int sides would overflow. 8000 x 8000 is
    // exactly MaxPixels and still passes.
    if (picture.isNull() || width <= 0 || height <= 0 || qint64(width) * height > MaxPixels)
        return QImage();
    return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Cropped(const QImage& picture, int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    // Left -10 with width 50 keeps columns 0..39, so the result can be smaller than asked.
    const QRect area = QRect(left, top, width, height).intersected(picture.rect());
    // The empty case must be caught here: QImage::copy() takes a null rectangle to mean the whole
    // picture.
    return area.isEmpty() ? QImage() : picture.copy(area);
}

QImage FlippedVertically(const QImage& picture)
{
    return picture.isNull() ? QImage() : picture.mirrored(false, true);
}

QImage FlippedHorizontally(const QImage& picture)
{
    return picture.isNull() ? QImage() : picture.mirrored(true, false);
}

QImage Rotated(const QImage& picture, int degrees)
{
    if (picture.isNull() || (degrees != 90 && degrees != 180 && degrees != 270))
        return QImage();
    // Positive angles turn clockwise because y grows downwards. 90 and 270 swap width and height.
    return picture.transformed(QTransform().rotate(degrees));
}

QImage WithBrightness(const QImage& picture, int value, int type)
{
    if (picture.isNull())
        return QImage();
    if (type == 0) {
        // At value 110, a level of 200 becomes 220, and 240 becomes 264 and is cut to 255.
        const double scale = std::clamp(value, 0, 1000) / 100.0;
        return EachPixel(picture, [scale](QRgb pixel, int, int) {
            return qRgba(Clamp255(qRed(pixel) * scale), Clamp255(qGreen(pixel) * scale),
                         Clamp255(qBlue(pixel) * scale), qAlpha(pixel));
        });
    }
    if (type == 1) {
        const double amount = std::clamp(value, 0, 100) / 100.0;
        return EachPixel(picture, [amount](QRgb pixel, int, int) { return Towards(pixel, 255, amount); });
    }
    return picture;
}

QImage WithContrast(const QImage& picture, int value, int type)
{
    if (picture.isNull())
        return QImage();
    if (type != 0)
        return picture;
    const double scale = std::clamp(value, 0, 1000) / 100.0;
    // 128 is the fixed point. At value 115, 200 moves out to 211 and 50 to 38; at value 0 every
    // colour lands on 128.
    auto stretch = [scale](int channel) { return Clamp255(128 + (channel - 128) * scale); };
    return EachPixel(picture, [&stretch](QRgb pixel, int, int) {
        return qRgba(stretch(qRed(pixel)), stretch(qGreen(pixel)), stretch(qBlue(pixel)), qAlpha(pixel));
    });
}

namespace {

// Maps each colour from its range low..high (per colour) to 0..255; a colour of one level stays.
QImage Stretched(const QImage& picture, const std::array<int, 3>& low, const std::array<int, 3>& high)
{
    auto map = [&](int channel, int i) {
        // With a range of 50..200, level 125 maps to 75 * 255 / 150 = 127.5, so 128. The test also
        // keeps a range of one level from dividing by zero.
        return high[i] > low[i] ? Clamp255((channel - low[i]) * 255.0 / (high[i] - low[i])) : channel;
    };
    return EachPixel(picture, [&map](QRgb pixel, int, int) {
        return qRgba(map(qRed(pixel), 0), map(qGreen(pixel), 1), map(qBlue(pixel), 2), qAlpha(pixel));
    });
}

// The lowest and highest level of each colour over the picture.
void ColourRanges(const QImage& picture, std::array<int, 3>& low, std::array<int, 3>& high)
{
    // The ranges start inside out, so the first pixel sets both ends. Alpha is not looked at: the
    // colours of transparent pixels count too.
    low = {255, 255, 255};
    high = {0, 0, 0};
    const QImage source = Working(picture);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int levels[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], levels[i]);
                high[i] = std::max(high[i], levels[i]);
            }
        }
    }
}

} // namespace

QImage AutoContrasted(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    std::array<int, 3> low, high;
    ColourRanges(picture, low, high);
    // One range serves all three colours: lows 10, 30, 20 and highs 200, 180, 220 give 10..220 for
    // each.
    const int darkest = *std::min_element(low.begin(), low.end());
    const int lightest = *std::max_element(high.begin(), high.end());
    return Stretched(picture, {darkest, darkest, darkest}, {lightest, lightest, lightest});
}

QImage AutoColorEnhanced(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    std::array<int, 3> low, high;
    ColourRanges(picture, low, high);
    return Stretched(picture, low, high);
}

QImage WithIllusion(const QImage& picture, int value)
{
    if (picture.isNull())
        return QImage();
    if (value <= 0)
        return picture;
    // Stays unmodified during the pass: EachPixel writes to its own detached copy, so neighbours
    // are read with their original colours.
    const QImage source = Working(picture);
    const int w = source.width();
    const int h = source.height();
    // Coordinates outside the picture are pulled to the nearest edge: at x = 2 with value 5, the
    // left neighbours come from column 0.
    auto at = [&source, w, h](int x, int y) {
        return reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y, 0, h - 1)))[std::clamp(x, 0, w - 1)];
    };
    return EachPixel(source, [&at, value](QRgb pixel, int x, int y) {
        const QRgb near[5] = {pixel, at(x - value, y - value), at(x + value, y - value), at(x - value, y + value),
                              at(x + value, y + value)};
        int sum[3] = {0, 0, 0};
        for (QRgb p : near) {
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
        return qRgba(Clamp255(sum[0] / 5.0), Clamp255(sum[1] / 5.0), Clamp255(sum[2] / 5.0), qAlpha(pixel));
    });
}

QImage Sharpened(const QImage& picture, int value)
{
    if (picture.isNull())
        return QImage();
    const QImage source = Working(picture);
    // Maps 0..100 to a factor of 0..5.
    const double amount = std::clamp(value, 0, 100) / 20.0;
    const int w = source.width();
    const int h = source.height();
    auto at = [&source, w, h](int x, int y) {
        return reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y, 0, h - 1)))[std::clamp(x, 0, w - 1)];
    };
    return EachPixel(source, [&at, amount](QRgb pixel, int x, int y) {
        int sum[3] = {0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb near = at(x + dx, y + dy);
                sum[0] += qRed(near);
                sum[1] += qGreen(near);
                sum[2] += qBlue(near);
            }
        }
        auto sharpen = [amount](int channel, int blurSum) {
            // The sum covers nine pixels, the centre included. Channel 100 with a sum of 810 has
            // mean 90, so a factor of 1 gives 110; a flat area has no difference and stays as it
            // is.
            return Clamp255(channel + amount * (channel - blurSum / 9.0));
        };
        return qRgba(sharpen(qRed(pixel), sum[0]), sharpen(qGreen(pixel), sum[1]), sharpen(qBlue(pixel), sum[2]),
                     qAlpha(pixel));
    });
}

QImage WithInnerBevel(const QImage& picture, int width, int smoothing)
{
    if (picture.isNull())
        return QImage();
    if (width <= 0)
        return picture;
    // Smoothing 0 gives 0.5, 50 gives 0.25 and 100 gives 0.
    const double strength = 0.5 * (100 - std::clamp(smoothing, 0, 100)) / 100.0;
    const int w = picture.width();
    const int h = picture.height();
    return EachPixel(picture, [=](QRgb pixel, int x, int y) {
        // Distance to the nearer of the left and top edges; `shaded` is the same for right and
        // bottom. The smaller one decides the side, and a tie, as in the top right corner, is
        // darkened.
        const int lit = std::min(x, y);
        const int shaded = std::min(w - 1 - x, h - 1 - y);
        const int distance = std::min(lit, shaded);
        if (distance >= width)
            return pixel;
        // With width 4 and strength 0.5, the weights run 0.5, 0.375, 0.25, 0.125 from the edge
        // inwards.
        const double weight = strength * (width - distance) / width;
        return Towards(pixel, lit < shaded ? 255 : 0, weight);
    });
}

QImage WithText(const QImage& picture, int x, int y, const QString& text, const TextLook& look)
{
    if (picture.isNull())
        return QImage();
    QImage out = Working(picture);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(look.font);
    // QFont needs a point size above zero.
    font.setPointSize(std::clamp(look.size, 1, 1000));
    font.setBold(look.bold);
    painter.setFont(font);
    // Text that starts far outside cannot reach the picture; the bound keeps the sums in range.
    constexpr int Far = 1'000'000;
    x = std::clamp(x, -Far, Far);
    y = std::clamp(y, -Far, Far);
    // Wide enough that even from x = -Far the rectangle ends well beyond the picture, so its far
    // edges never cut the text short. Without a word-wrap flag, lines break only where the text
    // does.
    const QRect area(x, y, out.width() + 2 * Far, out.height() + 2 * Far);
    const int flags = Qt::AlignLeft | Qt::AlignTop;
    // Drawn before the main text, which then covers it where they overlap.
    if (look.kind == TextLook::Shadow) {
        painter.setPen(look.shadow);
        painter.drawText(area.translated(2, 2), flags, text);
    }
    if (look.kind == TextLook::WaterMark)
        painter.setOpacity(0.4);
    painter.setPen(look.colour);
    painter.drawText(area, flags, text);
    return out;
}

} // namespace pictureviewer
