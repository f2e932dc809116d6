// The tempo analysis on the clip player: one at a time, answers from the event loop, the time limit, a
// song that cannot be loaded, and cancelling.
#include "player/playlist/TempoAnalysis.h"

#include "app/Wait.h"
#include "common/Fixtures.h"
#include "engine/Amp3dj.h"

#include <gtest/gtest.h>

using namespace player;

namespace {

// A time limit that passes only when the test says so.
class ManualClock : public AnalysisClock {
public:
    void start(int, std::function<void()> expired) override { pending = std::move(expired); }
    void stop() override { pending = nullptr; }
    void pass()
    {
        if (auto expired = std::exchange(pending, nullptr))
            expired();
    }
    std::function<void()> pending;
};

} // namespace

TEST(TempoAnalysis, AnswersOnceFromTheEngineTheTimeLimitOrAFailedLoad)
{
    Amp3dj engine;
    auto owned = std::make_unique<ManualClock>();
    ManualClock* clock = owned.get();
    TempoAnalysis analysis(engine, std::move(owned));
    const QString clicks = fixtures::TempPath(QStringLiteral("analysis-clicks.wav"));
    ASSERT_TRUE(fixtures::WriteClickTrackWav(clicks, 128, 12));

    QList<float> answers;
    auto keep = [&](float tempo) { answers << tempo; };
    ASSERT_TRUE(analysis.start(clicks, keep));
    EXPECT_FALSE(analysis.start(clicks, keep)) << "one analysis at a time";
    ASSERT_TRUE(app::WaitUntil([&] { return !answers.isEmpty(); }, 10000));
    EXPECT_NEAR(answers.value(0), 128, 1);
    EXPECT_EQ(engine.PlayerStatus(3), Amp3dj::StatusEmpty);
    EXPECT_FALSE(clock->pending) << "the time limit is stopped";

    // The time limit passes before the engine answers: 0, and a late report changes nothing.
    ASSERT_TRUE(analysis.start(clicks, keep));
    clock->pass();
    EXPECT_EQ(answers.value(1), 0.0f);
    app::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(answers.size(), 2);

    // A song that cannot be loaded answers 0, from the event loop.
    ASSERT_TRUE(analysis.start(fixtures::TempPath(QStringLiteral("no-such-song.mp3")), keep));
    EXPECT_EQ(answers.size(), 2);
    ASSERT_TRUE(app::WaitUntil([&] { return answers.size() == 3; }, 1000));
    EXPECT_EQ(answers.value(2), 0.0f);

    // Cancel: no answer at all, and the clip player is free again.
    ASSERT_TRUE(analysis.start(clicks, keep));
    analysis.cancel();
    EXPECT_FALSE(analysis.running());
    app::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(answers.size(), 3);
    EXPECT_EQ(engine.PlayerStatus(3), Amp3dj::StatusEmpty);
}
