// Tempo detection on loops made by sox: the beat itself, not a third, half or double of it; nothing for
// sound without a beat.
#include "common/BeatLatch.h"
#include "common/Fixtures.h"
#include "engine/TempoDetector.h"

#include <gtest/gtest.h>

namespace {

float Detect(const QString& path)
{
    return engine::DetectTempo(path, [] { return false; });
}

} // namespace

TEST(TempoDetector, LoopsGiveTheirOwnTempo)
{
    const struct {
        beatlatch::Kind kind;
        double bpm;
    } loops[] = {{beatlatch::Kind::Clicks, 60},
                 {beatlatch::Kind::Clicks, 140},
                 {beatlatch::Kind::Clicks, 180},
                 {beatlatch::Kind::Drums, 90},
                 {beatlatch::Kind::Drums, 160}};
    for (const auto& l : loops) {
        // Names the loop in a failure message, since all five share the same checks.
        SCOPED_TRACE(std::string(beatlatch::KindName(l.kind)) + " " + std::to_string(l.bpm));
        const std::optional<beatlatch::Loop> loop =
            beatlatch::MakeLoop(fixtures::TempPath(QStringLiteral("tempo")), l.kind, l.bpm, 24);
        // This must come before the dereference below: it leaves the test when the optional is
        // empty, and the remaining loops are then not tried.
        ASSERT_TRUE(loop) << "sox made no loop";
        // One BPM of tolerance is narrow enough to reject related tempos: for the 60 BPM loop, 30
        // and 120 both fail.
        EXPECT_NEAR(Detect(loop->path), l.bpm, 1.0);
    }
}

TEST(TempoDetector, SilenceAndNoiseHaveNoTempo)
{
    const QString silence = fixtures::TempPath(QStringLiteral("tempo-silence.wav"));
    ASSERT_TRUE(fixtures::WriteSilenceWav(silence, 20));
    // Zero is the detector's answer for no tempo, so it is compared exactly, without a tolerance.
    EXPECT_EQ(Detect(silence), 0);
    const QString noise = fixtures::TempPath(QStringLiteral("tempo-noise.wav"));
    ASSERT_TRUE(beatlatch::Sox({QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), noise,
                                QStringLiteral("synth"), QStringLiteral("20"), QStringLiteral("whitenoise"),
                                QStringLiteral("vol"), QStringLiteral("0.5")}));
    // Noise is loud throughout but has no repeating beat, so this shows that energy alone must not
    // yield a tempo.
    EXPECT_EQ(Detect(noise), 0);
    // This path is never written here; a file that cannot be opened gives the same zero as one
    // without a beat.
    EXPECT_EQ(Detect(fixtures::TempPath(QStringLiteral("tempo-missing.wav"))), 0);
}
