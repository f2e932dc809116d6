// Tempo detection on load: click tracks give their tempo, a newer load wins, a paused deck latches.
#include "EngineTestSupport.h"

#include "app/Wait.h"
#include "common/Fixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(Amp3djTempoDetect, ClickTracksGiveTheirTempo)
{
    Amp3dj engine;
    ASSERT_EQ(engine.EnableBpmDetection(1), 0);
    for (double bpm : {90.0, 120.0, 140.0}) {
        SCOPED_TRACE(bpm);
        const QString clicks = fixtures::TempPath(QStringLiteral("clicks%1.wav").arg(bpm));
        ASSERT_TRUE(fixtures::WriteClickTrackWav(clicks, bpm, 20));
        QSignalSpy detected(&engine, &Amp3dj::BpmDetected);
        ASSERT_EQ(engine.LoadSound(3, clicks), 0);
        ASSERT_TRUE(app::WaitUntil([&] { return !detected.isEmpty(); }, 10000));
        EXPECT_EQ(detected.count(), 1);
        EXPECT_EQ(detected.first().at(0).toInt(), 3);
        EXPECT_NEAR(detected.first().at(1).toFloat(), bpm, 1.0);
    }
}

TEST(Amp3djTempoDetect, OnlyTheLatestLoadReportsAndAPausedDeckLatches)
{
    const QString slow = fixtures::TempPath("slow.wav");
    const QString fast = fixtures::TempPath("fast.wav");
    ASSERT_TRUE(fixtures::WriteClickTrackWav(slow, 90, 20));
    ASSERT_TRUE(fixtures::WriteClickTrackWav(fast, 140, 20));
    Amp3dj engine;
    QSignalSpy detected(&engine, &Amp3dj::BpmDetected);
    QSignalSpy latched(&engine, &Amp3dj::BeatLatched);
    ASSERT_EQ(engine.LoadSound(0, slow), 0); // detection off: nothing
    engine.EnableBpmDetection(1);
    ASSERT_EQ(engine.LoadSound(1, slow), 0);
    ASSERT_EQ(engine.LoadSound(1, fast), 0);
    engine.Play(1);
    engine.RenderOffline(44100);
    ASSERT_EQ(engine.Pause(1), 0); // tempo not known yet: it latches when it is
    ASSERT_TRUE(app::WaitUntil([&] { return !detected.isEmpty(); }, 10000));
    app::WaitUntil([] { return false; }, 300); // a stale report would arrive meanwhile
    ASSERT_EQ(detected.count(), 1);
    EXPECT_EQ(detected.first().at(0).toInt(), 1);
    EXPECT_NEAR(detected.first().at(1).toFloat(), 140, 1.0);
    ASSERT_EQ(latched.count(), 1);
    EXPECT_EQ(latched.first().at(0).toInt(), 1);
    // Known tempo: a pause latches at once.
    engine.Resume(1);
    engine.RenderOffline(4410);
    engine.Pause(1);
    engine.RenderOffline(0);
    EXPECT_EQ(latched.count(), 2);
}
