#include "pictureviewer/PictureEffects.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>

namespace pictureviewer {

namespace {

// Every effect works on 32-bit pixels with alpha, so one pixel is one QRgb.
QImage Working(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32);
}

int Clamp255(double value)
{
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

// Blends each colour of the pixel towards `target` (0 or 255) by `weight` 0..1; alpha stays.
QRgb Towards(QRgb pixel, int target, double weight)
{
    auto mix = [target, weight](int channel) { return Clamp255(channel + (target - channel) * weight); };
    return qRgba(mix(qRed(pixel)), mix(qGreen(pixel)), mix(qBlue(pixel)), qAlpha(pixel));
}

// Calls `change` for every pixel of a working copy with its position.
QImage EachPixel(const QImage& picture, const std::function<QRgb(QRgb, int, int)>& change)
{
    QImage out = Working(picture);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = change(line[x], x, y);
    }
    return out;
}

} // namespace

QImage Resized(const QImage& picture, int width, int height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return QImage();
    return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Cropped(const QImage& picture, int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    const QRect area = QRect(left, top, width, height).intersected(picture.rect());
    return area.isEmpty() ? QImage() : picture.copy(area);
}

QImage FlippedVertically(const QImage& picture)
{
    return picture.isNull() ? QImage() : picture.mirrored(false, true);
}

QImage WithBrightness(const QImage& picture, int value, int type)
{
    if (picture.isNull())
        return QImage();
    const double amount = std::clamp(value, 0, 100) / 100.0;
    if (type == 0)
        return EachPixel(picture, [amount](QRgb pixel, int, int) { return Towards(pixel, 0, amount); });
    if (type == 1)
        return EachPixel(picture, [amount](QRgb pixel, int, int) { return Towards(pixel, 255, amount); });
    return picture;
}

QImage Sharpened(const QImage& picture, int value)
{
    if (picture.isNull())
        return QImage();
    const QImage source = Working(picture);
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
    const double strength = 0.5 * (100 - std::clamp(smoothing, 0, 100)) / 100.0;
    const int w = picture.width();
    const int h = picture.height();
    return EachPixel(picture, [=](QRgb pixel, int x, int y) {
        const int lit = std::min(x, y);
        const int shaded = std::min(w - 1 - x, h - 1 - y);
        const int distance = std::min(lit, shaded);
        if (distance >= width)
            return pixel;
        const double weight = strength * (width - distance) / width;
        return Towards(pixel, lit < shaded ? 255 : 0, weight);
    });
}

} // namespace pictureviewer
