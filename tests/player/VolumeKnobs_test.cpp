// The decks' volume knobs, linked and alone, the fade-in and fade-out ramps of offset play, and the
// engine's volume reports, on the real engine.
#include "DeckTestSupport.h"

#include "player/skin/SkinImage.h"
#include "player/state/PlayerSettingsFiles.h"

#include <QCursor>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace player;

namespace {

// The fade settings are globals that outlive a test, so SetUp puts the same start back for each
// one: a fade-in target of 50, a ramp of 1000 ms and knobs that are not linked.
class VolumeKnobs : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        AutoFadeVolume = 50;
        FadeButtonTime = 1000;
        LinkedVolume = 0;
    }

    SkinImage* knob(int deck) const { return window->btnVolume[deck]; }

    // Runs the deck's fade-in ramp tick by tick until it ends; returns the volume each tick set.
    std::vector<int> runFadeIn(int deck)
    {
        std::vector<int> volumes;
        window->tmrFadeIn[deck]->start();
        // The tick handler is called directly, so no real time passes: start() only makes
        // isActive() true, and the loop ends when the handler stops the timer at the top of the
        // ramp. The limit of 1000 ticks turns a ramp without an end into a failed comparison
        // instead of a hang.
        for (int tick = 0; tick < 1000 && window->tmrFadeIn[deck]->isActive(); ++tick) {
            window->tmrFadeIn_Timer(deck);
            volumes.push_back(static_cast<int>(engine->GetVolume(deck)));
            // While the ramp runs, the knob must follow the engine at one pixel per volume step.
            // The tick that ends the ramp is left out of this check.
            if (window->tmrFadeIn[deck]->isActive()) {
                EXPECT_EQ(knob(deck)->x(), volumes.back());
            }
        }
        return volumes;
    }

    // Drags deck `deck`'s knob by `dx` pixels from where it is.
    void drag(int deck, int dx)
    {
        // The handlers get zeros for the mouse position, so the distance can only come from the
        // global cursor. That is why the cursor is placed before the press, which fixes the start,
        // and again before the move.
        const QPoint start(400, 300);
        QCursor::setPos(start);
        window->btnVolume_MouseDown(deck, 1, 0, 0, 0);
        QCursor::setPos(start + QPoint(dx, 0));
        window->btnVolume_MouseMove(deck, 1, 0, 0, 0);
        window->btnVolume_MouseUp(deck, 1, 0, 0, 0);
    }

    // Puts the knob at x equal to the volume, the scale on which the tests read a level straight
    // from x().
    void putKnob(int deck, int volume)
    {
        window->SetLRVolume(deck, volume);
        EXPECT_EQ(knob(deck)->x(), volume);
    }
};

} // namespace

// A tick stands for 20 ms. With 50 ms that is 2.5 steps, so each tick adds 50 / 2.5 = 20, and the
// third is cut at 50 instead of reaching 60.
TEST_F(VolumeKnobs, FadeInRisesToTheAutoFadeLevelInFadeButtonTimeOver20Steps)
{
    const struct {
        int fadeButtonTime;
        int autoFadeVolume;
        std::vector<int> volumes;
    } cases[] = {
        {50, 50, {20, 40, 50}}, // 40 %, 80 % and 100 % of the span
        {50, 0, {0}},           // nothing to rise to: ends at its first tick
        {10, 50, {50}},         // below one tick: one step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fadeButtonTime << " ms to " << c.autoFadeVolume);
        FadeButtonTime = c.fadeButtonTime;
        AutoFadeVolume = c.autoFadeVolume;
        EXPECT_EQ(runFadeIn(0), c.volumes);
    }

    FadeButtonTime = 1000;
    AutoFadeVolume = 50;
    // Hidden first, so that the check after the ramp proves that its last tick shows the button
    // again.
    window->btnFadeNext->hide();
    // 1000 ms / 20 ms is 50 steps over a span of 50, so the volume climbs by exactly one at each
    // tick.
    std::vector<int> expected;
    for (int v = 1; v <= 50; ++v)
        expected.push_back(v);
    EXPECT_EQ(runFadeIn(1), expected);
    EXPECT_FALSE(window->tmrFadeIn[1]->isActive());
    EXPECT_EQ(knob(1)->x(), 50);
    EXPECT_EQ(knob(1)->Picture(), 66);
    EXPECT_EQ(window->BtnOffsetPlay2->Picture(), 87);
    EXPECT_FALSE(window->btnFadeNext->isHidden());
    // The last tick must also clear the ramp, or the next fade on this deck would go on with the
    // old span and level.
    EXPECT_EQ(window->Decks[1]->ramp().span(), 0);
    EXPECT_EQ(window->Decks[1]->ramp().inLevel(), 0);
}

TEST_F(VolumeKnobs, FadeOutLowersThePlayingDeckToZeroAndStopsIt)
{
    addSong(QStringLiteral("Song"), 4);
    playRow(0, 1);
    ASSERT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    // The fade-out starts from the level the deck has now, not from AutoFadeVolume, which is 50
    // here: the first tick gives 36.
    engine->SetVolume(0, 40);
    FadeButtonTime = 200; // 10 steps of 4

    window->tmrFadeOut[0]->start();
    std::vector<int> volumes;
    while (window->tmrFadeOut[0]->isActive() && volumes.size() < 100) {
        window->tmrFadeOut_Timer(0);
        volumes.push_back(static_cast<int>(engine->GetVolume(0)));
        EXPECT_GE(knob(0)->x(), 0);
    }
    EXPECT_EQ(volumes, (std::vector<int>{36, 32, 28, 24, 20, 16, 12, 8, 4, 0}));
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusStopped);
    EXPECT_EQ(DeckAVolume, 0);
    EXPECT_EQ(knob(0)->x(), 0);
    EXPECT_EQ(knob(0)->Picture(), 66);
    EXPECT_EQ(window->btnPlay->Picture(), 1);

    // A deck already at 0 ends at the first tick, stopped.
    press(0);
    render(0.05);
    ASSERT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    // With nothing left to lower, the first tick still has to end the ramp and stop the deck, or
    // the song would play on in silence.
    engine->SetVolume(0, 0);
    window->tmrFadeOut[0]->start();
    window->tmrFadeOut_Timer(0);
    EXPECT_FALSE(window->tmrFadeOut[0]->isActive());
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusStopped);
}

// Linked, deck B gets 50 less deck A's level, held at 0 or above: A at 30 gives 20, while A at 80
// would give -30 and so gives 0. The dragged knob itself is held between 0 and 100, which the
// drags by 500 and 900 pixels reach.
TEST_F(VolumeKnobs, LinkedKnobsKeepTheOtherDeckAtTheAutoFadeLevelLessTheDraggedOne)
{
    // Drag deck A's knob from 50 to each position; -1 means deck B is left alone.
    const struct {
        int linked;
        int dx;
        int a, b;
    } cases[] = {
        {1, -20, 30, 20}, {1, 30, 80, 0},   {1, -50, 0, 50},   {1, 500, 100, 0},
        {1, -500, 0, 50}, {0, -20, 30, -1}, {0, 900, 100, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "linked " << c.linked << " by " << c.dx);
        LinkedVolume = c.linked;
        // The rows share one window, so both knobs are put back for each. No linked row leaves
        // deck B at 70, so that value shows whether it was touched.
        putKnob(0, 50);
        putKnob(1, 70);
        DeckBVolume = 70;
        drag(0, c.dx);
        EXPECT_EQ(knob(0)->x(), c.a);
        EXPECT_EQ(engine->GetVolume(0), c.a);
        EXPECT_EQ(DeckAVolume, c.a);
        const int b = c.b < 0 ? 70 : c.b;
        EXPECT_EQ(knob(1)->x(), b);
        EXPECT_EQ(engine->GetVolume(1), b);
        EXPECT_EQ(DeckBVolume, b);
        EXPECT_EQ(knob(0)->Picture(), 66);
        EXPECT_EQ(window->KnobDragging, 0);
    }
}

// A running fade-in owns the knob: the press must not begin a drag, and a move must not shift it,
// or hand and ramp would pull against each other.
TEST_F(VolumeKnobs, AKnobDoesNotMoveWhileItsDeckRamps)
{
    putKnob(0, 50);
    window->tmrFadeIn[0]->start();
    const QPoint start(400, 300);
    QCursor::setPos(start);
    window->btnVolume_MouseDown(0, 1, 0, 0, 0);
    EXPECT_EQ(window->KnobDragging, 0);
    window->KnobDragging = -1; // even a drag begun on another knob does not move it
    QCursor::setPos(start + QPoint(-30, 0));
    window->btnVolume_MouseMove(0, 1, 0, 0, 0);
    EXPECT_EQ(knob(0)->x(), 50);
    window->btnVolume_MouseUp(0, 1, 0, 0, 0);
    EXPECT_EQ(knob(0)->Picture(), 66);
    EXPECT_EQ(window->KnobDragging, 0);
    // No tick runs in this test, so nothing else would stop the timer.
    window->tmrFadeIn[0]->stop();
}

// Knob and stored level treat fractions differently: the knob drops them and the stored level is
// rounded, so a report of 37.6 puts the knob at 37 and stores 38.
TEST_F(VolumeKnobs, EngineReportsMoveTheDeckKnobsOnly)
{
    DeckAVolume = 11;
    DeckBVolume = 22;
    window->Amp3dj1_VolumeChanged(1, 37.6f);
    EXPECT_EQ(knob(1)->x(), 37);
    EXPECT_EQ(DeckBVolume, 38);
    window->Amp3dj1_VolumeChanged(0, 12.5f);
    EXPECT_EQ(knob(0)->x(), 12);
    EXPECT_EQ(DeckAVolume, 12); // halves to even
    // The clip player's reports leave deck B alone.
    window->Amp3dj1_VolumeChanged(3, 90);
    EXPECT_EQ(DeckBVolume, 38);
    EXPECT_EQ(knob(1)->x(), 37);
}

TEST_F(VolumeKnobs, SetVolumePutsKnobsMarksAndEngineAtTheStoredLevels)
{
    AutoFadeVolume = 40;
    ClipVolume = 30;
    window->SetVolume();
    for (int deck = 0; deck < 2; ++deck) {
        EXPECT_EQ(knob(deck)->x(), 40);
        EXPECT_EQ(window->btnHideLyrics[15 + deck]->x(), 47); // 40 x 15 + 105 twips
        EXPECT_EQ(engine->GetVolume(deck), 40);
    }
    // The clip knob has a shorter scale than the engine: its position is multiplied by 1.666 for
    // the engine, while the knob stays at the stored 30.
    EXPECT_EQ(engine->GetVolume(3), 50); // 30 x 1.666 = 49.98
    EXPECT_EQ(window->btnVolumeClip->x(), 30);
}

TEST_F(VolumeKnobs, AFadeButtonTimeBelowOneTickIsReadAsOneTick)
{
    PlayerConfigForm form;
    for (const int stored : {0, 30, 50, 2000}) {
        FadeButtonTime = stored;
        ASSERT_TRUE(WritePlayerConfig(PlayerConfigPath(), form));
        // Overwritten between the write and the read, so that the value checked can only have come
        // from the file: 0 and 30 come back as 50, 2000 unchanged.
        FadeButtonTime = 1000;
        ReadPlayerConfig(PlayerConfigPath(), form);
        EXPECT_EQ(FadeButtonTime, std::max(stored, 50));
    }
}

TEST_F(VolumeKnobs, AKnobHoldsTheMouseFromPressToRelease)
{
    // A fast drag leaves the small knob at once: the moves must still reach it.
    for (SkinImage* held : {knob(0), knob(1), window->btnSliderPos[0], window->btnSliderPos[1]}) {
        SCOPED_TRACE(held->objectName().toStdString());
        QTest::mousePress(held, Qt::LeftButton);
        EXPECT_EQ(QWidget::mouseGrabber(), held);
        QTest::mouseRelease(held, Qt::LeftButton, {}, QPoint(500, 40));
        // An application has one mouse grabber at a time, so a knob that kept it after the release
        // would take the clicks meant for the other controls.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}
