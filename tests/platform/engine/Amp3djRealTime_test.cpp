// The engine on the real-time output (the null sink here): events arrive through the event loop at
// their cadence, and the displays draw into their host widgets.
#include "EngineTestSupport.h"

#include "app/Wait.h"
#include "common/Fixtures.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

// Once InitPlayers has started the output, the engine runs by itself and RenderOffline is refused.
// The events reach the lambdas while WaitUntil runs the event loop.
TEST(Amp3djRealTime, PlaysInRealTimeWithEventsInOrder)
{
    const QString tone = fixtures::TempPath("tone.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 1.0));
    Amp3dj engine;
    ASSERT_EQ(engine.InitPlayers(4, nullptr), 0);
    EXPECT_EQ(engine.StartupQuery(), 0);
    EXPECT_FALSE(engine.RenderOffline(512));
    QStringList order;
    int peaks = 0;
    QObject::connect(&engine, &Amp3dj::PlayStarted, [&](int p) { order << QStringLiteral("started %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::SongEnded, [&](int p) { order << QStringLiteral("ended %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::PeakLevels, [&](int, int, int) { ++peaks; });
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    QElapsedTimer clock;
    // Started before Play, so the measured time covers the whole song.
    clock.start();
    ASSERT_EQ(engine.Play(0), 0);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusPlaying);
    ASSERT_TRUE(app::WaitUntil([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order, QStringList({QStringLiteral("started 0"), QStringLiteral("ended 0")}));
    // The tone lasts 1000 ms; the bound leaves 100 ms of slack but would catch an output that runs
    // as fast as it can.
    EXPECT_GE(clock.elapsed(), 900); // real time, not faster
    // One peak report per block of 512 frames: 44100 / 512 is 86 in integer division, so 78 to 94
    // reports pass.
    EXPECT_NEAR(peaks, 44100 / 512, 8);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusStopped);
}

// Nothing heard for a moment: the output sleeps. A play, a pause and a resume wake it, and the song goes
// on where it was.
TEST(Amp3djRealTime, OutputSleepsWhileNothingPlaysAndWakesOnPlay)
{
    const QString tone = fixtures::TempPath("tone.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 1.0));
    Amp3dj engine;
    ASSERT_EQ(engine.InitPlayers(4, nullptr), 0);
    // The output starts awake and falls asleep only after a silent while, hence the wait on the
    // next line.
    EXPECT_FALSE(engine.OutputSleeping());
    ASSERT_TRUE(app::WaitUntil([&] { return engine.OutputSleeping(); }, 5000));
    EXPECT_EQ(engine.StartupQuery(), 0); // asleep is still started

    QStringList order;
    QObject::connect(&engine, &Amp3dj::PlayStarted, [&](int p) { order << QStringLiteral("started %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::SongEnded, [&](int p) { order << QStringLiteral("ended %1").arg(p); });
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    EXPECT_TRUE(engine.OutputSleeping()); // a load is not heard
    ASSERT_EQ(engine.Play(0), 0);
    // Checked with no event loop turn in between, so Play itself has to wake the output before it
    // returns.
    EXPECT_FALSE(engine.OutputSleeping());
    // Pausing well into the song makes a restart from the beginning visible in the position checks
    // below.
    ASSERT_TRUE(app::WaitUntil([&] { return engine.PositionPercent(0) >= 30; }, 5000));
    ASSERT_EQ(engine.Pause(0), 0);
    ASSERT_TRUE(app::WaitUntil([&] { return engine.OutputSleeping(); }, 5000));
    const double pausedAt = engine.PositionPercent(0);
    EXPECT_GE(pausedAt, 30);

    ASSERT_EQ(engine.Resume(0), 0);
    EXPECT_FALSE(engine.OutputSleeping());
    // The position may have moved on already, so it is only required not to fall behind the pause.
    EXPECT_GE(engine.PositionPercent(0), pausedAt);
    // Two events in total: the resume must not report a second PlayStarted, or the order check
    // would fail.
    ASSERT_TRUE(app::WaitUntil([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order, QStringList({QStringLiteral("started 0"), QStringLiteral("ended 0")}));
    ASSERT_TRUE(app::WaitUntil([&] { return engine.OutputSleeping(); }, 5000));

    // Played again from its start after the output slept.
    ASSERT_EQ(engine.Play(0), 0);
    ASSERT_TRUE(app::WaitUntil([&] { return order.size() == 4; }, 5000));
    // Skips the two events of the first play; the replay has to add its own pair.
    EXPECT_EQ(order.mid(2), QStringList({QStringLiteral("started 0"), QStringLiteral("ended 0")}));
}

TEST(Amp3djRealTime, DisplaysFollowTheirHostAndDrawTheSound)
{
    const QString tone = fixtures::TempPath("tone.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 1000, 2.0));
    // Declared before the engine so that they outlive it: the surfaces are child widgets of these
    // hosts, and Qt deletes children with their parent.
    QWidget spectrumHost, vuHost;
    spectrumHost.resize(120, 40);
    vuHost.resize(60, 20);
    Amp3dj engine;
    ASSERT_EQ(engine.SpectrumView.Create(0, &spectrumHost), 0);
    ASSERT_EQ(engine.SpectrumView.Mode(0, 4), 0);
    // Both spectrum views share one host, so only the enabled one may be visible.
    ASSERT_EQ(engine.AltSpectrumView.Create(0, &spectrumHost), 0);
    ASSERT_EQ(engine.AltSpectrumView.Mode(0, 1), 0);
    ASSERT_EQ(engine.VuMeter.Create(0, &vuHost), 0);
    EXPECT_EQ(engine.VuMeter.Mode(0, 7), 0);
    EXPECT_EQ(engine.VuMeter.Mode(0), 1); // clamped to the VU's looks
    // Deck 5 is out of range and a null host leaves nothing to draw into; both are refused.
    EXPECT_NE(engine.SpectrumView.Create(5, &spectrumHost), 0);
    EXPECT_NE(engine.SpectrumView.Create(0, nullptr), 0);
    ASSERT_EQ(engine.SpectrumViewEnable(0, true), 0);
    ASSERT_EQ(engine.VuMeter.Enable(0, true), 0);
    EXPECT_FALSE(engine.AltSpectrumView.isEnabled(0));
    QWidget* spectrum = engine.SpectrumView.surface(0);
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(spectrum->parentWidget(), &spectrumHost);
    spectrumHost.show();
    vuHost.show();
    // Resized after the surface was created, to show that the surface follows its host's size.
    spectrumHost.resize(150, 50);
    EXPECT_EQ(spectrum->size(), QSize(150, 50));
    EXPECT_TRUE(spectrum->isVisible());
    EXPECT_FALSE(engine.AltSpectrumView.surface(0)->isVisible());

    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    engine.Play(0);
    // InitPlayers was not called here, so the sound is rendered offline: 44100 frames, one second
    // of the two-second tone.
    engine.RenderOffline(44100);
    // The condition is never true, so this simply runs the event loop for 120 ms and lets the
    // displays repaint.
    app::WaitUntil([] { return false; }, 120); // a few display frames
    // Counts pixels with a grey value above 40, so a dark background does not count as drawing.
    const auto lit = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) > 40;
        return count;
    };
    EXPECT_GT(lit(spectrum->grab().toImage()), 20);
    EXPECT_GT(lit(engine.VuMeter.surface(0)->grab().toImage()), 20);
}
