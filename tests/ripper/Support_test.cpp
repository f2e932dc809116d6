// Support modules, address conversion, table entries and the CD track file.
#include "ripper/CDAccessIOCTL.h"
#include "ripper/TrackFile.h"
#include "ripper/modFileAccess.h"
#include "ripper/modFunctions.h"
#include "ripper/modMultimediaAPI.h"

#include <gtest/gtest.h>

#include <climits>

using namespace quillon;

// C++ leaves shifts by a negative count or by the full width undefined, so the helpers settle
// them: 32 gives 0 and a negative count returns the value unchanged. Shifting right fills with
// zeros, which turns -8 >> 1 into 0x7FFFFFFC.
TEST(Support, ShiftsAndBytes)
{
    struct Case {
        int32_t value;
        int n;
        int32_t left;
        int32_t right;
    };
    const Case cases[] = {
        {1, 31, INT32_MIN, 0}, {3, 31, INT32_MIN, 0},   {1, 32, 0, 0},        {-1, 28, -268435456, 15},
        {5, 0, 5, 5},          {5, -3, 5, 5},           {0x1234, 4, 0x12340, 0x123}, {-8, 1, -16, 0x7FFFFFFC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShiftLeft(c.value, c.n), c.left) << c.value << " << " << c.n;
        EXPECT_EQ(ShiftRight(c.value, c.n), c.right) << c.value << " >> " << c.n;
    }
    // The high byte is that of the low 16-bit word, 0x5678, not of the whole value.
    EXPECT_EQ(HiByte(0x12345678), 0x56);
}

TEST(Support, TextHelpers)
{
    EXPECT_EQ(HexOfDouble(4294967295.0), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(HexOfDouble(4096), QStringLiteral("1000"));
    // Digits come in pairs, so an odd count gets a leading zero: 256 is 0100 and 0 is 00.
    EXPECT_EQ(HexOfDouble(256), QStringLiteral("0100"));
    EXPECT_EQ(HexOfDouble(0), QStringLiteral("00"));
    EXPECT_EQ(HexOfDouble(2147483648.0), QStringLiteral("80000000"));
    EXPECT_EQ(HexOfDouble(1099511627776.0), QStringLiteral("010000000000"));
    // Negative, fractional and too large values have no hex form here and give an empty text.
    EXPECT_TRUE(HexOfDouble(-1).isEmpty());
    EXPECT_TRUE(HexOfDouble(1.5).isEmpty());
    EXPECT_TRUE(HexOfDouble(1e30).isEmpty());
    EXPECT_EQ(ZeroPad(QStringLiteral("AB"), 6), QStringLiteral("0000AB"));
    // Padding only lengthens; a text already longer than the width is not cut.
    EXPECT_EQ(ZeroPad(QStringLiteral("ABC"), 2), QStringLiteral("ABC"));
    // The length 9 is passed so that the NUL and what follows it get into the string at all.
    EXPECT_EQ(CutAtNul(QString::fromLatin1("TEAC\0junk", 9)), QStringLiteral("TEAC"));
    EXPECT_EQ(CutAtNul(QStringLiteral("TEAC    ")), QStringLiteral("TEAC    "));
}

TEST(Support, WaveFormatRecord)
{
    // The block size is channels * bits / 8 in whole numbers: 4 / 8 gives 0, and 24 / 8 gives 3.
    EXPECT_EQ(BuildWaveFormat(44100, 1, 4).blockAlign, 0);
    EXPECT_EQ(BuildWaveFormat(44100, 2, 12).blockAlign, 3);
    const WaveFormat cd = BuildWaveFormat(44100, 2, 16);
    EXPECT_EQ(cd.blockAlign, 4);
    EXPECT_EQ(cd.avgBytesPerSec, 176400u);
    // The record is 18 bytes, little-endian: 10b10200 is 0x2B110 = 176400. The stray blank in the
    // literal is taken out before comparing.
    EXPECT_EQ(cd.Bytes().toHex(), QByteArray("0100020044ac000010b102000400100000 00").replace(" ", ""));
}

TEST(Support, FileRecordWithoutFile)
{
    FileRecord none;
    char buffer[4];
    EXPECT_EQ(FileRead(none, buffer, 4), 0);
    EXPECT_EQ(FileWrite(none, buffer, 4), 0);
    FileRecord missing = FileOpen(QStringLiteral("/nonexistent/x"), FileMode::ReadExisting);
    EXPECT_EQ(missing.handle, -1);
}

TEST(Support, MSFToLBA)
{
    struct Case {
        uint8_t m, s, f;
        int32_t lba;
    };
    // The address is (m * 60 + s) * 75 + f, less 150 below 90 minutes and less 450150 from there
    // on. So 89:59:74 is 404999 - 150 = 404849, while 90:00:00 is 405000 - 450150 = -45150.
    const Case cases[] = {{0, 2, 0, 0}, {0, 0, 0, -150}, {90, 0, 0, -45150}, {89, 59, 74, 404849}, {60, 0, 0, 269850}};
    for (const Case& c : cases)
        EXPECT_EQ(MSFToLBA(c.m, c.s, c.f), c.lba) << int(c.m) << ":" << int(c.s) << ":" << int(c.f);
}

TEST(Support, IsAudioByControlField)
{
    for (int control = 0; control < 16; ++control) {
        uint8_t d[8] = {0, static_cast<uint8_t>(0x10 | control), 1, 0, 0, 0, 0, 0};
        CDTOCTrack track;
        track.SetRaw(d);
        // Clearing bit 1, the copy permission, leaves eight values, of which only 4 and 5 are not
        // audio. Control fields 4 to 7 are therefore data, and 12 to 15 still count as audio.
        const int bits = control & ~2;
        const bool audio = bits == 0 || bits == 1 || bits == 8 || bits == 9 || bits == 12 || bits == 13;
        EXPECT_EQ(track.IsAudio(), audio) << control;
    }
    // The last four bytes are a signed big-endian address: 0xFFFFFF6A is -150.
    uint8_t negative[8] = {0, 0x10, 1, 0, 0xFF, 0xFF, 0xFF, 0x6A};
    CDTOCTrack track;
    track.SetRaw(negative);
    EXPECT_EQ(track.StartLBA(), -150);
}

namespace {
// Builds a table of contents as a drive returns it: a 4-byte header and room for 100 descriptors
// of 8 bytes, 804 in all. The last start becomes the lead-out, 0xAA, so n starts make n - 1
// tracks; control fields stay 0, which is audio.
CDTOC Table(const std::vector<int32_t>& starts)
{
    std::vector<uint8_t> buffer(804, 0);
    buffer[2] = 1;
    buffer[3] = static_cast<uint8_t>(starts.size() - 1);
    for (size_t i = 0; i < starts.size(); ++i) {
        uint8_t* d = buffer.data() + 4 + 8 * i;
        d[2] = i + 1 < starts.size() ? static_cast<uint8_t>(i + 1) : 0xAA;
        d[4] = static_cast<uint8_t>(starts[i] >> 24);
        d[5] = static_cast<uint8_t>(starts[i] >> 16);
        d[6] = static_cast<uint8_t>(starts[i] >> 8);
        d[7] = static_cast<uint8_t>(starts[i]);
    }
    CDTOC toc;
    EXPECT_TRUE(TOCFromBuffer(buffer.data(), toc));
    return toc;
}
} // namespace

TEST(Support, TrackFileFindsItsTrack)
{
    // Starts and lengths past 90 minutes are written in plain minutes and read back as written: 89:57:74,
    // 89:58:00 and 89:59:00, and a track of 95 minutes.
    const std::vector<int32_t> tables[] = {
        {0, 13501, 20000, 24350}, {0, 404849, 404850, 404925, 405000}, {0, 427500, 427650}};
    for (const std::vector<int32_t>& starts : tables) {
        const CDTOC toc = Table(starts);
        EXPECT_EQ(toc.TrackCount(), int(starts.size()));
        // TrackCount includes the lead-out, so the loop stops before it, and track + 1 exists for
        // each track.
        for (int track = 1; track < toc.TrackCount(); ++track) {
            const QByteArray file = BuildTrackFile(toc, track);
            ASSERT_EQ(file.size(), 44);
            int32_t start = 0;
            int32_t length = 0;
            ASSERT_EQ(ParseTrackFile(file, start, length), 0);
            EXPECT_EQ(start, toc.track(track)->StartLBA()) << track;
            // The parsed length is 150 frames short of the distance between the starts: 13501 - 0
            // gives 13351 for the first track.
            EXPECT_EQ(length + 150, toc.track(track + 1)->StartLBA() - start) << track;
            EXPECT_EQ(FindTrack(toc, start, length), track);
        }
    }
    const CDTOC toc = Table({0, 13501, 20000, 24350});
    EXPECT_EQ(toc.track(5), nullptr);
    EXPECT_TRUE(BuildTrackFile(toc, 0).isEmpty());
    EXPECT_TRUE(BuildTrackFile(toc, 4).isEmpty()); // the lead-out
    // Past what a minute byte holds: no track file.
    EXPECT_TRUE(BuildTrackFile(Table({0, 256 * 4500 - 150, 256 * 4500 + 75}), 2).isEmpty());
    // Here the length is what overflows: 1152000 frames are exactly 256 minutes, one more than a
    // byte holds. One frame less is 255:59:74 and fits.
    EXPECT_TRUE(BuildTrackFile(Table({0, 256 * 4500}), 1).isEmpty());
    EXPECT_FALSE(BuildTrackFile(Table({0, 256 * 4500 - 1}), 1).isEmpty());
    // The same disc with another track 2 length does not match.
    int32_t start = 0;
    int32_t length = 0;
    ParseTrackFile(BuildTrackFile(toc, 2), start, length);
    // The start agrees but the distance is 6500 instead of 6499, and 0 says that no track matched.
    EXPECT_EQ(FindTrack(Table({0, 13501, 20001, 24350}), start, length), 0);
}

TEST(Support, TrackFileRefusesOtherFiles)
{
    QByteArray wave = BuildTrackFile(Table({0, 1000, 2000}), 1);
    wave.replace(8, 4, "WAVE");
    int32_t start = 0;
    int32_t length = 0;
    EXPECT_EQ(ParseTrackFile(wave, start, length), 1);
    EXPECT_EQ(ParseTrackFile(QByteArray(44, '\0'), start, length), 1);
    // The right mark with nothing behind it: the size has to be checked before any field is read.
    EXPECT_EQ(ParseTrackFile(QByteArray("RIFF"), start, length), 1);
}
