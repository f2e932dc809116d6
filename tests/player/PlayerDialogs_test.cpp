/*
 * Opens the player's small dialogs and checks how they carry values between their controls and the
 * program-wide settings. Some controls write a setting at once and others only when the window is
 * finished with its button, and the tests keep the two apart. The setup tests first put the
 * settings to known values, because a dialog reads them when it is built. The tap-tempo window
 * gets a false clock and the alert strip is ticked by hand, so no result depends on real time.
 */
#include "ModalDriver.h"

#include "app/Twips.h"
#include "player/dialogs/frmAddSong.h"
#include "player/dialogs/frmAlarm.h"
#include "player/dialogs/frmAlert.h"
#include "player/dialogs/frmBPM.h"
#include "player/dialogs/frmToolTips.h"
#include "player/dialogs/frmUpdate.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace player;

namespace {

// Puts every setting that the setup tests compare to a known value, and must run before the dialog
// is built. Fade-in and fade-out differ and the delays are not 0, because Done overwrites these
// and equal values would hide it.
void setSettings()
{
    BeatMatchStartOffset = 15;
    AutoMixStartOffset = 7; // not in its list: the list shows nothing
    FadeButtonStartOffset = 12;
    FadeInTime = 2500;
    FadeOutTime = 4000;
    FadeInDelay = 100;
    FadeOutDelay = 200;
    FadeButtonTime = 700;
    SongEndAlert = 1;
    ShowLyrics = 0;
    CheckUpdates = 1;
    SliderSound = 1;
    SliderSoundLevel = 3;
    EarlyStop = 1;
    EarlyStopCount = 7;
    BPMOrderFastest = 0;
    DefaultMusicFolder = QStringLiteral("/music/mine");
}

// The squares show the progress of the tapping: dark red (128, 0, 0) before their tap and light
// green (128, 255, 128) after it.
QColor squareColour(const frmBPM& window, int index)
{
    return window.Rec[index]->palette().color(QPalette::Window);
}

// Taps with the key at the given clock readings (seconds).
void tapAt(frmBPM& window, double& clock, const std::vector<double>& times)
{
    for (double t : times) {
        // The clock is set before the key press because the window reads it while handling the
        // tap. It has to be the same variable that the window's clock lambda refers to.
        clock = t;
        QTest::keyClick(&window, Qt::Key_Space);
    }
}

// Works each time out from the start instead of adding up gaps, so rounding errors do not build
// up. For example, 7 taps of 0.5 from 1000.25 end at 1003.25.
std::vector<double> evenTaps(int count, double gap, double start = 0)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(start + i * gap);
    return times;
}

} // namespace

// Done writes the settings back even when nothing was touched. Most come back unchanged, but the
// fade-out time takes the fade-in value and both delays become 0.
TEST(PlayerSetup, DoneWithNothingTouchedChangesOnlyTheFadeOutTimeAndTheDelays)
{
    setSettings();
    frmPlayerSetup setup(nullptr);
    EXPECT_EQ(setup.cboMatchOnOffset->currentText(), QStringLiteral("15"));
    // Despite its name, this list shows AutoMixStartOffset, while cboMatchOnOffset above shows
    // BeatMatchStartOffset.
    EXPECT_EQ(setup.cboBeatMatchOffset->currentIndex(), -1);
    EXPECT_EQ(setup.txtFadeOut->text(), QStringLiteral("4000"));
    EXPECT_EQ(setup.txtFadeInDelay->text(), QStringLiteral("100"));
    EXPECT_EQ(setup.lblSliderSoundNum->text(), QStringLiteral("3"));
    // The two buttons run opposite to the setting: index 1 stands for BPMOrderFastest 0 and index
    // 0 for 1.
    EXPECT_TRUE(setup.optBPMOrder[1]->isChecked());
    ClickButton(&setup, "btnDone");
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    EXPECT_EQ(BeatMatchStartOffset, 15);
    // A list with nothing selected leaves its setting alone, so the 7 that it could not show
    // survives Done.
    EXPECT_EQ(AutoMixStartOffset, 7);
    EXPECT_EQ(FadeButtonStartOffset, 12);
    EXPECT_EQ(FadeInTime, 2500);
    // The 4000 shown in the fade-out box is not kept; the fade-in time of 2500 is stored for both.
    EXPECT_EQ(FadeOutTime, 2500);
    EXPECT_EQ(FadeInDelay, 0);
    EXPECT_EQ(FadeOutDelay, 0);
    EXPECT_EQ(FadeButtonTime, 700);
    EXPECT_EQ(SongEndAlert, 1);
    EXPECT_EQ(ShowLyrics, 0);
    EXPECT_EQ(CheckUpdates, 1);
    EXPECT_EQ(SliderSound, 1);
    EXPECT_EQ(SliderSoundLevel, 3);
    EXPECT_EQ(EarlyStop, 1);
    EXPECT_EQ(EarlyStopCount, 7);
    EXPECT_EQ(BPMOrderFastest, 0);
    EXPECT_EQ(DefaultMusicFolder, QStringLiteral("/music/mine"));
}

// Text without a leading number counts as 0, and blanks inside a number are skipped, so "1 500 ms"
// gives 1500. Then the limits apply: the fade button time is at least 50, a fade-in below 0
// becomes 0, 99999 stops at 32767 and 9e99 at the largest int.
TEST(PlayerSetup, TextBoxesGiveTheirLeadingWholeNumberWithinTheSettingsWidth)
{
    const struct {
        const char* box;
        const char* text;
        int* setting;
        int expected;
    } cases[] = {
        {"txtFadeTimer", "20", &FadeButtonTime, 50},     {"txtFadeTimer", "50", &FadeButtonTime, 50},
        {"txtFadeTimer", "1200", &FadeButtonTime, 1200}, {"txtFadeTimer", "abc", &FadeButtonTime, 50},
        {"txtEarlyCount", "5abc", &EarlyStopCount, 5},   {"txtEarlyCount", "abc", &EarlyStopCount, 0},
        {"txtEarlyCount", "4.5", &EarlyStopCount, 4},    {"txtEarlyCount", "99999", &EarlyStopCount, 32767},
        {"txtFadeIn", "1 500 ms", &FadeInTime, 1500},    {"txtFadeIn", "-300", &FadeInTime, 0},
        {"txtFadeIn", "9e99", &FadeInTime, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        // Settings are reset before every dialog, since the previous case has written its own
        // values and the new dialog would load them.
        setSettings();
        frmPlayerSetup setup(nullptr);
        setup.findChild<QLineEdit*>(QLatin1String(c.box))->setText(QLatin1String(c.text));
        ClickButton(&setup, "btnDone");
        EXPECT_EQ(*c.setting, c.expected);
    }
}

// The defaults button works in two stages. Fade times and delays reach the settings at the click,
// but the three offsets only change in the lists and wait for Done.
TEST(PlayerSetup, DefaultsActAtOnceForTheFadesAndOnDoneForTheOffsets)
{
    setSettings();
    frmPlayerSetup setup(nullptr);
    ClickButton(&setup, "btnFadeDefault");
    EXPECT_EQ(FadeInTime, 3000);
    EXPECT_EQ(FadeOutTime, 3000);
    EXPECT_EQ(FadeInDelay, 0);
    EXPECT_EQ(FadeOutDelay, 0);
    EXPECT_EQ(FadeButtonTime, 1000);
    EXPECT_EQ(setup.txtFadeTimer->text(), QStringLiteral("1000"));
    EXPECT_EQ(AutoMixStartOffset, 7) << "the lists become settings only with Done";
    ClickButton(&setup, "btnDone");
    EXPECT_EQ(AutoMixStartOffset, 2);
    EXPECT_EQ(BeatMatchStartOffset, 35);
    EXPECT_EQ(FadeButtonStartOffset, 8);
    EXPECT_EQ(FadeInTime, 3000);
    EXPECT_EQ(FadeButtonTime, 1000);
}

// Covers the controls that write at once, which is why the first dialog is dropped without Done,
// and then the sort order, which does need Done.
TEST(PlayerSetup, StepButtonsAndUpdateSwitchActWithoutDoneAndTheOrderSticks)
{
    setSettings();
    {
        frmPlayerSetup setup(nullptr);
        for (int i = 0; i < 3; ++i)
            ClickButton(&setup, "btnSup");
        // Three clicks from 3 would give 6, but the level stops at 4. The five clicks down would
        // pass 0 and stop at 1.
        EXPECT_EQ(SliderSoundLevel, 4);
        EXPECT_EQ(setup.lblSliderSoundNum->text(), QStringLiteral("4"));
        for (int i = 0; i < 5; ++i)
            ClickButton(&setup, "btnSdown");
        EXPECT_EQ(SliderSoundLevel, 1);
        setup.chkUpdates->click();
        EXPECT_EQ(CheckUpdates, 0);
    } // closed without Done: what acted at once stays
    EXPECT_EQ(SliderSoundLevel, 1);
    EXPECT_EQ(CheckUpdates, 0);

    BPMOrderFastest = 1;
    {
        frmPlayerSetup setup(nullptr);
        EXPECT_TRUE(setup.optBPMOrder[0]->isChecked());
        setup.optBPMOrder[1]->click();
        ClickButton(&setup, "btnDone");
    }
    EXPECT_EQ(BPMOrderFastest, 0);
    // A newly built dialog has to show the stored order, which proves that the choice reached the
    // setting and not just the button.
    frmPlayerSetup again(nullptr);
    EXPECT_TRUE(again.optBPMOrder[1]->isChecked());
    EXPECT_FALSE(again.btnChange->isEnabled()) << "no folder dialog installed";
}

TEST(PlayerSetup, ClearingTheCueOffsetsAsksFirst)
{
    setSettings();
    CueOffsets = {{QStringLiteral("One"), QStringLiteral("12")}, {QStringLiteral("Two"), QStringLiteral("30")}};
    frmPlayerSetup setup(nullptr);
    {
        // Cancel must leave both offsets in place. The block ends this driver before the next one
        // takes over.
        ModalDriver driver({[](QWidget* box) { ClickButton(box, "btnCancel"); }});
        ClickButton(&setup, "cmdClearOffsets");
        EXPECT_EQ(driver.seen, QStringList{QStringLiteral("frmMessage:Clear Manual Offsets")});
        EXPECT_EQ(CueOffsets.size(), 2u);
    }
    // Without a handler the driver confirms the question, so this time the offsets are cleared.
    ModalDriver driver;
    ClickButton(&setup, "cmdClearOffsets");
    EXPECT_TRUE(CueOffsets.empty());
}

// The tempo comes from the span between the first and the eighth tap: seven beats in 3.5 s give 7
// * 60 / 3.5 = 120.
TEST(TapTempo, EightTapsHalfASecondApartGive120AndLaterTapsChangeNothing)
{
    double clock = 0;
    frmBPM window;
    window.setClock([&clock] { return clock; });
    EXPECT_EQ(window.lblBPM->text(), QStringLiteral("BPM = 00"));
    EXPECT_EQ(squareColour(window, 0), QColor(128, 0, 0));
    // The late start at 1000.25 shows that only differences count, not the clock reading itself.
    // After seven taps there is still no result and the eighth square is unlit.
    tapAt(window, clock, evenTaps(7, 0.5, 1000.25));
    EXPECT_EQ(window.lblBPM->text(), QStringLiteral("BPM = 00"));
    EXPECT_EQ(squareColour(window, 6), QColor(128, 255, 128));
    EXPECT_EQ(squareColour(window, 7), QColor(128, 0, 0));
    tapAt(window, clock, {1003.75});
    EXPECT_EQ(window.lblBPM->text(), QStringLiteral("BPM = 120"));
    // A tap after the eighth must not stretch the span: counted up to 1010.0 it would give a far
    // lower tempo.
    tapAt(window, clock, {1010.0}); // a ninth tap
    EXPECT_EQ(window.lblBPM->text(), QStringLiteral("BPM = 120"));
    EXPECT_FLOAT_EQ(window.MeasuredBPM, 120.0f);
    ClickButton(&window, "cmdQuit");
    // The measured value reaches TappedBPM, which the caller reads, when the window is closed with
    // cmdQuit.
    EXPECT_FLOAT_EQ(TappedBPM, 120.0f);
}

// TappedBPM tells the outcomes apart: a positive tempo after eight taps, 0 when cmdQuit comes
// without a usable measurement, and -1 when the window is left with bntQuit.
TEST(TapTempo, SevenTapsGiveZeroResetStartsANewMeasurementAndQuitGivesMinusOne)
{
    double clock = 0;
    {
        frmBPM window;
        window.setClock([&clock] { return clock; });
        tapAt(window, clock, evenTaps(7, 0.5));
        ClickButton(&window, "cmdQuit");
        EXPECT_FLOAT_EQ(TappedBPM, 0.0f);
    }
    {
        frmBPM window;
        window.setClock([&clock] { return clock; });
        tapAt(window, clock, evenTaps(8, 0.5));
        ClickButton(&window, "cmdReset");
        EXPECT_EQ(window.lblBPM->text(), QStringLiteral("BPM = 00"));
        EXPECT_EQ(squareColour(window, 7), QColor(128, 0, 0));
        // 420 / 3.15 is 133.3, and both the label and the stored value hold the whole number 133.
        // The new start at 50 also proves that Reset forgot the first tap, as a span counted from
        // 0 would give about 8.
        tapAt(window, clock, evenTaps(8, 0.45, 50)); // 7 / 3.15 s
        EXPECT_EQ(window.lblBPM->text(), QStringLiteral("BPM = 133"));
        ClickButton(&window, "cmdQuit");
        EXPECT_FLOAT_EQ(TappedBPM, 133.0f);
    }
    {
        // Eight taps within one clock reading: no tempo, and no division by a zero span.
        frmBPM window;
        window.setClock([&clock] { return clock; });
        tapAt(window, clock, std::vector<double>(8, 7.0));
        EXPECT_EQ(window.lblBPM->text(), QStringLiteral("BPM = 0"));
        ClickButton(&window, "cmdQuit");
        EXPECT_FLOAT_EQ(TappedBPM, 0.0f);
    }
    frmBPM window;
    ClickButton(&window, "bntQuit");
    EXPECT_FLOAT_EQ(TappedBPM, -1.0f);
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Hour and minute are each read as a leading number and padded to two digits, so " 9 " and "05x"
// give "0905". An hour without a number makes the whole time empty instead of a partial one such
// as "30".
TEST(AlarmWindow, TheTimeIsBuiltFromTwoDigitValues)
{
    const struct {
        const char* hour;
        const char* minute;
        const char* time;
    } cases[] = {{"07", "30", "0730"}, {"7", "30", "0730"}, {"23", "5", "2305"},   {"00", "00", "0000"},
                 {"", "", ""},         {"abc", "30", ""},   {" 9 ", "05x", "0905"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hour) + ":" + c.minute);
        EXPECT_EQ(frmAlarm::AlarmTimeOf(QLatin1String(c.hour), QLatin1String(c.minute)), QLatin1String(c.time));
    }
}

// The on/off button changes AlarmOn at once, while the time and the message are stored only on
// leaving with bntQuit. The values are therefore compared after the window is gone.
TEST(AlarmWindow, LoadShowsTheAlarmTheSwitchActsAtOnceAndQuitStoresTimeAndMessage)
{
    AlarmTime = QStringLiteral("0730");
    AlarmOn = 1;
    AlarmMessage = QStringLiteral("Wake up");
    {
        frmAlarm window;
        EXPECT_EQ(window.cboHour->count(), 24);
        EXPECT_EQ(window.cboMinute->itemText(59), QStringLiteral("59"));
        EXPECT_EQ(window.cboHour->currentText(), QStringLiteral("07"));
        EXPECT_EQ(window.cboMinute->currentText(), QStringLiteral("30"));
        EXPECT_EQ(window.lblAlarmTime->text(), QStringLiteral("07:30"));
        EXPECT_EQ(window.lblIsOnOff->text(), QStringLiteral("Alarm On"));
        EXPECT_EQ(window.btnOnOff->Picture(), window.imgAlarmOn->Picture());
        ClickButton(&window, "btnOnOff");
        EXPECT_EQ(AlarmOn, 0);
        EXPECT_EQ(window.lblIsOnOff->text(), QStringLiteral("Alarm Off"));
        EXPECT_EQ(window.btnOnOff->Picture(), window.imgAlarmOff->Picture());
        // A second click switches the alarm on again, so the 1 found at the end comes from the
        // button and not from the value set at the start.
        ClickButton(&window, "btnOnOff");
        window.cboHour->setEditText(QStringLiteral("7"));
        window.cboMinute->setCurrentIndex(45);
        // Qt sends activated only when the user picks an entry, not for setCurrentIndex, so the
        // test sends it itself to have the label refreshed.
        emit window.cboMinute->activated(45);
        EXPECT_EQ(window.lblAlarmTime->text(), QStringLiteral("07:45"));
        window.txtMessage->setText(QStringLiteral("Time to go"));
        ClickButton(&window, "bntQuit");
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    EXPECT_EQ(AlarmTime, QStringLiteral("0745"));
    EXPECT_EQ(AlarmMessage, QStringLiteral("Time to go"));
    EXPECT_EQ(AlarmOn, 1);

    AlarmOn = 5; // anything but 1 is off
    frmAlarm window;
    // Building the window is enough to turn a value other than 1 into 0; no button has been
    // clicked.
    EXPECT_EQ(AlarmOn, 0);
    EXPECT_EQ(window.lblIsOnOff->text(), QStringLiteral("Alarm Off"));
    window.reject(); // no close box: Escape does nothing
    // A result of 0 alone would also fit a rejected dialog, as QDialog::Rejected is 0 too.
    EXPECT_EQ(window.result(), 0);
}

// Follows the strip through its whole life: one strip shared by repeated requests, its steps down
// the screen, its deletion and a fresh start for the next alert.
TEST(AlertStrip, SlidesDownInStepsOf150TwipsUntilItHasTravelledThePlayersHeightThenUnloads)
{
    QWidget player;
    player.setGeometry(40, 30, 600, 443); // 6645 twips high
    player.show();
    QPointer<frmAlert> strip = frmAlert::ShowAlert(&player);
    ASSERT_TRUE(strip);
    strip->Timer1->stop(); // ticks are driven here
    EXPECT_EQ(strip->width(), player.frameGeometry().width());
    EXPECT_EQ(strip->height(), app::Px(285));
    EXPECT_EQ(frmAlert::ShowAlert(&player), strip.data()) << "a second request brings the same strip forward";
    const int screenTop = player.screen()->geometry().top();
    QList<int> tops;
    // The limit of 100 ticks keeps a strip that never closes from hanging the test. The pointer is
    // checked too, because it turns null when the strip is deleted.
    for (int tick = 0; tick < 100 && strip && strip->isVisible(); ++tick) {
        strip->Timer1_Timer();
        tops << strip->y() - screenTop;
    }
    const double playerHeight = app::Tw(player.frameGeometry().height());
    // The last step is the greatest multiple of 150 below the player's height. For 6645 twips,
    // 6645 / 150 is 44.3, rounded up to 45, less one gives 44, and 44 * 150 is 6600. A frame
    // around the window would raise the height, which is why it is worked out here and not written
    // as a number.
    const int lastTop = static_cast<int>(std::ceil(playerHeight / 150.0) - 1) * 150;
    ASSERT_FALSE(tops.isEmpty());
    EXPECT_EQ(tops.first(), 0);
    EXPECT_EQ(tops.at(1), app::Px(150));
    EXPECT_EQ(tops.last(), app::Px(lastTop));
    // Counting the step at 0, a last position of 6600 makes 45 readings, the last one taken on the
    // tick that closes the strip.
    EXPECT_EQ(tops.size(), lastTop / 150 + 1);
    // No event loop runs in this test, so the pending deletion has to be delivered by hand before
    // the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(strip) << "the strip unloads itself";
    QPointer<frmAlert> next = frmAlert::ShowAlert(&player);
    EXPECT_EQ(next->AlertTop, 0) << "the next alert starts from the top";
    next->close();
}

// Steps through the tips with Image2 for forward and btnBack for backward. TipIndex counts from 0
// and the label from 1, so index 18 shows as "19 / 19".
TEST(ToolTips, NineteenTipsWithoutWrappingAndIllustrationsOnlyWhereTheyBelong)
{
    ASSERT_EQ(frmToolTips::TipTexts().size(), 19);
    frmToolTips window;
    EXPECT_EQ(window.lblPos->text(), QStringLiteral("1 / 19"));
    EXPECT_TRUE(window.lblTips->text().startsWith(QStringLiteral("Songs saved as Play Lists will load instantly.")));
    // Going back from the first tip must stay there and not wrap round to the last.
    ClickButton(&window, "btnBack");
    EXPECT_EQ(window.TipIndex, 0);
    // These are indices counted from 0, so the pictures belong to the tips labelled 2, 9, 13 and
    // 17.
    const QList<int> illustrated = {1, 8, 12, 16};
    for (int tip = 1; tip < 19; ++tip) {
        ClickButton(&window, "Image2");
        SCOPED_TRACE(tip);
        EXPECT_EQ(window.lblPos->text(), QStringLiteral("%1 / 19").arg(tip + 1));
        EXPECT_EQ(!window.imgCur->pixmap().isNull(), illustrated.contains(tip));
        // The picture is centred anew for each tip, as its width can change. Whole-number halves
        // are used on both sides, so the comparison is exact.
        EXPECT_EQ(window.imgCur->x(), window.width() / 2 - window.imgCur->width() / 2);
    }
    EXPECT_TRUE(window.lblTips->text().startsWith(QStringLiteral("Manual beat matching")));
    ClickButton(&window, "Image2");
    EXPECT_EQ(window.lblPos->text(), QStringLiteral("19 / 19"));
    ClickButton(&window, "btnDone");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The position is not remembered between windows: a new one starts at the first tip although
    // the last one was left at the end.
    frmToolTips again;
    EXPECT_EQ(again.lblPos->text(), QStringLiteral("1 / 19"));
}

TEST(SmallWindows, UpdateNoticeShowsTheLatestVersionAndTheHintClosesOnOK)
{
    LatestVersion = QStringLiteral("5.1.6.5.3");
    frmUpdate notice;
    EXPECT_EQ(notice.lblUpdateVersion->text(), QStringLiteral("5.1.6.5.3"));
    // reject is what Escape leads to. The notice ignores it, so the user has to close it with its
    // button.
    notice.reject();
    EXPECT_EQ(notice.result(), 0) << "no close box";
    ClickButton(&notice, "cmdOK");
    EXPECT_EQ(notice.result(), QDialog::Accepted);

    frmAddSong hint;
    // The name has to match the button's object name letter for letter, so it keeps this spelling.
    ClickButton(&hint, "omgOK");
    EXPECT_EQ(hint.result(), QDialog::Accepted);
}
