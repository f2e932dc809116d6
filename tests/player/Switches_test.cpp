// The mixer switches btnRound 0 to 5 on the player window.
#include "BoxAnswerer.h"
#include "DeckTestSupport.h"

#include "player/skin/SkinImage.h"

#include <QLabel>
#include <QTest>

using namespace player;

namespace {

class Switches : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        AutoPlay = AutoFade = 1;
        AutoClip = 0;
        // Switch 5 does not turn on with BPMMode 0 or while StartingUp is -1, so both are set here
        // to let it work unless a test changes them.
        BPMMode = 1;
        window->BeatMatchOn = 0;
        window->StartingUp = 0;
    }

    // Gives a reference, so a test can set the start value and read the result through the same
    // call. Every index other than 0 to 2 lands on BeatMatchOn; the tests pass 5 for it.
    int& value(int index)
    {
        switch (index) {
        case 0:
            return AutoPlay;
        case 1:
            return AutoFade;
        case 2:
            return AutoClip;
        default:
            return window->BeatMatchOn;
        }
    }
};

TEST_F(Switches, EachOnOffSwitchTogglesAndAPairOfPressesRestoresIt)
{
    for (int index : {0, 1, 2, 5}) {
        for (int start : {0, 1}) {
            value(index) = start;
            window->btnRound_Click(index);
            EXPECT_EQ(value(index), 1 - start) << index;
            // Picture 17 goes with on and 18 with off, so a switch that started at 0 must now show
            // 17.
            EXPECT_EQ(window->btnRound[index]->Picture(), start == 0 ? 17 : 18) << index;
            window->btnRound_Click(index);
            EXPECT_EQ(value(index), start) << index;
            EXPECT_EQ(window->btnRound[index]->Picture(), start == 1 ? 17 : 18) << index;
        }
    }
    // A stored value other than 1 counts as off.
    AutoFade = 7;
    // The 7 has to become 1; a plain 1 - value would give -6.
    window->btnRound_Click(1);
    EXPECT_EQ(AutoFade, 1);
    // The user's click reaches the same handler.
    QTest::mouseClick(window->btnRound[0], Qt::LeftButton);
    // The loop above left AutoPlay at 1, so a single click gives 0.
    EXPECT_EQ(AutoPlay, 0);
}

TEST_F(Switches, BeatMatchingRules)
{
    // No answers are given; the object is here to record which boxes appear.
    BoxAnswerer boxes({});
    window->StartingUp = -1;
    window->btnRound_Click(5);
    EXPECT_EQ(window->BeatMatchOn, 0) << "ignored while the window starts";

    window->StartingUp = 0;
    BPMMode = 0;
    window->btnRound_Click(5);
    EXPECT_EQ(window->BeatMatchOn, 0);
    EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("BPM is OFF")});
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("From File, select Add Songs with BPM")});
    EXPECT_EQ(window->btnRound[5]->Picture(), 18);

    // Switching off is always allowed, and the playing tempo is read again at the next start.
    window->BeatMatchOn = 1;
    window->PlayingBPM = 124;
    window->btnRound_Click(5);
    EXPECT_EQ(window->BeatMatchOn, 0);
    EXPECT_EQ(window->PlayingBPM, 0.0f);
    // Still the one box from the refused press: BPMMode is 0 here too, but it holds back switching
    // on only.
    EXPECT_EQ(boxes.captions.size(), 1);
}

TEST_F(Switches, SwitchingOffForcesAWaitingBeatMatchedFade)
{
    const QString a = addSong(QStringLiteral("A"), 3);
    const QString b = addSong(QStringLiteral("B"), 3);
    ASSERT_EQ(engine->LoadSound(0, a), Amp3dj::Ok);
    ASSERT_EQ(engine->LoadSound(1, b), Amp3dj::Ok);
    engine->Play(0);
    engine->SetVolume(1, 0);
    engine->Play(1);
    window->IncomingDeck = 1;
    ASSERT_EQ(engine->Fader.Prepare(0, 1, 0), Amp3dj::Ok);
    engine->Fader.Enabled = true;
    window->MatchBPM();
    window->tmrOveride->start();
    window->lblNextSong->setText(QStringLiteral("B"));
    // With the switch on, the press takes the off path. That path has to start the prepared fade
    // at once, end the latch search and stop tmrOveride.
    window->BeatMatchOn = 1;

    window->btnRound_Click(5);
    EXPECT_TRUE(engine->Fader.isRunning());
    EXPECT_EQ(window->Detector.LatchSearch, 0);
    EXPECT_FALSE(window->tmrOveride->isActive());
    EXPECT_EQ(window->BeatMatchOn, 0);
}

} // namespace
