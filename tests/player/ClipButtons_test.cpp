/*
 * Checks the forty-eight clip slots from their file on disk up to the buttons that play them. The
 * file tests work on the global slot table alone: they fill it with defaults, read or write a file
 * and compare slots. The window tests click buttons on a real player window whose engine calls are
 * recorded as text, so that the order and arguments of the calls can be compared. Slot table, bank
 * offset and deck flags are globals shared by the tests, so the fixture sets those it relies on
 * and some tests put others back by hand.
 */
#include "player/clips/ClipButtons.h"

#include "BoxAnswerer.h"
#include "common/Fixtures.h"
#include "player/PlayerTestSupport.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerSettingsFiles.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace player;
using namespace playertest;

namespace {

QString effect(int slot)
{
    return QStringLiteral("/prog/Effect%1.mp3").arg(slot);
}

// Slots as a first run leaves them: 18 effect sounds, then 30 empty slots.
void firstRunSlots()
{
    for (int slot = 0; slot < ClipSlotCount; ++slot)
        ClipFiles[slot] = slot < 18 ? effect(slot) : QString();
}

// The window is a member and so is built before SetUp runs. The globals are therefore set after
// its constructor, which cannot overwrite them.
class ClipButtonsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        wipeProgramFolder();
        firstRunSlots();
        ClipBankOffset = 0;
        ManualBeatWindow = 4000;
        SongPlaying = 0;
        calls = recordEngineCalls(window);
    }

    frmPlayerMain window;
    RecordingCalls* calls = nullptr;
};

} // namespace

TEST(ClipButtonsFile, MissingShortAndOddFilesAndThe48LinesWritten)
{
    const QString path = fixtures::TempPath(QStringLiteral("ClipButtons.clp"));
    QFile::remove(path);
    firstRunSlots();
    ReadClipButtons(path);
    EXPECT_EQ(ClipFiles[17], effect(17)) << "a missing file keeps the defaults";

    QByteArray ten;
    for (int line = 0; line < 10; ++line)
        ten += QStringLiteral("/mine/Clip%1.mp3\r\n").arg(line).toUtf8();
    // Ten lines replace slots 0 to 9 only. Slots 10 to 17 keep their effects and slot 18 stays
    // empty, so a short file is laid over the defaults and does not clear the rest.
    ASSERT_TRUE(fixtures::WriteFile(path, ten));
    ReadClipButtons(path);
    EXPECT_EQ(ClipFiles[9], QStringLiteral("/mine/Clip9.mp3"));
    EXPECT_EQ(ClipFiles[10], effect(10));
    EXPECT_EQ(ClipFiles[17], effect(17));
    EXPECT_EQ(ClipFiles[18], QString());

    // Commas and quotes belong to the path; an empty line empties its slot; lines past the 48th are ignored.
    const QString odd = QStringLiteral("/mine/Horn, \"loud\" \u00e9.mp3");
    ClipFiles[3] = odd;
    // The default of slot 4 is an effect, so finding it empty after the reset below proves that
    // the empty line was applied and not skipped.
    ClipFiles[4].clear();
    ClipFiles[47] = QStringLiteral("/mine/Last.mp3");
    ASSERT_TRUE(WriteClipButtons(path));
    const QByteArray written = fixtures::ReadFile(path);
    EXPECT_TRUE(written.endsWith("/mine/Last.mp3\r\n"));
    EXPECT_EQ(written.count("\r\n"), 48);
    // The defaults go back in first, so that the values checked afterwards can only have come from
    // the file.
    firstRunSlots();
    ASSERT_TRUE(fixtures::WriteFile(path, written + "/mine/Extra.mp3\r\n"));
    ReadClipButtons(path);
    EXPECT_EQ(ClipFiles[3], odd);
    EXPECT_EQ(ClipFiles[4], QString());
    EXPECT_EQ(ClipFiles[9], QStringLiteral("/mine/Clip9.mp3"));
    EXPECT_EQ(ClipFiles[47], QStringLiteral("/mine/Last.mp3"));
}

TEST(ClipButtonsFile, ToolTipNames)
{
    // The tip is the text between the last path separator, of either kind, and the last dot, with
    // a space on each side. "Air.horn.wav" therefore keeps its first dot, while an empty name or a
    // path without a folder counts as no clip.
    const struct {
        const char* slot;
        const char* tip;
    } table[] = {
        {"C:\\Clips\\Horn.mp3", " Horn "},
        {"/home/dj/Clips/Horn.mp3", " Horn "},
        {"/home/dj/Clips/Air.horn.wav", " Air.horn "},
        {"C:\\Clips\\.mp3", " No clip assigned "},
        {"Horn.mp3", " No clip assigned "},
        {"", " No clip assigned "},
    };
    for (const auto& row : table)
        EXPECT_EQ(ClipButtonTip(QString::fromUtf8(row.slot)), QLatin1String(row.tip)) << row.slot;
}

TEST_F(ClipButtonsWindow, BanksChooseTheSlotsAndTheTips)
{
    ClipFiles[26] = QStringLiteral("/clips/Horn.mp3");
    // Buttons 19 to 26 choose banks 1 to 8, and each bank covers six slots. Button 23 is bank 5,
    // so the offset becomes (5 - 1) * 6 = 24.
    QTest::mouseClick(window.ManualBeat[23], Qt::LeftButton);
    EXPECT_EQ(ClipBankOffset, 24);
    for (int b = 1; b <= 8; ++b)
        EXPECT_EQ(window.ManualBeat[18 + b]->Picture(), b == 5 ? 135 : 138 + b) << b;
    // Buttons 11 to 16 stand for the six slots of the bank, so button 13 is slot 24 + 2 = 26, the
    // one filled above.
    EXPECT_EQ(window.ManualBeat[13]->toolTip(), QStringLiteral(" Horn "));
    EXPECT_EQ(window.ManualBeat[11]->toolTip(), QStringLiteral(" No clip assigned "));

    QTest::mouseClick(window.ManualBeat[13], Qt::LeftButton);
    EXPECT_EQ(calls->calls, (QStringList{QStringLiteral("LoadSound(3,/clips/Horn.mp3)"), QStringLiteral("Play(3)")}));
    EXPECT_EQ(window.ManualBeat[13]->Picture(), 130);
    EXPECT_EQ(window.btnClipPlay->Picture(), 24);
    EXPECT_EQ(window.ClipPlaying, -1);

    // The end of a clip-button sound leaves the decks alone and resets the pictures.
    calls->calls.clear();
    // With deck A marked as playing, giving its volume back would show up as a recorded call. The
    // empty list proves that none is sent.
    DeckAPlaying = -1;
    window.ClipSoundEnded();
    EXPECT_TRUE(calls->calls.isEmpty());
    EXPECT_EQ(window.ManualBeat[13]->Picture(), 129);
    EXPECT_EQ(window.btnClipPlay->Picture(), 21);
    EXPECT_EQ(window.ClipPlaying, 0);
    // SetUp does not reset this flag, so leaving it set would reach the tests that run later.
    DeckAPlaying = 0;
}

TEST_F(ClipButtonsWindow, SlotsThatDoNotLoadTellTheUser)
{
    // It must exist before the clicks, since a modal box blocks the click that opens it until the
    // timer presses a button. With no answers listed it presses OK.
    BoxAnswerer answers({});
    QTest::mouseClick(window.ManualBeat[23], Qt::LeftButton); // bank 5: no clips
    QTest::mouseClick(window.ManualBeat[12], Qt::LeftButton);
    EXPECT_TRUE(calls->calls.isEmpty()) << "an empty slot never reaches the engine";
    calls->loadResult = Amp3dj::ErrLoad;
    QTest::mouseClick(window.ManualBeat[19], Qt::LeftButton); // bank 1
    QTest::mouseClick(window.ManualBeat[14], Qt::LeftButton);
    // Button 14 in bank 1 is slot 0 + 3 = 3. The load is tried, but after its failure no Play
    // follows.
    EXPECT_EQ(calls->calls, QStringList{QStringLiteral("LoadSound(3,%1)").arg(effect(3))});
    EXPECT_EQ(answers.captions, (QStringList{QStringLiteral("Clip"), QStringLiteral("Clip")}));
    EXPECT_EQ(answers.texts.value(0), QStringLiteral("No clip assigned, right click to assign button to current clip"));
    EXPECT_EQ(window.ManualBeat[14]->Picture(), 129);
    EXPECT_EQ(window.ClipPlaying, 0);
}

TEST_F(ClipButtonsWindow, RightClickAssignsTheCurrentClipAfterAQuestion)
{
    BoxAnswerer answers({QStringLiteral("btnCancel"), QStringLiteral("imgOK"), QStringLiteral("imgOK")});
    window.CurrentClipPath = QStringLiteral("/fx/Boom.mp3");
    // A marker text: if it is still there after Cancel, the tips were not rewritten.
    window.ManualBeat[12]->setToolTip(QStringLiteral("untouched"));
    QTest::mouseClick(window.ManualBeat[12], Qt::RightButton);
    EXPECT_EQ(ClipFiles[1], effect(1));
    EXPECT_EQ(window.ManualBeat[12]->toolTip(), QStringLiteral("untouched"));

    QTest::mouseClick(window.ManualBeat[12], Qt::RightButton);
    EXPECT_EQ(ClipFiles[1], QStringLiteral("/fx/Boom.mp3"));
    EXPECT_EQ(window.ManualBeat[12]->toolTip(), QStringLiteral(" Boom "));

    window.CurrentClipPath.clear();
    window.ManualBeat[13]->setToolTip(QStringLiteral("untouched"));
    QTest::mouseClick(window.ManualBeat[13], Qt::RightButton);
    EXPECT_EQ(ClipFiles[2], effect(2)) << "an empty current clip changes no slot";
    EXPECT_EQ(window.ManualBeat[13]->toolTip(), QStringLiteral(" Effect2 ")) << "but the tips are rewritten";
    EXPECT_EQ(answers.texts.value(0), QStringLiteral("Change clip to current selection?"));
    EXPECT_TRUE(calls->calls.isEmpty());
}

TEST_F(ClipButtonsWindow, ManualBeatPanelThresholdAndNudges)
{
    window.ManualBeat_Click(6);
    EXPECT_FALSE(window.PanelManualBeat->isHidden());
    // Button 9 adds 500 to the window and button 10 takes 500 off, with 500 as the lowest value.
    // The text shows thousands, so 4500 reads "4.5".
    QTest::mouseClick(window.ManualBeat[9], Qt::LeftButton);
    EXPECT_EQ(ManualBeatWindow, 4500);
    EXPECT_EQ(window.Thetxt[7]->text(), QStringLiteral("4.5"));
    ManualBeatWindow = 1000;
    window.ManualBeat_Click(10);
    EXPECT_EQ(ManualBeatWindow, 500);
    EXPECT_EQ(window.Thetxt[7]->text(), QStringLiteral("0.5"));
    window.ManualBeat_Click(10);
    EXPECT_EQ(ManualBeatWindow, 500);

    window.ManualBeat_Click(7);
    EXPECT_TRUE(calls->calls.isEmpty()) << "no nudge while nothing plays";
    SongPlaying = 1;
    window.btnSliderPos[1]->move(235, window.btnSliderPos[1]->y()); // 50 %
    window.ManualBeat_Click(7);
    // The position unit is changed just for the seek and put back to 0 afterwards, so the order of
    // these three calls matters.
    EXPECT_EQ(calls->calls, (QStringList{QStringLiteral("PositionUnit=4"), QStringLiteral("Seek(1,50)"),
                                         QStringLiteral("PositionUnit=0")}));
    EXPECT_EQ(window.SeekRestart, -1);
    window.ManualBeat_Click(5);
    EXPECT_TRUE(window.PanelManualBeat->isHidden());
    SongPlaying = 0;
}

TEST_F(ClipButtonsWindow, ClipListQuickLoadAndF8)
{
    for (const char* name : {"Alpha.mp3", "Beta.mp3", "Gamma.mp3", "notes.txt"})
        ASSERT_TRUE(fixtures::WriteFile(programFile(name), "x"));
    // Set before the list is filled, because filling selects this entry: index 1 of Alpha, Beta,
    // Gamma is Beta. The text file is left out of the count.
    ClipListIndex = 1;
    window.FillClipList();
    EXPECT_EQ(window.cboClipList->count(), 3);
    EXPECT_EQ(window.CurrentClipPath, programFile("Beta.mp3"));
    EXPECT_EQ(window.lblClip->text(), QStringLiteral("Beta"));

    window.cboClipList->setCurrentIndex(2);
    // Qt sends this signal only when a user picks an entry, not when code sets the index, so the
    // test sends it itself.
    emit window.cboClipList->activated(2);
    EXPECT_EQ(ClipListIndex, 2);
    EXPECT_EQ(window.CurrentClipPath, programFile("Gamma.mp3"));

    QTest::keyRelease(window.cboClipList, Qt::Key_F7);
    QTest::keyRelease(window.cboClipList, Qt::Key_Return);
    EXPECT_TRUE(calls->calls.isEmpty());
    QTest::keyRelease(window.cboClipList, Qt::Key_F8);
    EXPECT_EQ(calls->only(QStringLiteral("LoadSound")),
              QStringList{QStringLiteral("LoadSound(3,%1)").arg(programFile("Gamma.mp3"))});
    // The same key is a toggle: once the engine reports that the clip is playing, F8 stops it and
    // does not load it again.
    calls->status = Amp3dj::StatusPlaying;
    calls->calls.clear();
    QTest::keyRelease(window.cboClipList, Qt::Key_F8);
    EXPECT_EQ(calls->calls, QStringList{QStringLiteral("Stop(3)")});

    QStringList folders;
    QString answer = QStringLiteral("/x/Fx/Boom.mp3");
    const ClipFileDialog saved = OpenClipFile;
    // This stands in for the file dialog and notes the folder it is asked to start in. It refers
    // to local variables, so the saved function must be put back before the test ends.
    OpenClipFile = [&](QWidget*, const QString& folder, const QString&) {
        folders << folder;
        return answer;
    };
    LastClipFolder.clear();
    QTest::mouseClick(window.btnSelectClip, Qt::LeftButton);
    EXPECT_EQ(window.CurrentClipPath, answer);
    EXPECT_EQ(window.lblClip->text(), QStringLiteral("Boom"));
    EXPECT_EQ(ClipListIndex, 2);
    answer.clear(); // Cancel
    window.btnSelectClip_Click();
    EXPECT_EQ(window.CurrentClipPath, QStringLiteral("/x/Fx/Boom.mp3"));
    // The first dialog starts in the program's folder because no last folder is known. The second
    // starts where the first file was picked.
    EXPECT_EQ(folders, (QStringList{app::AppFolder(), QStringLiteral("/x/Fx/")}));
    OpenClipFile = saved;
    LastClipFolder.clear();
}
