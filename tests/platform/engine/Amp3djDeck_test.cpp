// Loading, playing and positions on one deck, and the engine's answers to bad input.
#include "EngineTestSupport.h"

#include "app/RuntimeText.h"
#include "common/Fixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using enginetest::Render;

// Drives decks through RenderOffline instead of a sound device, so time passes only as frames are
// rendered and positions can be checked exactly. Signal spies count what the engine reports along
// the way. The first two tests walk through normal playing, pausing, seeking, stopping and
// unloading; the third gives bad files and numbers and checks the error or the clamped value. The
// last mixes such calls at random and checks only that status and position stay in range.
TEST(Amp3djDeck, TenSecondToneShowsItsLengthAndPosition)
{
    const QString tone = fixtures::TempPath("tone10.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 10));
    Amp3dj engine;
    QSignalSpy started(&engine, &Amp3dj::PlayStarted);
    QSignalSpy ended(&engine, &Amp3dj::SongEnded);
    QSignalSpy peaks(&engine, &Amp3dj::PeakLevels);
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusStopped);
    const double probed = fixtures::ProbeDuration(tone);
    // A probe that failed would make the length comparison meaningless, so the test stops here.
    ASSERT_GT(probed, 0);
    EXPECT_EQ(engine.DurationText(0), app::FormatMS(std::llround(probed)));

    // The level check further down expects the tone unscaled, which needs full volume.
    ASSERT_EQ(engine.SetVolume(0, 100), 0);
    ASSERT_EQ(engine.Play(0), 0);
    const std::vector<float> out = Render(engine, 5.0);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusPlaying);
    // Five of ten seconds; the tolerance of 0.01 percent is one millisecond, about 44 frames.
    EXPECT_NEAR(engine.PositionPercent(0), 50.0, 0.01);
    EXPECT_EQ(engine.PositionMinutes(0), 0);
    EXPECT_EQ(engine.PositionSeconds(0), 5);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(ended.count(), 0);
    // Peaks of a 0.5 tone every block, about 86 a second.
    EXPECT_NEAR(peaks.count(), 5 * 44100 / 512, 2);
    // Peaks are on the 16-bit scale: 0.5 * 32767 is about 16383.
    EXPECT_NEAR(peaks.last().at(1).toInt(), 16383, 200);
    // The tone itself reaches the mix, unchanged at volume 100.
    EXPECT_NEAR(enginetest::Rms(out, 1000, 44100), 0.5 / std::sqrt(2.0), 0.01);

    // Pause keeps the position; the rest of the song plays to its end.
    ASSERT_EQ(engine.Pause(0), 0);
    // A second rendered while paused must not move the position, which is still 5 below.
    Render(engine, 1.0);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusPaused);
    EXPECT_EQ(engine.PositionSeconds(0), 5);
    ASSERT_EQ(engine.Resume(0), 0);
    // The spy is made only now, so that it counts the reset at the song's end and none from the
    // earlier calls.
    QSignalSpy reset(&engine, &Amp3dj::PositionReset);
    // Five seconds are left; the extra 0.1 carries the deck past the end.
    Render(engine, 5.1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusStopped);
    EXPECT_EQ(engine.PositionPercent(0), 0);

    // A seek on a stopped deck sets where Play starts.
    engine.PositionUnit = Amp3dj::UnitPercent;
    ASSERT_EQ(engine.Seek(0, 90), 0);
    ASSERT_EQ(engine.Play(0), 0);
    // 90 percent of ten seconds is 9.0 s, and half a second more gives 9.5 s, or 95 percent.
    Render(engine, 0.5);
    EXPECT_NEAR(engine.PositionPercent(0), 95.0, 0.1);
}

TEST(Amp3djDeck, StopReportsOnceAndUnloadEmptiesThePlayer)
{
    const QString tone = fixtures::TempPath("tone3.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 3));
    Amp3dj engine;
    QSignalSpy stopped(&engine, &Amp3dj::SongStopped);
    ASSERT_EQ(engine.LoadSound(1, tone), 0);
    engine.Play(1);
    Render(engine, 0.5);
    EXPECT_EQ(engine.Stop(1), 0);
    // The status changes with the call itself, before another block is rendered.
    EXPECT_EQ(engine.PlayerStatus(1), Amp3dj::StatusStopped);
    EXPECT_EQ(engine.Stop(1), 0); // already stopped: no second report
    // More rendering gives a second report the chance to show up before the count is checked.
    Render(engine, 0.1);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(engine.PositionPercent(1), 0);
    // Play after a stop starts from the beginning.
    engine.Play(1);
    Render(engine, 1.0);
    EXPECT_EQ(engine.PositionSeconds(1), 1);
    // An empty path is a request to unload, so it returns 0 and not an error.
    EXPECT_EQ(engine.LoadSound(1, QString()), 0);
    EXPECT_EQ(engine.PlayerStatus(1), Amp3dj::StatusEmpty);
    Render(engine, 0.1);
    EXPECT_EQ(stopped.count(), 1); // unloading is silent
}

TEST(Amp3djDeck, BadFilesAndBadNumbersFailWithoutHarm)
{
    const QString garbage = fixtures::TempPath("garbage.mp3");
    const QString empty = fixtures::TempPath("empty.wav");
    const QString truncated = fixtures::TempPath("truncated.wav");
    const QString tone = fixtures::TempPath("tone1.wav");
    ASSERT_TRUE(fixtures::WriteFile(garbage, QByteArray(4096, '\x5a')));
    ASSERT_TRUE(fixtures::WriteFile(empty, QByteArray()));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 1));
    // A PCM WAV header takes at least 44 bytes, so 40 cut it off before any sample.
    ASSERT_TRUE(fixtures::WriteFile(truncated, fixtures::ReadFile(tone).left(40)));

    Amp3dj engine;
    for (const QString& path : {garbage, empty, truncated, fixtures::TempPath("missing.wav")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_NE(engine.LoadSound(0, path), 0);
        EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusEmpty);
        EXPECT_NE(engine.Play(0), 0);
    }
    // A failed load over a loaded song leaves the player idle.
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    // The old song isn't kept as a fallback: the deck is empty afterwards.
    EXPECT_NE(engine.LoadSong(0, garbage), 0);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusEmpty);

    // Out-of-range numbers, calls in any order.
    EXPECT_NE(engine.LoadSound(7, tone), 0);
    EXPECT_NE(engine.LoadSound(-1, tone), 0);
    // The failed load above left deck 0 empty, so there is nothing to seek in or pause.
    EXPECT_NE(engine.Seek(0, 10), 0);
    EXPECT_NE(engine.Pause(0), 0);
    EXPECT_NE(engine.Resume(2), 0);
    // Unlike Pause and Resume, stopping a deck that isn't playing counts as success.
    EXPECT_EQ(engine.Stop(3), 0);
    EXPECT_NE(engine.SetEqualizerBand(0, 18, 1000, 4, 1), 0);
    EXPECT_NE(engine.SetEqualizerBandGain(0, -1, 3), 0);
    EXPECT_EQ(engine.SetEqualizerBandGain(0, 3, 32000), 0); // clamped
    // Settings of a deck are accepted and limited even while it is empty: 1e9 becomes 100, a NaN
    // tempo becomes 0, a pitch of 5000 becomes 100.
    EXPECT_EQ(engine.SetVolume(0, 1e9), 0);
    EXPECT_EQ(engine.GetVolume(0), 100);
    EXPECT_EQ(engine.SetTempo(0, std::nanf("")), 0);
    EXPECT_EQ(engine.GetTempo(0), 0);
    EXPECT_EQ(engine.SetPitch(0, 5000), 0);
    EXPECT_EQ(engine.GetPitch(0), 100);
    // Queries have no error code to return, so an unknown player answers like an empty one.
    EXPECT_EQ(engine.PlayerStatus(9), Amp3dj::StatusEmpty);
    EXPECT_EQ(engine.DurationText(9), QStringLiteral("00:00"));
    engine.PositionUnit = 3;
    // With a song loaded, the unit set above is the only reason left for Seek to fail.
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    EXPECT_NE(engine.Seek(0, 1), 0);
    EXPECT_NE(engine.Fader.Prepare(1, 0, 1), 0);
    EXPECT_NE(engine.Fader.Prepare(0, 0, 0), 0);
    // Both Prepare calls were refused, so there is no fade to start.
    EXPECT_NE(engine.Fader.Start(), 0);
    engine.Fader.Stop();
    EXPECT_TRUE(engine.RenderOffline(1000));
}

TEST(Amp3djDeck, AnyOrderOfCallsKeepsTheEngineSane)
{
    const QString tone = fixtures::TempPath("shorttone.wav");
    const QString garbage = fixtures::TempPath("junk.ogg");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 0.6));
    ASSERT_TRUE(fixtures::WriteFile(garbage, QByteArray("OggS") + QByteArray(3000, '\x01')));
    Amp3dj engine;
    engine.Fader.Enabled = true;
    engine.Fader.FadeInTime = 200;
    engine.Fader.FadeOutTime = 300;
    // The fixed seed repeats the same calls on each run of a build, so the step number printed by
    // a failure leads back to it.
    std::srand(7);
    const auto pick = [](int n) { return std::rand() % n; };
    for (int step = 0; step < 3000; ++step) {
        // Normally 0 to 4; one time in ten 3 is taken off, giving -3 to 1.
        const int p = pick(5) - (pick(10) == 0 ? 3 : 0); // mostly valid players, some not
        switch (pick(14)) {
        case 0:
            // One load in three gets garbage; of the rest, one in five unloads and the others load
            // the tone.
            engine.LoadSound(p, pick(3) == 0 ? garbage : pick(5) == 0 ? QString() : tone);
            break;
        case 1:
            engine.Play(p);
            break;
        case 2:
            engine.Stop(p);
            break;
        case 3:
            engine.Pause(p);
            break;
        case 4:
            engine.Resume(p);
            break;
        case 5:
            // Drawn from 0 to 5, which includes the 3 that Seek refuses; the target runs from -50
            // to 149.
            engine.PositionUnit = pick(6);
            engine.Seek(p, pick(200) - 50);
            break;
        case 6:
            engine.SetVolume(p, pick(300) - 100);
            break;
        case 7:
            engine.SetTempo(p, float(pick(400) - 200));
            break;
        case 8:
            engine.SetPitch(p, pick(400) - 200);
            break;
        case 9:
            // Bands run from -1 to 18, so both ends just outside the valid range come up.
            engine.SetEqualizerBandGain(p, pick(20) - 1, pick(100) - 50);
            break;
        case 10:
            engine.Fader.Prepare(pick(2), pick(4), pick(4));
            break;
        case 11:
            // Stop returns void, and both branches of the conditional must have the same type,
            // hence the cast.
            pick(2) ? (void)engine.Fader.Start() : engine.Fader.Stop();
            break;
        case 12:
            engine.SetPositionTrigger(p, pick(12), pick(120) - 10);
            break;
        default:
            // Zero frames is a possible request. The tone is 26,460 frames long and a step renders
            // at most 2,999, so a song needs several of these steps to reach its end.
            engine.RenderOffline(pick(3000));
            break;
        }
        const int status = engine.PlayerStatus(p);
        ASSERT_TRUE(status >= 0 && status <= 3) << step;
        const double percent = engine.PositionPercent(p);
        // Checked for invalid players too; a NaN would also fail, as it compares false with both
        // bounds.
        ASSERT_TRUE(percent >= 0 && percent <= 100) << step;
    }
}
