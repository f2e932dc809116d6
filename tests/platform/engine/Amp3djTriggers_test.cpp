// Position triggers: once per pass, in the block that crosses them, again after a seek back.
#include "EngineTestSupport.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

TEST(Amp3djTriggers, FireOnceEachInTheBlockThatCrossesThem)
{
    const QString tone = fixtures::TempPath("tone.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 4));
    const qint64 total = 4 * 44100;
    Amp3dj engine;
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    ASSERT_EQ(engine.SetPositionTrigger(0, 1, 85), 0);
    ASSERT_EQ(engine.SetPositionTrigger(0, 3, 95), 0);
    ASSERT_EQ(engine.SetPositionTrigger(1, 2, 85), 0); // another player's: never fires here

    std::vector<std::pair<int, qint64>> fired; // id, frames rendered when it arrived
    qint64 rendered = 0;
    QObject::connect(&engine, &Amp3dj::PositionTriggerReached, [&](int player, int id) {
        EXPECT_EQ(player, 0);
        fired.emplace_back(id, rendered);
    });
    engine.Play(0);
    while (rendered < total + 2048) {
        rendered += Amp3dj::BlockFrames;
        engine.RenderOffline(Amp3dj::BlockFrames);
    }
    ASSERT_EQ(fired.size(), 2u);
    for (const auto& [id, at] : fired) {
        const qint64 frame = static_cast<qint64>(std::ceil(total * (id == 1 ? 0.85 : 0.95)));
        EXPECT_GE(at, frame) << id;
        EXPECT_LT(at - Amp3dj::BlockFrames, frame) << id;
    }
    EXPECT_EQ(fired[0].first, 1);
    EXPECT_EQ(fired[1].first, 3);

    // A new pass: a seek forward across a trigger counts as passing it (so an auto-mix point is not
    // lost), a seek back below it arms it again.
    fired.clear();
    engine.Play(0);
    engine.RenderOffline(44100);
    EXPECT_TRUE(fired.empty());
    engine.PositionUnit = Amp3dj::UnitPercent;
    ASSERT_EQ(engine.Seek(0, 90), 0);
    engine.RenderOffline(44100 / 8);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, 1);
    ASSERT_EQ(engine.Seek(0, 80), 0);
    engine.RenderOffline(44100 / 2);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1].first, 1);
    // Room for eight triggers per player.
    for (int id = 10; id < 16; ++id)
        EXPECT_EQ(engine.SetPositionTrigger(0, id, 50), 0);
    EXPECT_NE(engine.SetPositionTrigger(0, 99, 50), 0);
    EXPECT_EQ(engine.SetPositionTrigger(0, 1, 60), 0); // moving one is always possible
}
