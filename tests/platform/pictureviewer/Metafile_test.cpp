// Windows metafiles read as pictures: a WMF and an EMF written here byte by byte, drawn with the right
// colours in the right places, and damaged or foreign bytes that give no picture.
#include "MetafileWriter.h"

#include "common/Fixtures.h"
#include "pictureviewer/Metafile.h"
#include "pictureviewer/PictureViewer.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using pictureviewer::MetafileKind;

TEST(Metafile, WmfAndEmfAreDrawnWithTheirColoursInPlace)
{
    const QColor left(200, 30, 30);
    const QColor right(20, 40, 210);
    const struct {
        const char* name;
        QByteArray bytes;
        MetafileKind kind;
    } cases[] = {
        {"cover.wmf", metafiletest::TwoColourWmf(left, right), MetafileKind::Wmf},
        {"cover.emf", metafiletest::TwoColourEmf(left, right), MetafileKind::Emf},
        {"described.emf", metafiletest::Described(metafiletest::TwoColourEmf(left, right)), MetafileKind::Emf}};
    for (const auto& c : cases) {
        EXPECT_EQ(pictureviewer::DetectMetafile(c.bytes), c.kind) << c.name;
        // Through the viewer's file load, as the image editor's Open does.
        const QString path = fixtures::TempPath(QString::fromLatin1(c.name));
        ASSERT_TRUE(fixtures::WriteFile(path, c.bytes));
        pictureviewer::PictureViewer viewer;
        ASSERT_TRUE(viewer.setFileName(path)) << c.name;
        const QImage picture = viewer.Picture();
        ASSERT_GE(picture.width(), 50) << c.name;
        EXPECT_NEAR(picture.width(), picture.height(), 4) << c.name;
        EXPECT_EQ(picture.pixelColor(picture.width() / 4, picture.height() / 2), left) << c.name;
        EXPECT_EQ(picture.pixelColor(picture.width() * 3 / 4, picture.height() / 2), right) << c.name;
    }
}

TEST(Metafile, DamagedOrForeignBytesGiveNoPicture)
{
    const QByteArray wmf = metafiletest::TwoColourWmf(Qt::red, Qt::blue);
    const QByteArray emf = metafiletest::TwoColourEmf(Qt::red, Qt::blue);
    EXPECT_EQ(pictureviewer::DetectMetafile("GIF89a" + QByteArray(60, '\0')), MetafileKind::None);
    EXPECT_EQ(pictureviewer::DetectMetafile(wmf.left(30)), MetafileKind::None);
    EXPECT_TRUE(pictureviewer::ReadMetafile(wmf.left(40)).isNull());
    EXPECT_TRUE(pictureviewer::ReadMetafile(emf.left(60)).isNull());
    // An EMF signature with less than a header record behind it: nothing is read past its end.
    const QByteArray signatureOnly = QByteArray::fromHex("01000000") + QByteArray(36, '\0') + " EMF";
    EXPECT_EQ(pictureviewer::DetectMetafile(signatureOnly), MetafileKind::Emf);
    EXPECT_TRUE(pictureviewer::ReadMetafile(signatureOnly).isNull());
    for (int size = 44; size < 88; ++size)
        EXPECT_FALSE(pictureviewer::EmfFramingSound(emf.left(size))) << size;

    // The viewer keeps its picture when a metafile cannot be drawn.
    QImage before(8, 8, QImage::Format_RGB32);
    before.fill(Qt::green);
    pictureviewer::PictureViewer viewer;
    viewer.setPicture(before);
    const QString broken = fixtures::TempPath(QStringLiteral("broken.wmf"));
    ASSERT_TRUE(fixtures::WriteFile(broken, wmf.left(40)));
    EXPECT_FALSE(viewer.setFileName(broken));
    EXPECT_EQ(viewer.Picture(), before);

    // Random damage never crashes the readers, and a picture that comes is bounded.
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes = i % 2 ? emf : wmf;
        for (int k = 0; k < 4; ++k)
            bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<char>(random.bounded(256));
        const QImage picture = pictureviewer::ReadMetafile(bytes);
        EXPECT_LE(std::max(picture.width(), picture.height()), pictureviewer::MaxMetafileSide);
    }
}
