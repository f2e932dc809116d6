// The APE encoder through a fake compressor library built by the tests: the calls it makes, the tag it
// appends, and a rip through the control with and without the library.
#include "ControlSupport.h"
#include "DiscImage.h"
#include "common/Fixtures.h"

#include "ripper/EncoderAPE.h"
#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Points the encoder at the fake library and gives each test a fresh log, which the tests read
// back as the list of calls made. The library, image and environment settings are process-wide, so
// TearDown resets them even when a test stops early.
class APETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = fixtures::TempPath(QStringLiteral("ape-%1.log").arg(++s_count));
        qputenv("FAKE_APE_LOG", m_log.toUtf8());
        SetAPELibrary(QStringLiteral(FAKE_APE_LIBRARY));
    }
    void TearDown() override
    {
        SetAPELibrary(QString());
        SetDiscImage(QString());
        qunsetenv("FAKE_APE_LOG");
        qunsetenv("FAKE_APE_BLOCK_TAG");
    }
    QStringList Calls() const
    {
        return QString::fromUtf8(fixtures::ReadFile(m_log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString m_log;
    static inline int s_count = 0;
};

// Rips track 1 of a small image through the control; returns its last event.
QString Rip(int convertTo, int level, const QString& out)
{
    const QString cue = ripper_test::WriteDiscImage(fixtures::TempDir(), QStringLiteral("ape"), {200});
    // Set before the control is initialised, because UseImage looks for this cue among the drives
    // listed then.
    SetDiscImage(cue);
    cQuillon control;
    if (!ripper_test::UseImage(control, cue))
        return QStringLiteral("no image");
    control.setConvertTo(convertTo);
    control.setAPE_CompressionLevel(level);
    control.setTrackNumber(1);
    control.setDestinationFileName(out);
    return ripper_test::RipAndWait(control);
}

} // namespace

TEST_F(APETest, CompressesAndAppendsTheTag)
{
    EncoderAPE encoder;
    EXPECT_EQ(encoder.CompressionLevel(), 0);
    encoder.SetCompressionLevel(2000);
    const QString path = fixtures::TempPath(QStringLiteral("empty-tags.ape"));
    int32_t cb = 0;
    ASSERT_EQ(encoder.Init(path, 44100, 2, 16, cb), 0);
    // Init returns the largest block Encode accepts. One byte more is refused, and the call list
    // below shows that the refused block did not reach the library.
    EXPECT_EQ(cb, 8192);
    const QByteArray pcm(8193, '\x11');
    EXPECT_EQ(encoder.Encode(pcm.constData(), 8193), EncoderAPE::TooManyBytes);
    ASSERT_EQ(encoder.Encode(pcm.constData(), 8192), 0);
    ASSERT_EQ(encoder.Encode(pcm.constData(), 100), 0);
    ASSERT_EQ(encoder.DeInit(), 0);
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("Create"),
                                    QStringLiteral("Start %1 rate=44100 channels=2 bits=16 max=-1 level=2000 header=(nil) bytes=-1").arg(path),
                                    QStringLiteral("AddData 8192"), QStringLiteral("AddData 100"),
                                    QStringLiteral("Finish 0 0"), QStringLiteral("Destroy")}));
    const QByteArray file = fixtures::ReadFile(path);
    // The compressor's bytes are intact and the tag follows its last byte: 113 bytes of items, the footer.
    const qsizetype compressed = 4 + 18 + 8192 + 100 + 4;
    EXPECT_EQ(file.mid(compressed - 4, 4), "END!");
    // The tag adds 113 bytes of items and a 32-byte footer; the footer's own size field counts
    // both, 145.
    ASSERT_EQ(file.size(), compressed + 113 + 32);
    EXPECT_EQ(file.mid(compressed + 113, 8), "APETAGEX");
    const char* footer = file.constData() + compressed + 113;
    EXPECT_EQ(qFromLittleEndian<uint32_t>(footer + 8), 1000u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(footer + 12), 145u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(footer + 16), 7u);
    // An empty text is stored as a single zero byte, so its length is 1. The last two bytes
    // compared already begin the next item.
    EXPECT_EQ(file.mid(compressed, 18), QByteArray("\1\0\0\0\0\0\0\0Artist\0\0\1\0", 18));
}

TEST_F(APETest, TagTextsAndLevelsThroughTheControl)
{
    EncoderAPE encoder;
    encoder.SetArtist(QStringLiteral("Björk"));
    encoder.SetTrackNr(QStringLiteral("3"));
    const QByteArray tag = encoder.Tag();
    // The text is stored as Latin-1: five letters and a closing zero make the length 6.
    EXPECT_TRUE(tag.contains(QByteArray("\6\0\0\0\0\0\0\0Artist\0Bj\xF6rk\0", 20)));
    // The literal is split because \0 followed by 3 would be read as one octal escape.
    EXPECT_TRUE(tag.contains(QByteArray("TrackNumber\0" "3\0", 14)));

    // Level 0 is the library's 1000; 7 keeps what the encoder had.
    EXPECT_EQ(Rip(APE, 0, fixtures::TempPath(QStringLiteral("level0.ape"))), QStringLiteral("Done"));
    EXPECT_TRUE(Calls().filter(QStringLiteral("Start ")).value(0).contains(QStringLiteral("level=1000")));
    // 200 sectors are 470400 bytes, which is 57 full blocks of 8192 and a shorter one: 58 calls.
    EXPECT_EQ(Calls().filter(QStringLiteral("AddData")).size(), (200 * 2352 + 8191) / 8192);
    // Calls() is searched for the first Start line, which has to be the next rip's.
    QFile::remove(m_log);
    EXPECT_EQ(Rip(APE, 7, fixtures::TempPath(QStringLiteral("level7.ape"))), QStringLiteral("Done"));
    EXPECT_TRUE(Calls().filter(QStringLiteral("Start ")).value(0).contains(QStringLiteral("level=0")));
}

TEST_F(APETest, WithoutTheLibraryTheRipReportsTheEncoder)
{
    SetAPELibrary(QString());
    // An empty library name lets the control start, and the rip then ends with an error naming the
    // track.
    EXPECT_EQ(Rip(APE, 0, fixtures::TempPath(QStringLiteral("none.ape"))),
              QStringLiteral("Error 5 Could not init encoder (Track 1)"));
    SetAPELibrary(QStringLiteral("/nonexistent/libmac.so"));
    EncoderAPE encoder;
    int32_t cb = 0;
    EXPECT_EQ(encoder.Init(fixtures::TempPath(QStringLiteral("x.ape")), 44100, 2, 16, cb), 4);
}

// A rip whose file cannot be finished is no finished rip: Error, and never Done after it.
TEST_F(APETest, AnUnfinishableFileEndsTheRipWithErrorNotDone)
{
    qputenv("FAKE_APE_BLOCK_TAG", "1");
    const QString blocked = fixtures::TempPath(QStringLiteral("blocked.ape"));
    // RipAndWait keeps the latest event it hears, so a Done sent right behind the error would
    // replace this text.
    EXPECT_EQ(Rip(APE, 0, blocked), QStringLiteral("Error %1 Could not write the tag: %2").arg(ErrorTagFailed).arg(blocked));
    // Cleared so that the second rip can fail only through the library that lacks an export.
    qunsetenv("FAKE_APE_BLOCK_TAG");

    SetAPELibrary(QStringLiteral(FAKE_APE_NO_FINISH_LIBRARY));
    EXPECT_EQ(Rip(APE, 0, fixtures::TempPath(QStringLiteral("nofinish.ape"))), QStringLiteral("Error 1 Export missing!"));
}
