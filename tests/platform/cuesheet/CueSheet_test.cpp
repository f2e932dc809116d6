// Cue sheets checked before libcdio opens them: the sheets that crashed it (a first track numbered past the
// number of tracks) and others it cannot cope with are refused, and the image then reads as no disc.
#include "cddrive/CdDisc.h"
#include "common/Fixtures.h"
#include "cuesheet/CueSheet.h"

#include <gtest/gtest.h>

namespace {

// Builds cue sheets as byte strings and checks two layers against them. The first test passes each
// text straight to CueSheetSound. The second writes sheets to disk, names one through
// KORVANE_CD_IMAGE and asks the CD layer what it sees. Sheet and Track supply the text for both,
// so a case spells out by hand only the lines it needs to distort. The environment variable is
// shared by the whole process, so it has to be set before the cd calls that depend on it.
QByteArray Sheet(const QByteArray& tracks)
{
    return "FILE \"disc.bin\" BINARY\n" + tracks;
}

// The width of 2 is a minimum: 1 becomes "01", while 100 keeps its three digits, so the "track
// 100" case really holds an out-of-range number. The index goes in unchecked, which lets cases
// pass times such as "00:00:75".
QByteArray Track(int number, const QByteArray& index = "00:00:00")
{
    return QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 ").arg(number, 2, 10, QLatin1Char('0')).toLatin1() + index +
           "\n";
}

} // namespace

// The first number may not exceed the count of tracks: 2 with two tracks passes, 2 with one track
// or 3 with two does not. The two REM rows sit on either side of the buffer's edge: 4 + 4090
// characters, a newline and the closing zero make exactly 4,096, and one more x no longer fits.
TEST(CueSheet, SheetsLibcdioCannotCopeWithAreRefused)
{
    const struct {
        const char* name;
        QByteArray sheet;
        bool sound;
    } cases[] = {
        {"first track 1", Sheet(Track(1) + Track(2, "00:01:00")), true},
        {"first track 2 of 2", Sheet(Track(2) + Track(3, "00:01:00")), true},
        {"CRLF, no blanks, lower-case keywords", "file \"disc.bin\" binary\r\ntrack 1 audio\r\nindex 1 0:0:0\r\n",
         true},
        {"99 tracks", Sheet([] {
             QByteArray t;
             // Track n starts at minute n, so this row also shows that minute 99 is accepted, next
             // to the "100:00:00" row that is refused.
             for (int n = 1; n <= 99; ++n)
                 t += Track(n, QByteArray::number(n) + ":00:00");
             return t;
         }()),
         true},
        {"a line just short of libcdio's buffer", Sheet(Track(1) + "REM " + QByteArray(4090, 'x') + "\n"), true},
        // libcdio's table written before its start: a crash from 66 on a one-track sheet.
        {"first track 97 (the sheet that crashed)", "FILE \"disc.bin\" BINARY\nTRACK 97 AUDIO\nINDEX 01 00:00:00\n",
         false},
        {"first track 70", Sheet(Track(70)), false},
        {"first track 99", Sheet(Track(99)), false},
        {"first track 2 of 1", Sheet(Track(2)), false},
        {"first track 3 of 2", Sheet(Track(3) + Track(4, "00:01:00")), false},
        {"track 0", Sheet(Track(0)), false},
        {"track 100", Sheet(Track(1) + Track(100, "00:01:00")), false},
        {"a gap in the numbers", Sheet(Track(1) + Track(3, "00:01:00")), false},
        {"numbers going back", Sheet(Track(2) + Track(1, "00:01:00")), false},
        {"no number", Sheet("TRACK AUDIO\nINDEX 01 00:00:00\n"), false},
        {"a number with letters", Sheet("TRACK 1x AUDIO\nINDEX 01 00:00:00\n"), false},
        {"no track", Sheet(""), false},
        {"seconds 60", Sheet(Track(1, "00:60:00")), false},
        {"frames 75", Sheet(Track(1, "00:00:75")), false},
        {"minutes 100", Sheet(Track(1, "100:00:00")), false},
        {"a negative time", Sheet(Track(1, "-1:00:00")), false},
        {"a track without INDEX 01", Sheet("TRACK 01 AUDIO\nINDEX 00 00:00:00\n" + Track(2, "00:01:00")), false},
        {"the last track without INDEX 01", Sheet(Track(1) + "TRACK 02 AUDIO\nINDEX 00 00:01:00\n"), false},
        {"INDEX 00 before INDEX 01", Sheet("TRACK 01 AUDIO\nINDEX 00 00:00:00\nINDEX 01 00:00:10\n"), true},
        {"a pregap out of range", Sheet("TRACK 01 AUDIO\nPREGAP 00:00:99\nINDEX 01 00:00:00\n"), false},
        // Cut at libcdio's 4,096 bytes, the end of this line was read as a track of its own.
        {"a line past libcdio's buffer", Sheet(Track(1) + "REM " + QByteArray(4091, 'x') + "TRACK 02 AUDIO\n"), false},
        {"no FILE line", Track(1), true},
        {"two FILE lines", Sheet(Track(1)) + "FILE \"disc2.bin\" BINARY\n" + Track(2, "00:01:00"), false},
        {"a zero byte", Sheet(Track(1) + QByteArray(1, '\0')), false},
    };
    // EXPECT with the case's name lets the remaining rows run after a mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(cuesheet::CueSheetSound(c.sheet), c.sound) << c.name;
    // The padding alone is as long as the limit, so the sheet's own bytes push the total past it.
    EXPECT_FALSE(cuesheet::CueSheetSound(Sheet(Track(1)) + QByteArray(cuesheet::MaxCueSheetBytes, ' ')));
}

TEST(CueSheet, ARefusedSheetIsNoDisc)
{
    // The sheet beside a .bin is the one checked, as libcdio reads that one.
    const QString good = fixtures::WriteCdImage(QStringLiteral("good"), {150, 150});
    // chopped(3) below needs a path of at least three characters, so an empty one must stop the
    // test here.
    ASSERT_FALSE(good.isEmpty());
    EXPECT_TRUE(cuesheet::ImageSheetSound(good));
    EXPECT_TRUE(cuesheet::ImageSheetSound(good.chopped(3) + QStringLiteral("bin")));
    // The good sheet lies beside this name too, but only the .bin name leads to it.
    EXPECT_FALSE(cuesheet::ImageSheetSound(good.chopped(3) + QStringLiteral("iso")));
    EXPECT_FALSE(cuesheet::ImageSheetSound(fixtures::TempPath(QStringLiteral("none.cue"))));

    qputenv("KORVANE_CD_IMAGE", good.toLocal8Bit());
    // The sound image must load first, or the "no disc" answers below would prove nothing about
    // the sheets.
    EXPECT_EQ(cd::DriveStatus(0), cd::StatusLoaded);
    EXPECT_EQ(cd::CdTrackCount(), 2);
    const QByteArray bin = fixtures::ReadFile(good.chopped(3) + QStringLiteral("bin"));
    for (const int first : {70, 97, 99}) {
        const QString name = QStringLiteral("first-track-%1").arg(first);
        const QString cue = fixtures::TempPath(name + QStringLiteral(".cue"));
        ASSERT_TRUE(fixtures::WriteFile(cue, Sheet(Track(first))));
        ASSERT_TRUE(fixtures::WriteFile(fixtures::TempPath(name + QStringLiteral(".bin")), bin));
        // Sheet's FILE line names disc.bin, so real audio is put there as well as under the
        // sheet's own name. A missing data file then can't be what makes the image read as no
        // disc.
        ASSERT_TRUE(fixtures::WriteFile(fixtures::TempPath(QStringLiteral("disc.bin")), bin));
        qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
        // The drive still counts; only its disc is gone.
        EXPECT_EQ(cd::DriveCount(), 1) << first;
        EXPECT_EQ(cd::DriveStatus(0), cd::StatusNoDisc) << first;
        EXPECT_EQ(cd::CdTrackCount(), cd::NoDisc) << first;
        EXPECT_FALSE(cd::CdTrack(1).exists) << first;
        cd::Toc toc;
        EXPECT_FALSE(cd::ReadToc(0, toc)) << first;
    }
    qunsetenv("KORVANE_CD_IMAGE");
}
