// The recorder's rip members on a BIN/CUE image: a track ripped to a WAV whose samples are the image's,
// progress up to 100, exactly one RipDone whatever happens, and no file under the name after a cancel or
// a failure.
#include "common/Fixtures.h"

#include "app/Wait.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class RecorderRip : public ::testing::Test {
protected:
    void SetUp() override
    {
        cue = fixtures::WriteCdImage(QStringLiteral("rip"), {75, 150, 4500, 75}, {4});
        ASSERT_FALSE(cue.isEmpty());
        qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
    }
    void TearDown() override { qunsetenv("KORVANE_CD_IMAGE"); }

    // Rips and waits for the one RipDone; returns the number of RipDone events seen a moment later.
    int rip(recorder::ActiveSoundRecorder& recorder, int track, const QString& path, bool cancel = false)
    {
        QSignalSpy done(&recorder, &recorder::ActiveSoundRecorder::RipDone);
        recorder.CdRipTrack(0, track, path);
        if (cancel)
            recorder.CdRipCancel();
        EXPECT_TRUE(app::WaitUntil([&] { return done.size() > 0; }, 60000));
        app::WaitUntil([] { return false; }, 100); // a second RipDone would arrive here
        return int(done.size());
    }

    QString cue;
};

// The image's samples of a track: the tone fixture writes tracks back to back.
QByteArray ImagePcm(const QString& cue, int startSector, int sectors)
{
    QByteArray bin = fixtures::ReadFile(QString(cue).replace(QStringLiteral(".cue"), QStringLiteral(".bin")));
    return bin.mid(qsizetype(startSector) * 2352, qsizetype(sectors) * 2352);
}

} // namespace

TEST_F(RecorderRip, ATrackBecomesAWavOfTheImagesSamples)
{
    recorder::ActiveSoundRecorder recorder;
    QSignalSpy progress(&recorder, &recorder::ActiveSoundRecorder::RipProgress);
    const QString wav = fixtures::TempPath(QStringLiteral("02 Track.wav"));
    ASSERT_EQ(rip(recorder, 2, wav), 1);
    EXPECT_EQ(recorder.RipResult(), 0);
    EXPECT_FALSE(recorder.ripping());
    const QByteArray file = fixtures::ReadFile(wav);
    ASSERT_GT(file.size(), 44);
    EXPECT_EQ(file.mid(0, 4), QByteArray("RIFF"));
    EXPECT_EQ(file.mid(36, 4), QByteArray("data"));
    EXPECT_TRUE(file.mid(44) == ImagePcm(cue, 75, 150));
    EXPECT_EQ(fixtures::ProbeStreamValue(wav, QStringLiteral("sample_rate")), QStringLiteral("44100"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(2).toInt(), 100);
    int last = -1;
    for (const QList<QVariant>& event : progress) {
        EXPECT_EQ(event.at(1).toInt(), 2);
        EXPECT_GT(event.at(2).toInt(), last);
        last = event.at(2).toInt();
    }
}

TEST_F(RecorderRip, ACancelledRipEndsOnceAndLeavesNoFile)
{
    recorder::ActiveSoundRecorder recorder;
    const QString wav = fixtures::TempPath(QStringLiteral("03 Track.wav"));
    EXPECT_EQ(rip(recorder, 3, wav, true), 1);
    EXPECT_EQ(recorder.RipResult(), 1);
    EXPECT_FALSE(QFile::exists(wav));
    // Idle: nothing happens.
    QSignalSpy done(&recorder, &recorder::ActiveSoundRecorder::RipDone);
    recorder.CdRipCancel();
    app::WaitUntil([] { return false; }, 50);
    EXPECT_TRUE(done.isEmpty());
}

TEST_F(RecorderRip, TracksThatCannotBeRippedEndOnceWithoutAFile)
{
    recorder::ActiveSoundRecorder recorder;
    const struct {
        int track;
        const char* name;
    } cases[] = {{4, "04 Data.wav"}, {9, "09 Missing.wav"}, {0, "00 None.wav"}};
    for (const auto& c : cases) {
        const QString wav = fixtures::TempPath(QString::fromLatin1(c.name));
        EXPECT_EQ(rip(recorder, c.track, wav), 1) << c.track;
        EXPECT_EQ(recorder.RipResult(), 2) << c.track;
        EXPECT_FALSE(QFile::exists(wav)) << c.track;
    }
    // A folder that does not exist.
    EXPECT_EQ(rip(recorder, 1, fixtures::TempPath(QStringLiteral("none/01.wav"))), 1);
    EXPECT_EQ(recorder.RipResult(), 2);
}

TEST_F(RecorderRip, ANewRipWhileOneRunsEndsBothOnce)
{
    recorder::ActiveSoundRecorder recorder;
    QSignalSpy done(&recorder, &recorder::ActiveSoundRecorder::RipDone);
    recorder.CdRipTrack(0, 3, fixtures::TempPath(QStringLiteral("first.wav")));
    recorder.CdRipTrack(0, 1, fixtures::TempPath(QStringLiteral("second.wav")));
    ASSERT_TRUE(app::WaitUntil([&] { return done.size() >= 2; }, 60000));
    app::WaitUntil([] { return false; }, 100);
    EXPECT_EQ(done.size(), 2);
    EXPECT_EQ(done.last().at(1).toInt(), 1);
    EXPECT_FALSE(QFile::exists(fixtures::TempPath(QStringLiteral("first.wav"))));
    EXPECT_TRUE(QFile::exists(fixtures::TempPath(QStringLiteral("second.wav"))));
}
