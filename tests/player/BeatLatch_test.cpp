// Beat-matched fades on the real engine latch on true beats (bench/beats sweeps every tempo): a click track
// and a drum loop made by sox, 20 fades each from random start points.
#include "common/BeatLatch.h"
#include "common/Fixtures.h"

#include <gtest/gtest.h>

TEST(BeatLatch, FadesStartOnTheBeatWithinFourSecondsOnClicksAndDrums)
{
    const struct {
        beatlatch::Kind kind;
        double bpm;
    } loops[] = {{beatlatch::Kind::Clicks, 120}, {beatlatch::Kind::Drums, 128}};
    beatlatch::Rig rig;
    for (const auto& l : loops) {
        SCOPED_TRACE(std::string(beatlatch::KindName(l.kind)) + " " + std::to_string(l.bpm));
        const std::optional<beatlatch::Loop> loop =
            beatlatch::MakeLoop(fixtures::TempPath(QStringLiteral("beats")), l.kind, l.bpm, 24);
        ASSERT_TRUE(loop) << "sox made no loop";
        EXPECT_GE(beatlatch::LatchRate(rig, *loop, 20, 17), 0.9);
    }
}
