// The engine's bad-input contract: whatever the order of calls, nothing crashes and failures say so.
#include "engine/Amp3dj.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

TEST(Amp3djApi, RejectsMissingAndGarbageFilesAndBadNumbers)
{
    Amp3dj engine;
    const QString garbage = fixtures::TempPath("garbage.mp3");
    ASSERT_TRUE(fixtures::WriteFile(garbage, QByteArray(4096, '\x5a')));
    EXPECT_NE(engine.LoadSound(0, garbage), 0);
    EXPECT_NE(engine.LoadSound(0, fixtures::TempPath("missing.wav")), 0);
    EXPECT_NE(engine.LoadSound(7, garbage), 0);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusEmpty);
    EXPECT_NE(engine.Play(0), 0);
    EXPECT_EQ(engine.PlayListItem(0, 5, 0), QString());
}
