// The picture viewer's picture work in memory: sizes, the exact pixels each effect gives, and odd input.
#include "pictureviewer/PictureEffects.h"
#include "pictureviewer/PictureViewer.h"

#include <QPainter>

#include <climits>

#include <gtest/gtest.h>

using namespace pictureviewer;

namespace {

// QImage's == compares the format as well as the pixels, so the whole-picture comparisons in these
// tests also require ARGB32 results.
QImage Solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Each row y has the colour (y, 2y, 255 - y), so flips and crops show in the rows.
QImage RowRamp(int width, int height)
{
    // Red alone identifies a row for heights up to 256. Green wraps from row 128 on: row 137 has
    // 274 & 255 = 18.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(y, (2 * y) & 255, 255 - y));
    return image;
}

} // namespace

TEST(PictureEffects, ResizeCropAndFlipMovePixelsExactly)
{
    const QImage ramp = RowRamp(170, 170);
    EXPECT_EQ(Resized(Solid(640, 480, Qt::red), 170, 170).size(), QSize(170, 170));
    EXPECT_EQ(Resized(Solid(20, 10, Qt::red), 170, 170).pixel(169, 169), qRgb(255, 0, 0));

    // The crop takes ramp rows 137 to 169, the last 33. Flipped row 0 must then be ramp row 169
    // and flipped row 32 ramp row 137, which is where 169 - y comes from.
    const QImage strip = Cropped(ramp, 0, 137, 170, 33);
    ASSERT_EQ(strip.size(), QSize(170, 33));
    const QImage flipped = FlippedVertically(strip);
    for (int y = 0; y < 33; ++y) {
        EXPECT_EQ(strip.pixel(5, y), ramp.pixel(5, 137 + y));
        EXPECT_EQ(flipped.pixel(5, y), ramp.pixel(5, 169 - y));
    }
    // A rectangle partly outside keeps the part inside; one wholly outside leaves nothing.
    EXPECT_EQ(Cropped(ramp, 160, 160, 50, 50).size(), QSize(10, 10));
    EXPECT_TRUE(Cropped(ramp, 200, 0, 10, 10).isNull());
}

TEST(PictureEffects, BrightnessScalesToPercentOrBrightensTowardsWhite)
{
    // Type 0 multiplies each channel by value / 100 and clamps: 200 at 150 % would be 300 and
    // becomes 255, and a negative value gives black. Type 1 covers that percentage of the distance
    // to white: 200 + 55 * 0.5 = 227.5, rounded to 228. A negative value in type 1, or an unknown
    // type such as 7, changes nothing.
    const QImage colour = Solid(3, 3, QColor(200, 100, 50));
    const struct {
        int value, type;
        QRgb expected;
    } cases[] = {
        {110, 0, qRgb(220, 110, 55)}, {90, 0, qRgb(180, 90, 45)},   {80, 0, qRgb(160, 80, 40)},
        {100, 0, qRgb(200, 100, 50)}, {150, 0, qRgb(255, 150, 75)}, {0, 0, qRgb(0, 0, 0)},
        {-5, 0, qRgb(0, 0, 0)},       {50, 1, qRgb(228, 178, 153)}, {-5, 1, qRgb(200, 100, 50)},
        {40, 7, qRgb(200, 100, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " type " << c.type);
        EXPECT_EQ(WithBrightness(colour, c.value, c.type).pixel(1, 1), c.expected);
    }
}

// A 2 x 2 picture with four distinct pixels: a b / c d.
QImage Quad(QRgb a, QRgb b, QRgb c, QRgb d)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, a);
    image.setPixel(1, 0, b);
    image.setPixel(0, 1, c);
    image.setPixel(1, 1, d);
    return image;
}

TEST(PictureEffects, TurnsAndMirrorsMovePixelsExactly)
{
    const QRgb a = qRgb(1, 2, 3), b = qRgb(40, 50, 60), c = qRgb(100, 0, 0), d = qRgb(0, 0, 200);
    const QImage quad = Quad(a, b, c, d);
    // Turns are clockwise: the lower left pixel c arrives at the upper left. An angle that is not
    // a quarter turn gives a null picture, not an interpolated one.
    EXPECT_EQ(Rotated(quad, 90), Quad(c, a, d, b));
    EXPECT_EQ(Rotated(quad, 180), Quad(d, c, b, a));
    EXPECT_EQ(Rotated(quad, 270), Quad(b, d, a, c));
    EXPECT_EQ(FlippedHorizontally(quad), Quad(b, a, d, c));
    EXPECT_EQ(FlippedVertically(quad), Quad(c, d, a, b));
    EXPECT_TRUE(Rotated(quad, 45).isNull());
    const QImage wide = RowRamp(7, 3);
    EXPECT_EQ(Rotated(wide, 90).size(), QSize(3, 7));
    // 270 degrees clockwise is a quarter turn to the left, so the upper right pixel of the 7 x 3
    // picture becomes the upper left of the 3 x 7 one.
    EXPECT_EQ(Rotated(wide, 270).pixel(0, 0), wide.pixel(6, 0));
}

TEST(PictureEffects, LevelEffectsGiveTheExactPixels)
{
    // Worked values: contrast 115 takes 50 to 128 - 78 * 1.15 = 38.3, so 38. Auto contrast takes
    // 100 to (100 - 50) * 255 / 150 = 85. Auto colour takes green 110 to (110 - 100) * 255 / 50 =
    // 51, because green has its own range.
    const QImage quad = Quad(qRgb(50, 100, 150), qRgb(100, 150, 200), qRgb(60, 110, 160), qRgb(150, 110, 70));
    const struct {
        const char* name;
        QImage result;
        QImage expected;
    } cases[] = {
        // Distance from 128 scaled to 115 % and 50 %.
        {"contrast 115", WithContrast(quad, 115, 0),
         Quad(qRgb(38, 96, 153), qRgb(96, 153, 211), qRgb(50, 107, 165), qRgb(153, 107, 61))},
        {"contrast 50", WithContrast(quad, 50, 0),
         Quad(qRgb(89, 114, 139), qRgb(114, 139, 164), qRgb(94, 119, 144), qRgb(139, 119, 99))},
        {"contrast type 1", WithContrast(quad, 150, 1), quad},
        // Levels 50..200 over all colours stretched to 0..255.
        {"auto contrast", AutoContrasted(quad),
         Quad(qRgb(0, 85, 170), qRgb(85, 170, 255), qRgb(17, 102, 187), qRgb(170, 102, 34))},
        // Each colour's own range: red 50..150, green 100..150, blue 70..200.
        {"auto colour", AutoColorEnhanced(quad),
         Quad(qRgb(0, 0, 157), qRgb(128, 255, 255), qRgb(26, 51, 177), qRgb(255, 51, 0))},
        {"illusion 0", WithIllusion(quad, 0), quad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QColor built from a QRgb ignores alpha, so this loop compares colours only.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(QColor(c.result.pixel(x, y)), QColor(c.expected.pixel(x, y))) << x << "," << y;
    }
    // One level everywhere: nothing to stretch.
    const QImage grey = Solid(3, 3, QColor(90, 90, 90));
    // Here the lowest and highest level are equal, so a stretch would divide by a range of zero;
    // the effects must return the picture unchanged.
    EXPECT_EQ(AutoContrasted(grey), grey);
    EXPECT_EQ(AutoColorEnhanced(grey), grey);
    EXPECT_EQ(WithIllusion(grey, 5), grey);
    // Illusion: the mean of the pixel and its four diagonal neighbours one pixel away (edges repeat).
    QImage dot = Solid(3, 3, QColor(0, 0, 0));
    dot.setPixel(1, 1, qRgb(250, 100, 50));
    const QImage ghost = WithIllusion(dot, 1);
    // The centre is (250 + 4 * 0) / 5 = 50. The corner also sees the dot once, as its one diagonal
    // neighbour inside the picture. Pixel (1, 0) touches the dot only from above, which is not
    // diagonal, and stays black.
    EXPECT_EQ(QColor(ghost.pixel(1, 1)), QColor(50, 20, 10));
    EXPECT_EQ(QColor(ghost.pixel(0, 0)), QColor(50, 20, 10));
    EXPECT_EQ(QColor(ghost.pixel(1, 0)), QColor(0, 0, 0));
}

TEST(PictureEffects, SharpenRaisesContrastAtEdgesOnly)
{
    EXPECT_EQ(Sharpened(Solid(8, 8, QColor(90, 90, 90)), 12), Solid(8, 8, QColor(90, 90, 90)));
    QImage edge = Solid(8, 8, QColor(100, 100, 100));
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the image is read.
    QPainter(&edge).fillRect(4, 0, 4, 8, QColor(160, 160, 160));
    const QImage sharp = Sharpened(edge, 12);
    // Sharpening overshoots on both sides of the step between columns 3 and 4: the dark side drops
    // below 100 and the light side rises above 160. Column 0 is too far from the step to change.
    EXPECT_LT(qRed(sharp.pixel(3, 4)), 100);
    EXPECT_GT(qRed(sharp.pixel(4, 4)), 160);
    EXPECT_EQ(qRed(sharp.pixel(0, 4)), 100);
    EXPECT_EQ(Sharpened(edge, 0), edge.convertToFormat(QImage::Format_ARGB32));
}

TEST(PictureEffects, InnerBevelLightsTopLeftAndShadesBottomRight)
{
    const QImage grey = Solid(20, 20, QColor(128, 128, 128));
    // A width of 3 covers rows 0 to 2, strongest at the border and fading inwards, so row 3 is the
    // first that must equal the original. A last argument of 100 turns the effect off, as does a
    // width of 0.
    const QImage bevel = WithInnerBevel(grey, 3, 15);
    EXPECT_GT(qRed(bevel.pixel(10, 0)), qRed(bevel.pixel(10, 1)));
    EXPECT_GT(qRed(bevel.pixel(10, 1)), 128);
    EXPECT_GT(qRed(bevel.pixel(0, 10)), 128);
    EXPECT_LT(qRed(bevel.pixel(10, 19)), 128);
    EXPECT_LT(qRed(bevel.pixel(19, 10)), 128);
    EXPECT_EQ(bevel.pixel(10, 3), grey.pixel(10, 3));
    EXPECT_EQ(bevel.pixel(10, 10), grey.pixel(10, 10));
    EXPECT_EQ(WithInnerBevel(grey, 3, 100), grey);
    EXPECT_EQ(WithInnerBevel(grey, 0, 15), grey);
    // A band wider than the picture still leaves its size alone.
    EXPECT_EQ(WithInnerBevel(Solid(2, 2, Qt::gray), 50, 0).size(), QSize(2, 2));
}

// Refusal is signalled by a null image, for an empty source and for an unusable size alike, so
// callers can test isNull. The oversized request is 30000 x 22500, or 675 megapixels, about 2.7 GB
// at four bytes a pixel.
TEST(PictureEffects, EmptyPicturesAndSizesGiveEmptyPictures)
{
    const QImage none;
    EXPECT_TRUE(Resized(none, 10, 10).isNull());
    EXPECT_TRUE(Resized(Solid(4, 4, Qt::red), 0, 10).isNull());
    EXPECT_TRUE(Cropped(none, 0, 0, 1, 1).isNull());
    EXPECT_TRUE(Cropped(Solid(4, 4, Qt::red), 0, 0, -1, 2).isNull());
    EXPECT_TRUE(FlippedVertically(none).isNull());
    EXPECT_TRUE(WithBrightness(none, 10, 0).isNull());
    EXPECT_TRUE(Sharpened(none, 10).isNull());
    EXPECT_TRUE(WithInnerBevel(none, 3, 15).isNull());
    EXPECT_TRUE(Rotated(none, 90).isNull());
    EXPECT_TRUE(AutoContrasted(none).isNull());
    EXPECT_TRUE(WithText(none, 1, 1, QStringLiteral("x"), {}).isNull());
    // Text placed far outside leaves the picture as it was.
    const QImage white = Solid(4, 4, Qt::white);
    EXPECT_EQ(WithText(white, INT_MIN, INT_MAX, QStringLiteral("x"), {}), white);
    // Beyond 64 megapixels a size is refused before any memory is taken.
    EXPECT_TRUE(Resized(Solid(4, 4, Qt::red), 30000, 22500).isNull());
    // A single pixel has no neighbours to contrast with, so even strong sharpening keeps its
    // colour.
    EXPECT_EQ(Sharpened(Solid(1, 1, Qt::red), 100).pixel(0, 0), qRgb(255, 0, 0));
}

TEST(PictureViewer, WorksOnItsOwnPictureAndShowsIt)
{
    PictureViewer viewer(nullptr, QStringLiteral("PicNow"));
    viewer.resize(40, 40);
    viewer.Resize(10, 10); // nothing held: stays empty
    viewer.Flip(true);
    EXPECT_TRUE(viewer.Picture().isNull());

    viewer.setPicture(RowRamp(64, 64));
    // Each call works on the result of the one before. The crop takes rows 20 to 29 of the 30 x 30
    // picture and fits only because the resize came first.
    viewer.Resize(30, 30);
    viewer.Crop(0, 20, 30, 10);
    viewer.Flip(true);
    viewer.Brightness(50, 0);
    EXPECT_EQ(viewer.Picture().size(), QSize(30, 10));
    const QImage shown = viewer.grab().toImage();
    // The picture is drawn unscaled from the widget's upper left corner. It is 10 rows high in a
    // 40-pixel widget, so row 30 shows the black background.
    EXPECT_EQ(shown.pixel(5, 5), viewer.Picture().pixel(5, 5));
    EXPECT_EQ(shown.pixel(5, 30), qRgb(0, 0, 0));
    const QImage before = viewer.Picture();
    EXPECT_FALSE(viewer.Crop(100, 100, 5, 5)); // nothing left: refused, the picture stays
    EXPECT_EQ(viewer.Picture(), before);
}
