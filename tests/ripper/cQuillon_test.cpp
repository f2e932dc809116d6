// The control end to end: events and their order, rips from a BIN/CUE image checked by outside tools,
// cancel, read errors, drive members, disc changes and the about window.
#include "ControlSupport.h"
#include "DiscImage.h"
#include "FakeDrive.h"
#include "common/Fixtures.h"

#include "ripper/CDAccessSPTI.h"
#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quillon;
using ripper_test::AudioDrive;
using ripper_test::FakeDrive;

namespace {

// Records the control's events in order and waits for the end of a rip.
struct Events {
    // The slots capture this and run while the control emits, so the log keeps the order of
    // emission. Progress is logged without its number, which goes to percents, so that logs can be
    // compared as plain lists of names.
    explicit Events(cQuillon& control)
    {
        m_connections = {
            QObject::connect(&control, &cQuillon::Progress, [this](int p) {
                log << QStringLiteral("Progress");
                percents.push_back(p);
            }),
            QObject::connect(&control, &cQuillon::Done, [this] { End(QStringLiteral("Done")); }),
            QObject::connect(&control, &cQuillon::Stoped, [this] { End(QStringLiteral("Stoped")); }),
            QObject::connect(&control, &cQuillon::Error, [this](int n, const QString& text) {
                End(QStringLiteral("Error %1 %2").arg(n).arg(text));
            }),
        };
    }
    // The control outlives this object in several tests, and a second Events may follow on the
    // same control; a connection left behind would call into a destroyed object.
    ~Events()
    {
        for (const QMetaObject::Connection& c : m_connections)
            QObject::disconnect(c);
    }
    // A copy would leave the connections pointing at the original.
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    void End(const QString& what)
    {
        log << what;
        // Counted before quit, because quit has no effect on a loop that is not running yet; Wait
        // looks at the count first.
        ++ends;
        m_loop.quit();
    }
    bool Wait()
    {
        // A rip may end inside Rip itself, before anyone waits, and then the loop must not start.
        // Otherwise it runs until an end event or for 60 seconds, and false means the time ran
        // out. The count is not reset, so each rip needs a fresh Events.
        if (ends == 0) {
            QTimer::singleShot(60000, &m_loop, &QEventLoop::quit);
            m_loop.exec();
        }
        return ends > 0;
    }
    QString Last() const { return log.isEmpty() ? QString() : log.last(); }
    // Keeps the ending events only. Comparing the whole list, not just its last entry, also
    // catches a rip that ends twice.
    QStringList Ends() const
    {
        QStringList out;
        for (const QString& e : log)
            if (e != QStringLiteral("Progress"))
                out << e;
        return out;
    }

    QStringList log;
    std::vector<int> percents;
    int ends = 0;

private:
    std::vector<QMetaObject::Connection> m_connections;
    QEventLoop m_loop;
};

// Each call makes a new access object over the same drive. The shared pointer keeps the drive
// alive inside the control and lets a test change the disc while the control is using it.
AccessCandidates Scripted(std::shared_ptr<FakeDrive> drive)
{
    return [drive](bool) {
        std::vector<std::unique_ptr<ICDAccess>> list;
        list.push_back(std::make_unique<CDAccessSPTI>(drive));
        return list;
    };
}

// The header is 46 bytes: 12 of RIFF, a format chunk of 8 + 18 and 8 for the data chunk, whose
// size stands at 42. Both sizes are checked against the real file, so a header never updated after
// the audio was written fails. A fatal assertion here leaves only this helper, not the calling
// test.
void CheckHeader(const QByteArray& file)
{
    ASSERT_GE(file.size(), 46);
    EXPECT_EQ(file.left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<uint32_t>(file.constData() + 4), static_cast<uint32_t>(file.size() - 8));
    EXPECT_EQ(qFromLittleEndian<uint32_t>(file.constData() + 42), static_cast<uint32_t>(file.size() - 46));
}

class QuillonTest : public ::testing::Test {
protected:
    // The image is set through a free function and not on a control, so it would carry over into
    // the next test. TearDown also runs after a failed assertion.
    void TearDown() override { SetDiscImage(QString()); }
};

} // namespace

TEST_F(QuillonTest, RipsAnImageTrackToWav)
{
    QByteArray bin;
    const QString cue = ripper_test::WriteDiscImage(fixtures::TempDir(), QStringLiteral("disc"), {300, 451, 200}, &bin);
    ASSERT_FALSE(cue.isEmpty());
    SetDiscImage(cue);
    cQuillon control;
    ASSERT_TRUE(ripper_test::UseImage(control, cue));
    Events events(control);
    EXPECT_EQ(control.TrackCount(), 3);
    EXPECT_TRUE(control.IsAudioCD());
    // 601 frames at 75 a second are 8 full seconds; the rest is dropped.
    EXPECT_EQ(control.TrackLength(2), QStringLiteral("00:08")); // 451 + 150 frames
    control.setConvertTo(WAV);
    control.setWAV_WrtieHeader(true);
    control.setTrackNumber(2);
    const QString out = fixtures::TempPath(QStringLiteral("track02.wav"));
    control.setDestinationFileName(out);
    control.Rip();
    ASSERT_TRUE(events.Wait());
    EXPECT_EQ(events.Ends(), QStringList{QStringLiteral("Done")});
    ASSERT_FALSE(events.percents.empty());
    // Values may repeat but must not fall.
    EXPECT_TRUE(std::is_sorted(events.percents.begin(), events.percents.end()));
    EXPECT_LE(events.percents.back(), 100);

    const QByteArray file = fixtures::ReadFile(out);
    CheckHeader(file);
    // Track 2 lies behind the 300 sectors of track 1, at 2352 bytes a sector.
    const QByteArray source = bin.mid(300 * 2352, 451 * 2352);
    ASSERT_EQ(file.size() - 46, source.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of samples.
    EXPECT_TRUE(file.mid(46) == source); // byte for byte, no neighbouring track
    EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("sample_rate")), QStringLiteral("44100"));
    EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("channels")), QStringLiteral("2"));
    EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("bits_per_sample")), QStringLiteral("16"));
    QByteArray info;
    ASSERT_EQ(fixtures::Run(QStringLiteral("sox"), {QStringLiteral("--i"), out}, &info), 0);
    EXPECT_TRUE(info.contains("Sample Rate    : 44100")) << info.toStdString();
    EXPECT_TRUE(info.contains("Channels       : 2"));
    EXPECT_TRUE(info.contains("Precision      : 16-bit"));

    // The last track reads up to the lead-out; the settings at 0 become 44100, 16 and 2, and a header
    // left unset means none.
    Events second(control);
    control.setWAV_WrtieHeader(false);
    control.setTrackNumber(3);
    const QString raw = fixtures::TempPath(QStringLiteral("track03.raw"));
    control.setDestinationFileName(raw);
    control.Rip();
    ASSERT_TRUE(second.Wait());
    EXPECT_EQ(second.Ends(), QStringList{QStringLiteral("Done")});
    const QByteArray last = fixtures::ReadFile(raw);
    // Without a header the file is the bare audio, with nothing before or after it.
    EXPECT_EQ(last.size(), 200 * 2352);
    // 751 is 300 + 451, the sectors of the first two tracks.
    EXPECT_TRUE(last == bin.mid(751 * 2352));
}

TEST_F(QuillonTest, EventOrdersOfFailedRips)
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {13500, 4350}));
    cQuillon control;
    control.setAccessCandidates(Scripted(drive));
    ASSERT_EQ(control.Init(), 0);
    control.setDeviceIndex(0);
    control.setTrackNumber(1);
    control.setDestinationFileName(fixtures::TempPath(QStringLiteral("fail.wav")));

    struct Case {
        int convertTo;
        int track;
        QString expected;
    };
    // The format is refused before the track is looked at, and the track before the output file
    // is. Of the two bad tracks, 0 lies before the first and 3 is one past the last.
    const Case cases[] = {
        {0, 1, QStringLiteral("Error 2 Doesn't support file format")},
        {6, 1, QStringLiteral("Error 2 Doesn't support file format")},
        {WAV, 0, QStringLiteral("Error 3 Could not open: /dev/sr0/Track00.cda")},
        {WAV, 3, QStringLiteral("Error 3 Could not open: /dev/sr0/Track03.cda")},
    };
    for (const Case& c : cases) {
        Events events(control);
        control.setConvertTo(c.convertTo);
        control.setTrackNumber(c.track);
        control.Rip();
        ASSERT_TRUE(events.Wait());
        // Runs the event loop a little longer, so that a second ending sent late would still land
        // in the log.
        QTest::qWait(20);
        // The whole log is compared, which also proves that no Progress came before the error.
        EXPECT_EQ(events.log.join(QLatin1Char('|')).toStdString(), c.expected.toStdString());
    }

    Events events(control);
    control.setConvertTo(WAV);
    control.setTrackNumber(1);
    // Track and format are good this time, so the rip gets as far as creating the file, and a
    // folder that does not exist makes it fail there with error 5.
    control.setDestinationFileName(QStringLiteral("/nonexistent/dir/x.wav"));
    control.Rip();
    ASSERT_TRUE(events.Wait());
    EXPECT_EQ(events.log.join(QLatin1Char('|')).toStdString(), "Error 5 Could not init encoder (Track 1)");
}

TEST_F(QuillonTest, CancelEndsWithStopedAndAValidFile)
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {13500}));
    cQuillon control;
    control.setAccessCandidates(Scripted(drive));
    ASSERT_EQ(control.Init(), 0);
    control.setDeviceIndex(0);
    control.setConvertTo(WAV);
    control.setWAV_WrtieHeader(true);
    control.setTrackNumber(1);
    const QString out = fixtures::TempPath(QStringLiteral("cancel.wav"));
    control.setDestinationFileName(out);
    Events events(control);
    // Connected after Events, and Qt calls slots in the order of connection, so the third value is
    // already in percents when this runs. The test for exactly 3 cancels once.
    QObject::connect(&control, &cQuillon::Progress, &control, [&](int) {
        if (events.percents.size() == 3)
            control.Cancel();
    });
    control.Cancel(); // before the job starts: no effect
    control.Rip();
    ASSERT_TRUE(events.Wait());
    // No Progress follows the cancelling one, and Stoped takes the place of Done.
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("Progress"), QStringLiteral("Progress"),
                                       QStringLiteral("Progress"), QStringLiteral("Stoped")}));
    const QByteArray file = fixtures::ReadFile(out);
    // A cancelled rip still has to bring the sizes in its header up to date.
    CheckHeader(file);
    EXPECT_EQ(file.size() - 46, 4 * 16384); // the buffer in hand when Cancel came is encoded too
}

TEST_F(QuillonTest, ReadErrorEndsWithError)
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {3000, 3000}));
    // Sector 1800 lies inside track 1, which covers 0 to 2999. The drive's failCount stays at -1,
    // so reading it again does not help.
    drive->badSectors = {1800};
    cQuillon control;
    control.setAccessCandidates(Scripted(drive));
    ASSERT_EQ(control.Init(), 0);
    control.setDeviceIndex(0);
    control.setConvertTo(WAV);
    control.setWAV_WrtieHeader(true);
    control.setTrackNumber(1);
    const QString out = fixtures::TempPath(QStringLiteral("bad.wav"));
    control.setDestinationFileName(out);
    Events events(control);
    control.Rip();
    ASSERT_TRUE(events.Wait());
    QTest::qWait(20);
    EXPECT_EQ(events.Ends(), QStringList{QStringLiteral("Error 6 Could not read the track (Track 1)")});
    CheckHeader(fixtures::ReadFile(out)); // closed, not left half-written

    // Track 2 reads fine on the same control.
    Events second(control);
    control.setTrackNumber(2);
    control.Rip();
    ASSERT_TRUE(second.Wait());
    EXPECT_EQ(second.Ends(), QStringList{QStringLiteral("Done")});
    // The second rip goes to the same path, so the exact size also shows that nothing of the
    // failed file was left.
    EXPECT_EQ(fixtures::ReadFile(out).size(), 46 + 3000 * 2352);
}

TEST_F(QuillonTest, DriveMembers)
{
    cQuillon control;
    // Set to true first, so that a false below must have been written by the call.
    bool ok = true;
    EXPECT_EQ(control.TrackCount(&ok), 0);
    EXPECT_FALSE(ok); // before Init
    EXPECT_TRUE(control.GetDevices(&ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(control.OpenDrive());

    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {13500, 4350, 1000}));
    // Makes the third track a data track, for TrackType and the mixed disc below.
    drive->drives[0].tracks[2].control = 4;
    control.setAccessCandidates(Scripted(drive));
    ASSERT_EQ(control.Init(), 0);
    // Vendor, product and revision keep their full widths of 8, 16 and 4 characters with a blank
    // between them, which accounts for the long gaps.
    EXPECT_EQ(control.GetDevices(&ok), QStringList{QStringLiteral("/dev/sr0: TEAC     CD-W552E         1.09")});
    EXPECT_TRUE(ok);
    Events events(control);
    control.setDeviceIndex(5);
    // The setter returns nothing, so its failure comes as an Error event, already logged when the
    // call returns. The refused index is still the one DeviceIndex reports.
    EXPECT_EQ(events.log, QStringList{QStringLiteral("Error 1 Can't select device")});
    EXPECT_EQ(control.DeviceIndex(), 5);
    EXPECT_FALSE(control.SelectDevice(1));
    ASSERT_TRUE(control.SelectDevice(0));
    EXPECT_EQ(control.TrackCount(), 3);
    // Lengths count 150 frames more than the track has: 13500 + 150 is 182 seconds, and 4350 + 150
    // exactly 60.
    EXPECT_EQ(control.TrackLength(1), QStringLiteral("03:02"));
    EXPECT_EQ(control.TrackLength(2), QStringLiteral("01:00"));
    EXPECT_EQ(control.TrackType(1), 1);
    EXPECT_EQ(control.TrackType(3), 2);
    // A single data track among audio tracks does not stop the disc from being an audio CD.
    EXPECT_TRUE(control.IsAudioCD());
    control.TrackLength(4, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(control.OpenDrive());
    EXPECT_TRUE(control.CloseDrive());
    // The disc goes away without the control being told, so TrackCount must ask the drive again
    // and not answer from the table it read earlier.
    drive->drives[0].hasDisc = false;
    control.TrackCount(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(control.DeInit(), 0);
    // After DeInit the members fail as they did before Init.
    control.TrackCount(&ok);
    EXPECT_FALSE(ok);
}

TEST_F(QuillonTest, SettersAnnounceEncoderSettings)
{
    cQuillon control;
    QStringList changed;
    QObject::connect(&control, &cQuillon::propertyChanged, [&](const QString& name) { changed << name; });
    control.setWAV_Cahnnels(1);
    control.setWAV_WrtieHeader(true);
    control.setOGG_Quality(5);
    control.setTag_Title(QStringLiteral("x"));
    control.setTrackNumber(3);
    // Only the three encoder settings are announced, in the order they were set; the tag title and
    // the track number change silently. Listeners receive the property names exactly as spelled
    // here.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("WAV_Cahnnels"), QStringLiteral("WAV_WrtieHeader"),
                                    QStringLiteral("OGG_Quality")}));
}

TEST_F(QuillonTest, ImageChangesCountAsDiscChanges)
{
    const QString dir = fixtures::TempDir() + QStringLiteral("/swap");
    QDir().mkpath(dir);
    const QString cue = dir + QStringLiteral("/disc.cue");
    SetDiscImage(cue); // no disc yet
    cQuillon control;
    // The image can be selected although its sheet does not exist yet; it then acts as a drive
    // without a disc.
    ASSERT_TRUE(ripper_test::UseImage(control, cue));
    bool ok = true;
    control.TrackCount(&ok);
    EXPECT_FALSE(ok);

    ASSERT_FALSE(ripper_test::WriteDiscImage(dir, QStringLiteral("disc"), {100, 100}).isEmpty());
    EXPECT_EQ(control.TrackCount(&ok), 2);
    EXPECT_TRUE(ok);
    QTest::qWait(1100); // a new modification time
    ASSERT_FALSE(ripper_test::WriteDiscImage(dir, QStringLiteral("disc"), {100, 100, 100, 100}).isEmpty());
    // Neither Init nor a new selection comes between the two discs; the control has to notice the
    // change by itself.
    EXPECT_EQ(control.TrackCount(), 4);
    // Removing the sheet is enough to take the disc out, even with the .bin still there.
    QFile::remove(cue);
    control.TrackCount(&ok);
    EXPECT_FALSE(ok);
}

namespace {

// A cue sheet's track lines under a FILE line naming <name>.bin, and that .bin beside it: silent (sparse)
// sectors, each asked for marked on its first bytes with its own number; returns the sheet's path.
QString SparseImage(const QString& name, const QByteArray& tracks, qint64 sectors, const std::vector<qint64>& marked)
{
    const QString dir = fixtures::TempDir() + QLatin1Char('/') + name;
    QDir().mkpath(dir);
    QFile bin(dir + QLatin1Char('/') + name + QStringLiteral(".bin"));
    // Setting the size without writing leaves holes that read as zeros, so an image of 427650
    // sectors, about a gigabyte, takes hardly any disk space where the file system supports it.
    if (!bin.open(QIODevice::WriteOnly) || !bin.resize(sectors * 2352))
        return {};
    for (const qint64 sector : marked) {
        // Marks past the end are skipped, so one list can serve images of different sizes.
        if (sector >= sectors)
            continue;
        char mark[8];
        // The mark is the sector number plus one, so that sector 0 can be told from silence;
        // MarkAt takes the one off again.
        qToLittleEndian<qint64>(sector + 1, mark);
        if (!bin.seek(sector * 2352) || bin.write(mark, 8) != 8)
            return {};
    }
    const QString cue = dir + QLatin1Char('/') + name + QStringLiteral(".cue");
    return fixtures::WriteFile(cue, "FILE \"" + name.toUtf8() + ".bin\" BINARY\n" + tracks) ? cue : QString();
}

// Gives the number of the marked sector found at this place in the ripped audio, -1 for a silent
// sector and -2 when the audio ends before the sector does.
qint64 MarkAt(const QByteArray& pcm, qint64 sector)
{
    return pcm.size() >= (sector + 1) * 2352 ? qFromLittleEndian<qint64>(pcm.constData() + sector * 2352) - 1 : -2;
}

} // namespace

TEST_F(QuillonTest, RefusedCueSheetsAreLikeAMissingDisc)
{
    const QString missing = fixtures::TempDir() + QStringLiteral("/gone/disc.cue");
    // Turns one attempt into a text: whether TrackCount succeeded, then how the rip ended. The
    // path is replaced by a fixed word, so attempts with different sheets can be compared
    // directly.
    const auto report = [](const QString& cue) {
        SetDiscImage(cue);
        cQuillon control;
        if (!ripper_test::UseImage(control, cue))
            return std::string("not listed");
        bool ok = true;
        control.TrackCount(&ok);
        control.setConvertTo(WAV);
        control.setTrackNumber(1);
        control.setDestinationFileName(fixtures::TempPath(QStringLiteral("refused.wav")));
        return QStringLiteral("%1 %2")
            .arg(ok)
            .arg(ripper_test::RipAndWait(control))
            .replace(cue, QStringLiteral("<image>"))
            .toStdString();
    };
    const std::string noDisc = report(missing);
    // The leading 0 is the false from TrackCount. Fixing this text first keeps the comparisons
    // below from passing on two equally wrong reports.
    EXPECT_EQ(noDisc, "0 Error 3 Could not open: <image>/Track01.cda");
    // Each sheet has one track under a high number, with a .bin of 300 sectors that does exist, so
    // the outcome can only come from the sheet.
    for (const int first : {70, 97, 99}) {
        const QString cue =
            SparseImage(QStringLiteral("first%1").arg(first),
                        QStringLiteral("TRACK %1 AUDIO\nINDEX 01 00:00:00\n").arg(first).toLatin1(), 300, {});
        ASSERT_FALSE(cue.isEmpty());
        EXPECT_EQ(report(cue), noDisc) << first;
    }
}

TEST_F(QuillonTest, TracksPastNinetyMinutesAreRipped)
{
    // Tracks from 89:57:74, 89:58:00 and 89:59:00 on a disc of 90 minutes, and a track of 95 minutes: each
    // ripped whole, sample for sample, and nothing of the next track.
    const struct {
        const char* name;
        // Left empty to go on with the image of the row before, so the second past90 row must stay
        // right behind the first.
        QByteArray tracks;
        qint64 sectors;
        int track;
        // Addresses count from the start of the image: 89:58:00 is 5398 * 75 = 404850 and 89:59:00
        // is 404925, each track 75 sectors long.
        qint64 first;
        qint64 count;
    } cases[] = {
        {"past90",
         "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 89:57:74\nTRACK 03 AUDIO\n"
         "INDEX 01 89:58:00\nTRACK 04 AUDIO\nINDEX 01 89:59:00\n",
         405000, 3, 404850, 75},
        {"past90", {}, 405000, 4, 404925, 75},
        {"long95", "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 95:00:00\n", 427650, 1, 0, 427500},
    };
    // Declared outside the loop because a row without track lines needs the sheet of the previous
    // round.
    QString cue;
    for (const auto& c : cases) {
        if (!c.tracks.isEmpty()) {
            // Every track's first and last sector marked.
            cue = SparseImage(QString::fromLatin1(c.name), c.tracks, c.sectors,
                              {0, 404848, 404849, 404850, 404924, 404925, 404999, 427499});
            ASSERT_FALSE(cue.isEmpty());
        }
        SetDiscImage(cue);
        cQuillon control;
        ASSERT_TRUE(ripper_test::UseImage(control, cue));
        control.setConvertTo(WAV);
        control.setWAV_WrtieHeader(false);
        control.setTrackNumber(c.track);
        const QString out = fixtures::TempPath(QStringLiteral("track.raw"));
        control.setDestinationFileName(out);
        EXPECT_EQ(ripper_test::RipAndWait(control).toStdString(), "Done") << c.name << " " << c.track;
        const QByteArray pcm = fixtures::ReadFile(out);
        EXPECT_EQ(pcm.size() / 4, c.count * 588) << c.name << " " << c.track; // 588 stereo samples a sector
        // The first and last sectors must carry the track's own marks. Together with the exact
        // length this rules out a rip that is shifted or runs into the next track.
        EXPECT_EQ(MarkAt(pcm, 0), c.first) << c.name;
        EXPECT_EQ(MarkAt(pcm, c.count - 1), c.first + c.count - 1) << c.name;
        // The 95-minute track alone comes to about a gigabyte, so the output does not stay on the
        // disk.
        QFile::remove(out);
    }
    // Swaps the last three letters of the sheet's name to reach the .bin beside it.
    QFile::remove(cue.chopped(3) + QStringLiteral("bin"));
}

TEST_F(QuillonTest, AboutBox)
{
    SetAboutAddress(QStringLiteral("https://korvane.example.org"));
    cQuillon control;
    // ShowAboutBox does not return until its window closes, so the checks are queued beforehand
    // and run in the window's own event loop.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda, not the test.
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quillon"));
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("lblWeb"))->text(), QStringLiteral("https://korvane.example.org"));
        box->grab().save(fixtures::TempPath(QStringLiteral("about.png")));
        // Closes the window; without it ShowAboutBox would keep the test waiting.
        box->accept();
    });
    control.ShowAboutBox();
}
