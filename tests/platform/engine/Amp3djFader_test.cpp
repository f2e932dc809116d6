// The crossfade on the offline render: refusals, event order, the outgoing ramp, the start offset and
// a paused incoming deck.
#include "EngineTestSupport.h"

#include "common/Fixtures.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

using enginetest::Render;
using enginetest::Rms;

namespace {

// A left channel that counts frames (sample = frame / 2^17), so a sample tells where in the song it is.
QString RampFile()
{
    const QString path = fixtures::TempPath("ramp.wav");
    std::vector<int16_t> pcm(static_cast<size_t>(44100 * 6) * 2);
    for (size_t i = 0; i < pcm.size() / 2; ++i) {
        pcm[i * 2] = static_cast<int16_t>(i / 4);
        pcm[i * 2 + 1] = 0;
    }
    EXPECT_TRUE(fixtures::WriteWav(path, pcm, 44100, 2));
    return path;
}

void SetFader(Amp3dj& engine, int inTime, int outTime, int inDelay, int outDelay, int offset)
{
    engine.Fader.Enabled = true;
    engine.Fader.SetupSwitch = true;
    engine.Fader.FadeInTime = inTime;
    engine.Fader.FadeOutTime = outTime;
    engine.Fader.FadeInDelay = inDelay;
    engine.Fader.FadeOutDelay = outDelay;
    engine.Fader.StartOffset = offset;
}

} // namespace

TEST(Amp3djFader, EventsComeInOrderAndTheOutgoingDeckFallsSilentOnTime)
{
    const QString outgoing = fixtures::TempPath("out.wav");
    const QString incoming = fixtures::TempPath("in.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(outgoing, 440, 10));
    ASSERT_TRUE(fixtures::WriteSilenceWav(incoming, 10));
    Amp3dj engine;
    SetFader(engine, 1000, 1500, 0, 500, 2000);
    // Nothing on the incoming deck: refused.
    EXPECT_NE(engine.Fader.Prepare(0, 1, 0), 0);

    ASSERT_EQ(engine.LoadSound(0, outgoing), 0);
    ASSERT_EQ(engine.LoadSound(1, incoming), 0);
    engine.SetVolume(0, 80);
    engine.SetVolume(1, 60);
    engine.Play(0);
    Render(engine, 1.0);

    QStringList order;
    QList<QPair<int, float>> volumes;
    QObject::connect(&engine, &Amp3dj::FadeStarted, [&](int p) { order << QStringLiteral("FadeStarted %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::FaderActive, [&](int p) { order << QStringLiteral("FaderActive %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::PlayStarted, [&](int p) { order << QStringLiteral("PlayStarted %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::FadeFinished, [&](int p) { order << QStringLiteral("FadeFinished %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::SongEnded, [&](int p) { order << QStringLiteral("SongEnded %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::VolumeChanged, [&](int p, float v) { volumes.append({p, v}); });

    ASSERT_EQ(engine.Fader.Prepare(0, 1, 0), 0);
    ASSERT_EQ(engine.Fader.Start(), 0);
    EXPECT_NE(engine.Fader.Start(), 0); // already running
    EXPECT_EQ(engine.PlayerStatus(1), Amp3dj::StatusPlaying);
    const std::vector<float> out = Render(engine, 2.5);

    EXPECT_EQ(order, QStringList({QStringLiteral("FadeStarted 1"), QStringLiteral("FaderActive 1"),
                                  QStringLiteral("PlayStarted 1"), QStringLiteral("FadeFinished 1"),
                                  QStringLiteral("SongEnded 0")}));
    // The outgoing tone fades over 500 + 1500 ms and is silent from then on (one block of slack).
    const size_t silentFrom = 44100 * 2 + 512;
    EXPECT_GT(Rms(out, 44100 / 2 + 44100 / 2, 4410), 0.05);
    EXPECT_LT(Rms(out, 44100 + 22050, 4410), Rms(out, 44100 / 2, 4410));
    EXPECT_EQ(Rms(out, silentFrom, out.size() / 2 - silentFrom), 0.0);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusStopped);
    EXPECT_EQ(engine.PositionPercent(0), 0);

    // Volume reports: the incoming deck rises to its own 60, the outgoing one falls to 0 and then gets
    // its 80 back; the knobs can follow both.
    ASSERT_FALSE(volumes.isEmpty());
    float lastIn = -1, lowestOut = 100;
    for (const auto& [player, volume] : volumes) {
        if (player == 1)
            lastIn = volume;
        else
            lowestOut = std::min(lowestOut, volume);
    }
    EXPECT_FLOAT_EQ(lastIn, 60);
    EXPECT_FLOAT_EQ(lowestOut, 0);
    EXPECT_EQ(volumes.last(), qMakePair(0, 80.0f));
    EXPECT_DOUBLE_EQ(engine.GetVolume(0), 80);
    EXPECT_DOUBLE_EQ(engine.GetVolume(1), 60);
    EXPECT_FALSE(engine.Fader.isRunning());
}

TEST(Amp3djFader, StartOffsetStartsTheIncomingSongThatFarIn)
{
    const QString ramp = RampFile();
    Amp3dj engine;
    SetFader(engine, 0, 0, 0, 0, 2000);
    ASSERT_EQ(engine.LoadSound(1, ramp), 0);
    engine.SetVolume(1, 100);
    ASSERT_EQ(engine.Fader.Prepare(0, 1, 0), 0);
    ASSERT_EQ(engine.Fader.Start(), 0);
    const std::vector<float> out = Render(engine, 0.5);
    // After the first block's glide the samples are those of the song from 2 s on.
    for (size_t frame : {size_t(1024), size_t(5000), size_t(20000)}) {
        const float expected = static_cast<float>((88200 + frame) / 4) / 32768.0f;
        EXPECT_FLOAT_EQ(out[frame * 2], expected) << frame;
    }
}

TEST(Amp3djFader, PausedIncomingDeckIsResumedWhereItPaused)
{
    const QString ramp = RampFile();
    const QString tone = fixtures::TempPath("tone.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 10));
    Amp3dj engine;
    SetFader(engine, 1000, 1000, 0, 0, 2000);
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    ASSERT_EQ(engine.LoadSound(1, ramp), 0);
    engine.Play(0);
    engine.SetVolume(1, 0); // cued silently, as a beat-matched fade does
    engine.Play(1);
    Render(engine, 1.0);
    ASSERT_EQ(engine.Pause(1), 0);
    engine.SetVolume(1, 100);
    Render(engine, 0.5);
    ASSERT_EQ(engine.PlayerStatus(1), Amp3dj::StatusPaused);

    QSignalSpy started(&engine, &Amp3dj::PlayStarted);
    QSignalSpy finished(&engine, &Amp3dj::FadeFinished);
    ASSERT_EQ(engine.Fader.Prepare(0, 1, 0), 0);
    ASSERT_EQ(engine.Fader.Start(), 0);
    Render(engine, 1.2);
    EXPECT_EQ(engine.PlayerStatus(1), Amp3dj::StatusPlaying);
    EXPECT_EQ(started.count(), 0); // a resume, not a start
    ASSERT_EQ(finished.count(), 1);
    // Resumed at 1 s, not at the start offset: 2.2 s into the song now.
    EXPECT_NEAR(engine.PositionPercent(1), 220.0 / 6, 0.2);
    EXPECT_DOUBLE_EQ(engine.GetVolume(1), 100);
}

TEST(Amp3djFader, OutgoingSongEndingDuringTheFadeReportsAfterFadeFinished)
{
    const QString shortSong = fixtures::TempPath("short.wav");
    const QString tone = fixtures::TempPath("tone.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(shortSong, 440, 1.5));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 10));
    // With or without SetupSwitch: the song ended by itself, so its end is reported either way.
    for (bool setupSwitch : {true, false}) {
        SCOPED_TRACE(setupSwitch);
        Amp3dj engine;
        SetFader(engine, 3000, 3000, 0, 0, 0);
        engine.Fader.SetupSwitch = setupSwitch;
        ASSERT_EQ(engine.LoadSound(0, shortSong), 0);
        ASSERT_EQ(engine.LoadSound(1, tone), 0);
        engine.Play(0);
        Render(engine, 1.0);
        QStringList order;
        QObject::connect(&engine, &Amp3dj::FadeFinished,
                         [&](int p) { order << QStringLiteral("FadeFinished %1").arg(p); });
        QObject::connect(&engine, &Amp3dj::SongEnded, [&](int p) { order << QStringLiteral("SongEnded %1").arg(p); });
        ASSERT_EQ(engine.Fader.Prepare(0, 1, 0), 0);
        ASSERT_EQ(engine.Fader.Start(), 0);
        Render(engine, 3.5);
        EXPECT_EQ(order, QStringList({QStringLiteral("FadeFinished 1"), QStringLiteral("SongEnded 0")}));
    }
}
