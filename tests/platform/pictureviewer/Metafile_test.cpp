// Windows metafiles read as pictures: a WMF and an EMF written here byte by byte, drawn with the right
// colours in the right places, and damaged or foreign bytes that give no picture.
#include "MetafileWriter.h"

#include "common/Fixtures.h"
#include "pictureviewer/Metafile.h"
#include "pictureviewer/PictureViewer.h"

#include <QElapsedTimer>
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

namespace {

// A plain WMF of a 1000 x 1000 frame with one pen of the given width and one rectangle drawn with it.
QByteArray ThickPenWmf(int width)
{
    metafiletest::Bytes records;
    records.u32(5).u16(0x020B).u16(0).u16(0);                          // SETWINDOWORG
    records.u32(5).u16(0x020C).u16(1000).u16(1000);                    // SETWINDOWEXT
    records.u32(8).u16(0x02FA).u16(0).u16(width).u16(0).u32(0xFF00FF); // CREATEPENINDIRECT
    records.u32(4).u16(0x012D).u16(0);                                 // SELECTOBJECT
    records.u32(7).u16(0x041B).u16(600).u16(600).u16(10).u16(10);      // RECTANGLE
    records.u32(3).u16(0);                                             // EOF
    metafiletest::Bytes header;
    header.u16(1).u16(9).u16(0x0300).u32(static_cast<quint32>(9 + records.data().size() / 2)).u16(1).u32(8).u16(0);
    return header.data() + records.data();
}

} // namespace

TEST(Metafile, HostileWmfIsRefusedOrCutOffInTime)
{
    // 82 bytes with a pen width of -5: libwmf drew it for minutes.
    const QByteArray minusFive = QByteArray::fromHex(
        "010009000003290000000400080000000000050000000b0200000000050000000c02e803e80308000000fa02000afbffff00ff00"
        "0000040000002d010000070000001b0432693c000a000a00030000000000");
    ASSERT_EQ(minusFive.size(), 82);
    EXPECT_FALSE(pictureviewer::WmfFramingSound(minusFive));
    EXPECT_FALSE(pictureviewer::WmfFramingSound(ThickPenWmf(1001))); // wider than the frame
    EXPECT_TRUE(pictureviewer::WmfFramingSound(ThickPenWmf(1000)));
    EXPECT_TRUE(pictureviewer::WmfFramingSound(metafiletest::TwoColourWmf(Qt::red, Qt::blue)));
    EXPECT_FALSE(pictureviewer::WmfFramingSound(ThickPenWmf(1).chopped(6))); // no end-of-file record
    QByteArray hugeRecord = ThickPenWmf(1); // a largest record past the file: libwmf asked for 256 MB
    qToLittleEndian<quint32>(0x08000000, hugeRecord.data() + 12);
    EXPECT_FALSE(pictureviewer::WmfFramingSound(hugeRecord));

    const struct {
        const char* name;
        QByteArray bytes;
        qint64 withinMs;
    } cases[] = {
        {"pen width -5", minusFive, 300},
        {"pen wider than its frame", ThickPenWmf(20000), 300},
        // A pen of 30 % of the frame passes the check but takes libwmf many seconds: cut off at the limit.
        {"thick pen", ThickPenWmf(300), pictureviewer::MetafileTimeLimitMs + 1500},
    };
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(pictureviewer::ReadMetafile(c.bytes).isNull()) << c.name;
        EXPECT_LT(clock.elapsed(), c.withinMs) << c.name;
    }
    const QImage thin = pictureviewer::ReadMetafile(ThickPenWmf(1));
    ASSERT_FALSE(thin.isNull());
    EXPECT_EQ(thin.pixelColor(thin.width() / 2, thin.height() / 2), QColor(Qt::white));
}

TEST(Metafile, EmfDescriptionIsCheckedWhateverItsLength)
{
    // A 140-byte EMF whose description has length 0 and an offset at the file's end: libemf2svg read past
    // the buffer.
    const QByteArray atEnd = QByteArray::fromHex(
        "0100000060000000000000000000000064000000640000000000000000000000d0070000d007000020454d46000001008c00000003"
        "00000003000000000000008c00000000000000000400000003000040010000f000000045004d00460000002b0000001800000"
        "00a0000000a0000005a0000005a0000000e00000014000000000000001000000014000000");
    ASSERT_EQ(atEnd.size(), 140);
    EXPECT_EQ(pictureviewer::DetectMetafile(atEnd), MetafileKind::Emf);
    EXPECT_TRUE(pictureviewer::ReadMetafile(atEnd).isNull());
    const auto withDescription = [&atEnd](quint32 chars, quint32 offset) {
        QByteArray emf = atEnd;
        qToLittleEndian<quint32>(chars, emf.data() + 60);
        qToLittleEndian<quint32>(offset, emf.data() + 64);
        return emf;
    };
    const struct {
        quint32 chars;
        quint32 offset;
        bool sound;
    } cases[] = {
        {0, 140, false}, {0, 139, false}, {0, 96, false}, {0, 94, true},  {0, 88, true},
        {0, 0, true},    {0, 40, false},  {4, 88, true},  {5, 88, false}, {1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureviewer::EmfFramingSound(withDescription(c.chars, c.offset)), c.sound)
            << c.chars << " at " << c.offset;
    EXPECT_FALSE(pictureviewer::ReadMetafile(withDescription(0, 88)).isNull());
}
