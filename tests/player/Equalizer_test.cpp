/*
 * Checks the equalizer from its knobs, menu and buttons down to the calls meant for the engine,
 * which a recorder notes as text. The gains sit in the global EQPresets table, boost and on/off in
 * EQBoost and EQOn, and the window keeps the chosen preset number; applying them sends both decks
 * a full set of 72 calls. Knob tops and gains are tied by top = 30 - 2 * gain, so gains of 15 to
 * -15 cover tops of 0 to 60. The last test takes the settings through the config file and two
 * window starts.
 */
#include "player/window/frmPlayerMain.h"

#include "BoxAnswerer.h"
#include "app/SettingsFile.h"
#include "common/Fixtures.h"
#include "player/PlayerTestSupport.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerSettingsFiles.h"
#include "player/state/PlayerState.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace player;
using namespace playertest;

namespace {

// Written out here, not taken from the code under test.
const int Frequencies[18] = {80,   95,   110,  125,  187,  250,  375,  500,   750,
                             1000, 1500, 2000, 3000, 4000, 6000, 8000, 12000, 14000};
const int Rock[18] = {1, 1, 2, 2, 2, 3, 1, -1, -1, -1, 0, 0, 0, 0, 2, 4, 4, 4};
const int Rap[18] = {0, 1, 2, 2, 2, 2, 0, -1, -1, -1, 0, 0, 0, 0, 2, 4, 5, 6};
const int Jazz[18] = {0, 0, 0, 0, 2, 3, 3, 3, 3, 2, 1, 0, 1, 2, 3, 4, 4, 4};

// The 72 calls of one SetEQ: 18 band set-ups and 18 gains for deck A, then the same for deck B.
QStringList setEQCalls(const int (&gains)[18], int boost, int enabled)
{
    // The tests compare whole lists, so order counts: a deck's band set-ups come before its gains,
    // and deck A is finished before deck B. `boost` is the raw 0 to 8, not the label's -4 to 4.
    QStringList calls;
    for (int player = 0; player < 2; ++player) {
        for (int band = 0; band < 18; ++band)
            calls << QStringLiteral("SetEqualizerBand(%1,%2,%3,%4,%5)")
                         .arg(player)
                         .arg(band)
                         .arg(Frequencies[band])
                         .arg(boost)
                         .arg(enabled);
        for (int band = 0; band < 18; ++band)
            calls << QStringLiteral("SetEqualizerBandGain(%1,%2,%3)").arg(player).arg(band).arg(gains[band]);
    }
    return calls;
}

int custom(int band)
{
    // EQPresets is stored band by band: each band has EQPresetCount neighbouring entries, one for
    // each preset, and EQCustomPreset picks Custom's.
    return EQPresets[band * EQPresetCount + EQCustomPreset];
}

void choose(frmPlayerMain& window, const char* item)
{
    QAction* action = window.mnuEQ->findChild<QAction*>(QLatin1String(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// Presses knob `band`, moves it so that its top would be at `p` pixels, and leaves it pressed.
void dragTo(frmPlayerMain& window, int band, int p)
{
    SkinImage* knob = window.EQSlider[band];
    // The press is at the knob's top (Y 0) and the move is given in twips relative to the knob:
    // from 24 to 27 it is 3 * 15 = 45. The caller has to end the drag with EQSlider_MouseUp.
    window.EQSlider_MouseDown(band, 1, 0, 0, 0);
    window.EQSlider_MouseMove(band, 1, 0, 0, (p - knob->y()) * 15);
}

class Equalizer : public ::testing::Test {
protected:
    void SetUp() override
    {
        wipeProgramFolder();
        EQOn = 0;
        window.GetDefaults();
        calls = recordEngineCalls(window);
    }

    frmPlayerMain window;
    RecordingCalls* calls = nullptr;
};

} // namespace

TEST_F(Equalizer, StartsOffWithRockAndSendsBothDecksEveryBandInOrder)
{
    EXPECT_EQ(window.lblEQState->text(), QStringLiteral("Equalizer [OFF]"));
    EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Rock"));
    // The label shows EQBoost less 4, so the default of 4 reads 0. Rock's gains of 1 and 4 put the
    // tops at 30 - 2 = 28 and 30 - 8 = 22. Picture 31 is a knob's look while the equalizer is off,
    // 32 while it is on or the knob is held.
    EXPECT_EQ(window.lblBoost->text(), QStringLiteral("0"));
    EXPECT_EQ(window.EQSlider[0]->y(), 28);
    EXPECT_EQ(window.EQSlider[15]->y(), 22);
    for (SkinImage* knob : window.EQSlider)
        EXPECT_EQ(knob->Picture(), 31);

    window.SetEQ();
    EXPECT_EQ(calls->calls, setEQCalls(Rock, 4, 0));

    calls->calls.clear();
    window.Image11_Click();
    EXPECT_EQ(calls->calls, setEQCalls(Rock, 4, 1));
    EXPECT_EQ(window.lblEQState->text(), QStringLiteral("Equalizer [ON]"));
    EXPECT_EQ(window.Image11->Picture(), 73);
    EXPECT_EQ(window.EQSlider[7]->Picture(), 32);

    // Off sends enabled 0 with the unchanged gains, not flat gains.
    calls->calls.clear();
    window.Image11_Click();
    EXPECT_EQ(calls->calls, setEQCalls(Rock, 4, 0));
    EXPECT_EQ(window.Image11->Picture(), 74);
    EXPECT_EQ(window.EQSlider[7]->Picture(), 31);
}

TEST_F(Equalizer, BoostStepsWithinZeroToEightAndDoesNothingAtItsLimits)
{
    // EQBoost starts at 4, so four clicks reach the limit of 8, and each click sends the whole set
    // again. At a limit a further step must send nothing.
    for (int step = 5; step <= 8; ++step) {
        calls->calls.clear();
        QTest::mouseClick(window.btnBoostInc, Qt::LeftButton);
        EXPECT_EQ(calls->calls, setEQCalls(Rock, step, 0));
    }
    EXPECT_EQ(window.lblBoost->text(), QStringLiteral("4"));
    calls->calls.clear();
    window.btnBoostInc_Click();
    EXPECT_TRUE(calls->calls.isEmpty());
    EXPECT_EQ(EQBoost, 8);

    for (int i = 0; i < 8; ++i)
        window.btnBoostDec_Click();
    EXPECT_EQ(window.lblBoost->text(), QStringLiteral("-4"));
    calls->calls.clear();
    window.btnBoostDec_Click();
    EXPECT_TRUE(calls->calls.isEmpty());
    EXPECT_EQ(EQBoost, 0);
}

TEST_F(Equalizer, DraggingAKnobSetsItsGainOnBothDecksAndInCustomOnly)
{
    choose(window, "mnuJazz");
    // The top is first kept within 0 to 60, then the gain is (30 - top) / 2 cut towards zero: 27
    // gives 1.5 and so 1, 29 and 31 give 0, 33 gives -1. 65 stops at 60, which gives -15.
    const struct {
        int p, top, gain;
    } table[] = {{-5, 0, 15}, {27, 27, 1}, {29, 29, 0}, {31, 31, 0}, {33, 33, -1}, {65, 60, -15}};
    for (const auto& row : table) {
        calls->calls.clear();
        dragTo(window, 5, row.p);
        EXPECT_EQ(window.EQSlider[5]->y(), row.top) << row.p;
        EXPECT_EQ(window.EQSlider[5]->Picture(), 32);
        EXPECT_EQ(window.lblEQCVal->text(), QString::number(row.gain));
        const QStringList gains = calls->only(QStringLiteral("SetEqualizerBandGain"));
        ASSERT_EQ(gains.size(), 36);
        EXPECT_EQ(gains[5], QStringLiteral("SetEqualizerBandGain(0,5,%1)").arg(row.gain));
        EXPECT_EQ(gains[18 + 5], QStringLiteral("SetEqualizerBandGain(1,5,%1)").arg(row.gain));
        EXPECT_EQ(gains[6], QStringLiteral("SetEqualizerBandGain(0,6,3)")) << "other bands keep Jazz";
        EXPECT_EQ(custom(5), row.gain);
        if (row.p == -5) {
            // Switched on and off again while held: only the held knob keeps its pressed look.
            window.Image11_Click();
            window.Image11_Click();
            EXPECT_EQ(window.EQSlider[5]->Picture(), 32);
            EXPECT_EQ(window.EQSlider[4]->Picture(), 31);
        }
        window.EQSlider_MouseUp(5, 1, 0, 0, 0);
        EXPECT_EQ(window.lblEQCVal->text(), QString());
        EXPECT_EQ(window.EQSlider[5]->Picture(), 31);
        EXPECT_EQ(window.EQSlider[5]->y(), row.top) << "the knob stays where it was let go";
        // The drag writes to Custom but does not select it, so name and number remain those of
        // Jazz.
        EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Jazz"));
        EXPECT_EQ(window.EQPresetIndex, 7);
    }
    for (int band = 0; band < 18; ++band) {
        if (band != 5) {
            EXPECT_EQ(custom(band), 0);
        }
    }

    // Jazz's own gain of 3 is untouched by the drags, so the knob returns to 24. Custom kept the
    // last drag, -15, hence 60 below.
    choose(window, "mnuJazz");
    EXPECT_EQ(window.EQSlider[5]->y(), 30 - 2 * 3);
    choose(window, "mnuCustom");
    EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Custom"));
    EXPECT_EQ(window.EQSlider[5]->y(), 60);
    EXPECT_EQ(window.EQSlider[4]->y(), 30);
}

TEST_F(Equalizer, ARealMouseDragMovesTheKnobByTheCursor)
{
    window.show();
    SkinImage* knob = window.EQSlider[2];
    const int start = knob->y();
    QTest::mousePress(knob, Qt::LeftButton, {}, QPoint(4, 8));
    // The event goes straight to the knob, so it arrives although its point, -2, lies above the
    // knob's top edge. Rock puts this knob at 26, so it goes to 16 and the gain becomes (30 - 16)
    // / 2 = 7.
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 8 - 10), knob->mapToGlobal(QPointF(4, 8 - 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(knob, &move);
    EXPECT_EQ(knob->y(), start - 10);
    EXPECT_EQ(custom(2), (30 - (start - 10)) / 2);
    // The knob has followed the cursor by 10 pixels, so in its own coordinates the cursor is back
    // at 8.
    QTest::mouseRelease(knob, Qt::LeftButton, {}, QPoint(4, 8 - 10 + 10));
    EXPECT_EQ(window.KnobDragging, 0);
}

TEST_F(Equalizer, CopyToCustomTakesThePresetLastChosenNotTheKnobs)
{
    choose(window, "mnuRap");
    // This writes 15 into Custom's band 2 while Rap stays the applied preset; the copy must
    // replace it with Rap's 2.
    dragTo(window, 2, 0);
    window.EQSlider_MouseUp(2, 1, 0, 0, 0);
    EXPECT_EQ(custom(2), 15);
    calls->calls.clear();
    choose(window, "mnuCopyToCustom");
    for (int band = 0; band < 18; ++band)
        EXPECT_EQ(custom(band), Rap[band]) << band;
    EXPECT_EQ(window.EQPresetIndex, 16);
    EXPECT_EQ(window.EQAppliedPreset, 16);
    EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Custom"));
    EXPECT_EQ(calls->calls, setEQCalls(Rap, 4, 0));

    // From Custom itself: nothing changes, and the equalizer is sent again.
    calls->calls.clear();
    choose(window, "mnuCopyToCustom");
    EXPECT_EQ(calls->calls, setEQCalls(Rap, 4, 0));
}

TEST_F(Equalizer, DamagedSettingsNeitherReadOutsideTheTablesNorSendValuesBeyondTheEngineRange)
{
    choose(window, "mnuJazz");
    // 20 lies past the last preset. ApplyEQPreset must then keep the last good preset for name,
    // knobs and gains.
    window.EQPresetIndex = 20;
    calls->calls.clear();
    window.ApplyEQPreset();
    EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Jazz")) << "the previous name stays";
    EXPECT_EQ(window.EQSlider[5]->y(), 30 - 2 * 3) << "the knobs stay";
    EXPECT_EQ(calls->calls, setEQCalls(Jazz, 4, 0));
    // Custom gets a marker value: with no valid preset to copy, it must keep its 7s, though the
    // selection still moves to Custom.
    for (int band = 0; band < 18; ++band)
        EQPresets[band * EQPresetCount + EQCustomPreset] = 7;
    choose(window, "mnuCopyToCustom");
    EXPECT_EQ(custom(0), 7) << "nothing to copy from";
    EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Custom"));

    // Gains out of range are held to 15 and -15 and boost to 8 in what is sent, and the knobs stop
    // at 0 and 60.
    EQPresets[0 * EQPresetCount + EQCustomPreset] = 100;
    EQPresets[1 * EQPresetCount + EQCustomPreset] = -40;
    EQBoost = 20;
    calls->calls.clear();
    choose(window, "mnuCustom");
    EXPECT_TRUE(calls->calls.contains(QStringLiteral("SetEqualizerBandGain(0,0,15)")));
    EXPECT_TRUE(calls->calls.contains(QStringLiteral("SetEqualizerBandGain(1,1,-15)")));
    EXPECT_TRUE(calls->calls.contains(QStringLiteral("SetEqualizerBand(1,17,14000,8,0)")));
    EXPECT_EQ(window.EQSlider[0]->y(), 0);
    EXPECT_EQ(window.EQSlider[1]->y(), 60);
}

TEST(EqualizerSettings, OnPresetCustomGainsAndBoostRoundTripThroughPlayerConfig)
{
    wipeProgramFolder();
    PlayerConfigForm form;
    StorePlayerConfigDefaults(form);
    DefaultMusicFolder = fixtures::TempDir();
    EQOn = 5;
    form.EQPresetIndex = 7;
    // The gains run from -9 to 8, a different one for each band, so a value read or written in the
    // wrong place shows up.
    for (int band = 0; band < EQBandCount; ++band)
        EQPresets[band * EQPresetCount + EQCustomPreset] = band - 9;
    EQBoost = 6;
    ASSERT_TRUE(WritePlayerConfig(PlayerConfigPath(), form));
    const QStringList written = app::ReadTextLines(PlayerConfigPath());
    EQOn = 0;
    EQBoost = 0;
    EQPresets.fill(0);
    {
        frmPlayerMain window;
        RecordingCalls* calls = recordEngineCalls(window);
        BoxAnswerer answers({});
        ASSERT_TRUE(startUp(window));
        EXPECT_EQ(EQOn, 1) << "any loaded value but 0 means on";
        EXPECT_EQ(window.lblEQState->text(), QStringLiteral("Equalizer [ON]"));
        EXPECT_EQ(window.EQSlider[3]->Picture(), 32);
        EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Jazz"));
        EXPECT_EQ(window.EQAppliedPreset, 7);
        EXPECT_EQ(window.EQSlider[5]->y(), 30 - 2 * 3);
        EXPECT_EQ(window.lblBoost->text(), QStringLiteral("2"));
        const QStringList sent = calls->only(QStringLiteral("SetEqualizer"));
        // Whatever start-up sends before, the last 72 calls are the state the engine ends with.
        EXPECT_EQ(sent.mid(sent.size() - 72), setEQCalls(Jazz, 6, 1));
        for (int band = 0; band < EQBandCount; ++band)
            EXPECT_EQ(custom(band), band - 9);
        // Closing saves the config, and the braces end this window before the next one is built.
        window.close();
    }
    const QStringList saved = app::ReadTextLines(PlayerConfigPath());
    ASSERT_EQ(saved.size(), written.size());
    EXPECT_EQ(saved[0], QStringLiteral(" 1 ")) << "5 is saved as 1";
    EXPECT_EQ(saved[4], QStringLiteral(" 7 "));
    EXPECT_EQ(saved.mid(5, 18), written.mid(5, 18));
    EXPECT_EQ(saved[34], QStringLiteral(" 6 "));

    // A preset number beyond the table starts with Rock.
    QStringList damaged = saved;
    damaged[4] = QStringLiteral(" 20 ");
    ASSERT_TRUE(app::WriteTextLines(PlayerConfigPath(), damaged));
    frmPlayerMain window;
    BoxAnswerer answers({});
    ASSERT_TRUE(startUp(window));
    EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Rock"));
    EXPECT_EQ(window.EQSlider[0]->y(), 30 - 2 * Rock[0]);
}
