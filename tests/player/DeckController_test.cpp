// A deck driven without the window, on the engine: loads, play, pause and resume, stop, the remembered
// speed and pitch, and the position knob's seek by percent.
#include "player/deck/DeckController.h"

#include "app/Wait.h"
#include "common/Fixtures.h"
#include "engine/Amp3dj.h"
#include "player/deck/EngineCalls.h"
#include "player/deck/SpeedPitchMemory.h"

#include <gtest/gtest.h>

using namespace player;

namespace {

// Drives one DeckController, bound to player 1, through Amp3djCalls on a real engine, and checks
// results by asking the engine as well as the deck. SetUp writes a 20 second tone and collects
// each PlayStarted in the started list, so a test that plays waits for that list to fill before it
// checks the playing state. The speed and pitch memory lies outside the fixture, so the test that
// uses it empties it before and after.
class DeckControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.InitPlayers(4, nullptr), 0);
        song = fixtures::TempPath(QStringLiteral("deck-controller-tone.wav"));
        ASSERT_TRUE(fixtures::WriteToneWav(song, 440, 20));
        QObject::connect(&engine, &Amp3dj::PlayStarted, [this](int player) { started << player; });
    }

    Amp3dj engine;
    // calls is built from engine and deckB from calls. Members are constructed in declaration
    // order, so moving one up would hand it an object that does not exist yet.
    Amp3djCalls calls{engine};
    DeckController deckB{1, calls};
    QString song;
    QList<int> started;
};

TEST_F(DeckControllerTest, LoadsAtTheDeckVolumeAndRefusesWhatCannotPlay)
{
    EXPECT_EQ(deckB.player(), 1);
    EXPECT_EQ(deckB.load(song, 40), Amp3dj::Ok);
    EXPECT_EQ(deckB.status(), Amp3dj::StatusStopped);
    EXPECT_EQ(engine.GetVolume(1), 40);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusEmpty) << "only its own player";
    EXPECT_FALSE(deckB.active());

    // No list entry behind the deck: a failure, and the song already on the deck stays loaded.
    EXPECT_EQ(deckB.load(QString(), 70), Amp3dj::ErrLoad);
    EXPECT_EQ(deckB.status(), Amp3dj::StatusStopped);
    // The volume goes from 40 to 70 although the load failed: it does not depend on a song being
    // loaded.
    EXPECT_EQ(engine.GetVolume(1), 70);

    // Unlike the empty path, a missing file costs the deck the song it held, and the status drops
    // from stopped to empty.
    EXPECT_EQ(deckB.load(fixtures::TempPath(QStringLiteral("no-such-song.wav")), 70), Amp3dj::ErrLoad);
    EXPECT_EQ(deckB.status(), Amp3dj::StatusEmpty);
}

TEST_F(DeckControllerTest, PlaysPausesResumesAndStops)
{
    EXPECT_EQ(deckB.pauseOrResume(), DeckController::Pause::None) << "an empty deck";
    ASSERT_EQ(deckB.load(song, 100), Amp3dj::Ok);
    EXPECT_EQ(deckB.pauseOrResume(), DeckController::Pause::None) << "a stopped deck";
    EXPECT_EQ(deckB.status(), Amp3dj::StatusStopped);

    deckB.play();
    ASSERT_TRUE(app::WaitUntil([&] { return !started.isEmpty(); }, 5000));
    EXPECT_EQ(started, QList<int>{1});
    EXPECT_TRUE(deckB.active());

    EXPECT_EQ(deckB.pauseOrResume(), DeckController::Pause::Paused);
    EXPECT_EQ(deckB.status(), Amp3dj::StatusPaused);
    // A paused deck still counts as active; stop is what ends that.
    EXPECT_TRUE(deckB.active());
    EXPECT_EQ(deckB.pauseOrResume(), DeckController::Pause::Resumed);
    EXPECT_EQ(deckB.status(), Amp3dj::StatusPlaying);

    deckB.stop();
    EXPECT_EQ(deckB.status(), Amp3dj::StatusStopped);
    EXPECT_FALSE(deckB.active());
}

TEST_F(DeckControllerTest, SeeksByPercentAndLeavesPositionsInMilliseconds)
{
    ASSERT_EQ(deckB.load(song, 100), Amp3dj::Ok);
    // Starts from another unit, so that finding milliseconds at the end shows the seek itself set
    // them.
    engine.PositionUnit = Amp3dj::UnitSeconds;
    deckB.seekPercent(50);
    EXPECT_NEAR(engine.PositionPercent(1), 50, 0.5);
    // Half of the 20 second tone is 10 seconds: 0 minutes * 60 + 10.
    EXPECT_EQ(engine.PositionMinutes(1) * 60 + engine.PositionSeconds(1), 10);
    EXPECT_EQ(engine.PositionUnit, Amp3dj::UnitMilliseconds);

    // Play starts where the seek put the deck.
    deckB.play();
    ASSERT_TRUE(app::WaitUntil([&] { return !started.isEmpty(); }, 5000));
    EXPECT_GE(engine.PositionPercent(1), 50);
    deckB.stop();
}

TEST_F(DeckControllerTest, StartsASongAtItsRememberedSpeedAndPitchOrAtNormal)
{
    ForgetSpeedPitch();
    MemoriseSpeedPitch(song, QStringLiteral("5.5"), QStringLiteral("3"));
    const QString other = fixtures::TempPath(QStringLiteral("deck-controller-other.wav"));
    struct Case {
        QString path;
        bool beatMatchOn, fadeSetsTempo;
        float tempo;
        int pitch;
    };
    // Each case starts from tempo 7 and pitch 9.
    const Case cases[] = {
        {song, false, false, 5.5f, 3},
        {song, true, false, 7, 3},   // the beat-matched fade sets the tempo
        {other, false, false, 0, 0}, // not remembered: normal
        {other, false, true, 7, 0},  // the waiting fade already set the tempo
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.path + (c.beatMatchOn ? " beat match" : "") + (c.fadeSetsTempo ? " fade" : "")));
        // Tempo 7 and pitch 9 match neither the remembered 5.5 and 3 nor the normal 0 and 0, so a
        // value left alone can be told from one that was written. Pitch is written in each case;
        // tempo is skipped when either flag is set.
        engine.SetTempo(1, 7);
        engine.SetPitch(1, 9);
        deckB.applySpeedPitch(c.path, c.beatMatchOn, c.fadeSetsTempo);
        EXPECT_FLOAT_EQ(engine.GetTempo(1), c.tempo);
        EXPECT_EQ(engine.GetPitch(1), c.pitch);
        EXPECT_FLOAT_EQ(engine.GetTempo(0), 0) << "only its own player";
    }
    // The remembered entry would otherwise still be there for tests that run later in the same
    // process.
    ForgetSpeedPitch();
}

} // namespace
