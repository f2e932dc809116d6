/*
 * Converts HIMETRIC lengths to whole pixels through twips, using the primary screen's logical
 * resolution separately for each axis.
 */
#include "tageditor/modHimetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace modHimetrics {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kHimetricPerInch = 2540.0;

// Twips per pixel of the primary screen; 15 (96 pixels per inch) without a screen.
double TwipsPerPixel(bool across)
{
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double logical = across ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
        // A screen reporting zero keeps the 96 default, so the division below stays finite.
        if (logical > 0)
            dpi = logical;
    }
    return kTwipsPerInch / dpi;
}

int ToPixels(int himetric, bool across)
{
    // At 96 dpi, 1000 gives 566.9 twips, then 37.8, cut to 37; -1000 gives -37.
    return static_cast<int>(std::trunc(himetric / kHimetricPerInch * kTwipsPerInch / TwipsPerPixel(across)));
}

} // namespace

int HimetricToPixelsX(int himetric)
{
    return ToPixels(himetric, true);
}
int HimetricToPixelsY(int himetric)
{
    return ToPixels(himetric, false);
}

} // namespace modHimetrics
