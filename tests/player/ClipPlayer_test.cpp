/*
 * Tests the clip player, the auto clip list with its editing window, and the volume drop of the
 * decks under a clip. One fixture records the window's engine calls as text, which lets tests
 * compare exact calls, arguments and order. The other leaves the real engine in place, renders
 * sound in steps and compares levels, so that time moves on with what is rendered. Both set the
 * global deck flags and volumes first, because the window's code works from those globals.
 */
#include "player/window/frmPlayerMain.h"

#include "BoxAnswerer.h"
#include "common/Fixtures.h"
#include "platform/engine/EngineTestSupport.h"
#include "player/PlayerTestSupport.h"
#include "player/clips/ClipButtons.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmAutoCLip.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace player;
using namespace playertest;

namespace {

// Closes the standard message boxes that open while it lives and records "title: text" of each.
class StandardBoxCloser : public QObject {
public:
    StandardBoxCloser()
    {
        // A modal message box runs its own event loop, in which this timer still fires, so the box
        // can be closed while the code under test waits inside it.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->windowTitle() + QStringLiteral(": ") + box->text();
            // Accepting hides the box, so the visibility check above keeps the next tick from
            // recording it a second time.
            box->accept();
        });
        m_poll.start(5);
    }
    QStringList texts;

private:
    QTimer m_poll;
};

// An empty file in the program folder; the clip player's tests only need it to exist.
QString clipFile(const char* name)
{
    const QString path = programFile(name);
    EXPECT_TRUE(fixtures::WriteFile(path, "x"));
    return path;
}

class ClipPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        wipeProgramFolder();
        DeckAPlaying = DeckBPlaying = 0;
        AutoClip = 0;
        ClipVolume = 30;
        AutoFadeVolume = 50;
        LastClipFolder.clear();
        calls = recordEngineCalls(window);
    }
    // Runs even when an assertion has ended the test early, so a deck marked as playing does not
    // leak into the next test.
    void TearDown() override { DeckAPlaying = DeckBPlaying = 0; }

    // Takes the knob and moves it so that its left edge would be at `v` pixels.
    void dragClipKnob(frmPlayerMain::ClipKnob knob, SkinImage* image, int v)
    {
        // The press is at 0 and the move is given relative to the knob, in units of 15 to a pixel.
        // For a knob at 30 and a target of 75 that is (75 - 30) * 15 = 675; the knob's own limit
        // then decides where it stops.
        window.ClipKnob_MouseDown(knob, 1, 0, 0, 0);
        window.ClipKnob_MouseMove(knob, 1, 0, (v - image->x()) * 15, 0);
    }

    frmPlayerMain window;
    RecordingCalls* calls = nullptr;
};

} // namespace

TEST_F(ClipPlayer, KnobsSendVolumeSpeedAndPitchWithinTheirRanges)
{
    // Volume turns 0 to 60 pixels into 0 to 100 percent, so 1 pixel is 1.67, sent as 2. Speed and
    // pitch run over 100 pixels with 0 in the middle: one pixel gives (1 - 50) * 20 / 50 = -19.6,
    // sent as -20. Pitch at the far left sends 0 and not -20. The targets outside the track check
    // the limits at both ends.
    const struct {
        frmPlayerMain::ClipKnob knob;
        SkinImage* image;
        int v, left;
        const char* call;
    } table[] = {
        {frmPlayerMain::ClipKnobVolume, window.btnVolumeClip, -3, 0, "SetVolume(3,0)"},
        {frmPlayerMain::ClipKnobVolume, window.btnVolumeClip, 1, 1, "SetVolume(3,2)"},
        {frmPlayerMain::ClipKnobVolume, window.btnVolumeClip, 30, 30, "SetVolume(3,50)"},
        {frmPlayerMain::ClipKnobVolume, window.btnVolumeClip, 75, 60, "SetVolume(3,100)"},
        {frmPlayerMain::ClipKnobSpeed, window.btnSpeedClip, 0, 0, "SetTempo(3,-20)"},
        {frmPlayerMain::ClipKnobSpeed, window.btnSpeedClip, 50, 50, "SetTempo(3,0)"},
        {frmPlayerMain::ClipKnobSpeed, window.btnSpeedClip, 130, 100, "SetTempo(3,20)"},
        {frmPlayerMain::ClipKnobPitch, window.btnPitchClip, 0, 0, "SetPitch(3,0)"},
        {frmPlayerMain::ClipKnobPitch, window.btnPitchClip, 1, 1, "SetPitch(3,-20)"},
        {frmPlayerMain::ClipKnobPitch, window.btnPitchClip, 50, 50, "SetPitch(3,0)"},
        {frmPlayerMain::ClipKnobPitch, window.btnPitchClip, 100, 100, "SetPitch(3,20)"},
    };
    EXPECT_EQ(window.btnSpeedClip->x(), 50);
    EXPECT_EQ(window.btnPitchClip->x(), 50);
    for (const auto& row : table) {
        calls->calls.clear();
        // Each row starts where the one before left the knob, which works because the helper
        // measures from the current position.
        dragClipKnob(row.knob, row.image, row.v);
        EXPECT_EQ(row.image->Picture(), 65);
        EXPECT_EQ(row.image->x(), row.left) << row.call;
        EXPECT_EQ(calls->calls, QStringList{QLatin1String(row.call)});
        window.ClipKnob_MouseUp(row.knob, 1, 0, 0, 0);
        EXPECT_EQ(row.image->Picture(), 66);
    }
    // The global keeps the knob's position in pixels, not the percentage sent to the engine: the
    // last volume row stopped at 60, which was sent as 100.
    EXPECT_EQ(ClipVolume, 60);
    calls->calls.clear();
    window.ClipKnob_MouseMove(frmPlayerMain::ClipKnobPitch, 1, 0, 300, 0);
    EXPECT_TRUE(calls->calls.isEmpty()) << "a move without a press does nothing";
}

TEST_F(ClipPlayer, AutoClipsPlayInTurnAndTheWindowsDoneRestartsTheCycle)
{
    window.PlayClip();
    EXPECT_TRUE(calls->calls.isEmpty()) << "an empty list plays nothing";

    const QStringList clips = {clipFile("One.mp3"), clipFile("Two.mp3"), clipFile("Three.mp3")};
    window.lstAutoClip->addItems(clips);
    QStringList names;
    // Four plays over three clips show the turn wrapping from the last back to the first.
    for (int i = 0; i < 4; ++i) {
        window.PlayClip();
        names << window.lblClip->text();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                                  QStringLiteral("One")}));
    // Loading comes first, then Stop, then Play, all on player 3.
    EXPECT_EQ(calls->calls.mid(0, 3), (QStringList{QStringLiteral("LoadSound(3,%1)").arg(clips[0]),
                                                   QStringLiteral("Stop(3)"), QStringLiteral("Play(3)")}));
    EXPECT_TRUE(calls->only(QStringLiteral("SetVolume")).isEmpty()) << "auto clips do not lower the decks";
    EXPECT_EQ(window.btnClipPlay->Picture(), 24);

    frmAutoCLip editor(&window);
    editor.chkAutoClip->setChecked(true);
    editor.cmdDone_Click();
    EXPECT_EQ(AutoClip, 1);
    EXPECT_EQ(window.btnRound[2]->Picture(), 17);
    window.PlayClip();
    // The last clip played was One, so the next in turn would have been Two. Getting One again
    // shows that Done put the turn back to the start.
    EXPECT_EQ(window.lblClip->text(), QStringLiteral("One"));

    // A clip whose file has gone starts nothing; the turn passes on.
    QFile::remove(clips[1]);
    calls->calls.clear();
    window.PlayClip();
    // The load is still tried, but neither Stop nor Play follows it and the label is left empty.
    // The turn has moved on all the same, so the next call plays Three.
    EXPECT_EQ(calls->calls, QStringList{QStringLiteral("LoadSound(3,%1)").arg(clips[1])});
    EXPECT_EQ(window.lblClip->text(), QString());
    window.PlayClip();
    EXPECT_EQ(window.lblClip->text(), QStringLiteral("Three"));
}

TEST_F(ClipPlayer, DefaultAutoClipsAreThoseOfTheTwelveThatExist)
{
    for (const char* name : {"whoosh1.mp3", "Goal.mp3", "Swoosh2.mp3", "cheer.mp3", "Other.mp3"})
        clipFile(name);
    window.InitClips();
    QStringList listed;
    for (int i = 0; i < window.lstAutoClip->count(); ++i)
        listed << window.lstAutoClip->item(i)->text();
    // The files were created in another order, so the list follows the program's own order of
    // default clips. The two names that are not among the defaults are left out although their
    // files exist.
    EXPECT_EQ(listed, (QStringList{programFile("Goal.mp3"), programFile("Swoosh2.mp3"), programFile("whoosh1.mp3")}));
}

TEST_F(ClipPlayer, PlayButtonLowersThePlayingDecksAndToggles)
{
    BoxAnswerer answers({});
    window.btnClipPlay_Click();
    EXPECT_EQ(answers.captions, QStringList{QStringLiteral("Play Clip")});
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("No clip selected")});
    EXPECT_TRUE(calls->calls.isEmpty());

    window.CurrentClipPath = QStringLiteral("/fx/Boom.mp3");
    window.lblClip->setText(QStringLiteral("Boom"));
    DeckAPlaying = -1;
    QTest::mouseClick(window.btnClipPlay, Qt::LeftButton);
    // The playing deck goes down from 50 to 20 before the clip is loaded, so the clip never starts
    // over a loud deck. The clip's 50 is its knob at 30 of 60 pixels.
    EXPECT_EQ(calls->calls, (QStringList{QStringLiteral("SetVolume(0,20)"), QStringLiteral("SetVolume(3,50)"),
                                         QStringLiteral("LoadSound(3,/fx/Boom.mp3)"), QStringLiteral("Play(3)")}));
    EXPECT_EQ(window.btnVolume[0]->x(), 20);
    EXPECT_EQ(window.btnClipPlay->Picture(), 24);

    calls->status = Amp3dj::StatusPlaying;
    calls->calls.clear();
    window.btnClipPlay_Click();
    // The volumes are sent before the player looks at whether a clip is running, so a click that
    // only stops the clip sends them too.
    EXPECT_EQ(calls->calls, (QStringList{QStringLiteral("SetVolume(0,20)"), QStringLiteral("SetVolume(3,50)"),
                                         QStringLiteral("Stop(3)")}));
    EXPECT_EQ(window.btnClipPlay->Picture(), 21);
}

TEST_F(ClipPlayer, AutoClipWindowEditsACopyOfTheList)
{
    const QString kept = clipFile("Kept.mp3");
    // The same path twice and one path without a file: the editor must keep duplicates and still
    // hold a line for the missing clip, or its rows would no longer match the paths.
    window.lstAutoClip->addItems({kept, programFile("Gone.mp3"), kept});
    window.lstAutoClip->setCurrentRow(1);
    StandardBoxCloser boxes;
    {
        frmAutoCLip editor(&window);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Auto Clip"));
        EXPECT_FALSE(editor.chkAutoClip->isChecked());
        ASSERT_EQ(editor.lstClips->count(), 3);
        EXPECT_EQ(editor.lstClips->item(0)->text(), QStringLiteral("Kept.mp3"));
        EXPECT_EQ(editor.lstClips->item(1)->text(), QString()) << "a missing file shows an empty line";

        editor.lstClips->setCurrentRow(0);
        editor.cmdRemoveClip_Click();
        EXPECT_EQ(editor.lstClips->count(), 2);
        // The visible names and the full paths are two lists matched by row, so each removal has
        // to take the same row from both.
        EXPECT_EQ(editor.lstFullPath->count(), 2);
        EXPECT_EQ(editor.lstClips->currentRow(), -1);
        // Removing the first row left nothing selected, so this second call can only show the box
        // asking for a clip.
        editor.cmdRemoveClip_Click();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Clips: Select a clip")});
        editor.lstClips->setCurrentRow(1);
        editor.cmdRemoveClip_Click();
        EXPECT_EQ(editor.lstClips->currentRow(), 0) << "the entry before becomes selected";

        QStringList folders;
        const ClipFileDialog saved = OpenClipFile;
        OpenClipFile = [&](QWidget*, const QString& folder, const QString&) {
            folders << folder;
            return QStringLiteral("/fx/Boom.mp3");
        };
        editor.cmdAddClip_Click();
        OpenClipFile = saved;
        EXPECT_EQ(folders, QStringList{app::AppFolder()});
        // Of the three rows one is left, so the added clip lands in row 1. Only its file name is
        // shown there.
        EXPECT_EQ(editor.lstClips->item(1)->text(), QStringLiteral("Boom.mp3"));
        // Unlike the player's own select button, adding a clip here does not change the remembered
        // folder.
        EXPECT_EQ(LastClipFolder, QString());
        editor.cmdCancel_Click();
    }
    EXPECT_EQ(window.lstAutoClip->count(), 3) << "Cancel changes nothing";

    // A fresh editor is filled from the window's list again, so the edits cancelled above are not
    // in it.
    frmAutoCLip editor(&window);
    editor.cmdClearAll_Click();
    EXPECT_EQ(editor.lstFullPath->count(), 0);
    editor.cmdDone_Click();
    // Done copies the editor's list over the window's, even when it is empty.
    EXPECT_EQ(window.lstAutoClip->count(), 0);
    EXPECT_EQ(AutoClip, 0);
    EXPECT_EQ(window.btnRound[2]->Picture(), 18);
}

// ---- On the real engine, rendered offline ----

class ClipPlayerEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        wipeProgramFolder();
        DeckAPlaying = DeckBPlaying = 0;
        AutoFadeVolume = 50;
        ClipVolume = 30;
        engine = window.Amp3dj1;
        song = fixtures::TempPath(QStringLiteral("song.wav"));
        // Six seconds outlast everything the deck tests render, so a drop in level cannot come
        // from the song ending.
        ASSERT_TRUE(fixtures::WriteToneWav(song, 440, 6));
    }
    void TearDown() override { DeckAPlaying = DeckBPlaying = 0; }

    // The mix's level over the last 0.1 s of `seconds` rendered now.
    double levelAfter(double seconds)
    {
        const std::vector<float> out = enginetest::Render(*engine, seconds);
        // The samples are interleaved stereo, so half their number is the count of frames.
        const size_t frames = out.size() / 2;
        // Only the last tenth of a second is measured, which keeps the moment of a volume change
        // out of the result.
        const size_t tail = Amp3dj::SampleRate / 10;
        return enginetest::Rms(out, frames - tail, tail);
    }

    void playDeckA()
    {
        ASSERT_EQ(engine->LoadSound(0, song), Amp3dj::Ok);
        engine->SetVolume(0, AutoFadeVolume);
        engine->Play(0);
        // The engine is driven directly here, past the window's deck buttons, so the flag that the
        // clip code goes by has to be set by hand.
        DeckAPlaying = -1;
    }

    frmPlayerMain window;
    Amp3dj* engine = nullptr;
    QString song;
};

TEST_F(ClipPlayerEngine, AClipOverAPlayingDeckLowersItAndGivesItsVolumeBackWhenTheClipEnds)
{
    const QString clip = fixtures::TempPath(QStringLiteral("clip.wav"));
    // The clip is silent, so what is measured in the mix is the deck alone.
    ASSERT_TRUE(fixtures::WriteSilenceWav(clip, 0.4));
    playDeckA();
    const double full = levelAfter(0.3);
    // The checks below divide by this level, so it must be clearly above silence for the ratios to
    // mean anything.
    ASSERT_GT(full, 0.05);

    window.CurrentClipPath = clip;
    window.lblClip->setText(QStringLiteral("clip"));
    window.btnClipPlay_Click();
    // Halfway through the clip the deck has gone from 50 to 20, so its level should be 20 / 50 =
    // 0.4 of what it was.
    EXPECT_NEAR(levelAfter(0.2) / full, 20.0 / 50.0, 0.02);
    EXPECT_EQ(window.btnVolume[0]->x(), 20);

    // With the 0.2 s above this makes 0.6 s, past the clip's 0.4 s, so the end of the clip has
    // been handled before the next measurement.
    levelAfter(0.4); // the clip ends
    EXPECT_NEAR(levelAfter(0.2) / full, 1.0, 0.02);
    EXPECT_EQ(window.btnVolume[0]->x(), 50);
    EXPECT_EQ(window.btnClipPlay->Picture(), 21);
}

TEST_F(ClipPlayerEngine, StoppingAClipButtonSoundWithThePlayButtonRestoresTheDecks)
{
    const QString clip = fixtures::TempPath(QStringLiteral("long.wav"));
    // Three seconds leave the clip running when the play button is pressed, so it is the button
    // that ends it and not its length.
    ASSERT_TRUE(fixtures::WriteSilenceWav(clip, 3));
    ClipFiles[0] = clip;
    ClipBankOffset = 0;
    playDeckA();
    const double full = levelAfter(0.3);

    // With the bank offset at 0, button 11 is slot 0, which was filled above.
    QTest::mouseClick(window.ManualBeat[11], Qt::LeftButton);
    EXPECT_EQ(engine->PlayerStatus(3), Amp3dj::StatusPlaying);
    EXPECT_NEAR(levelAfter(0.2) / full, 1.0, 0.02) << "a clip button does not lower the decks";

    window.lblClip->setText(QStringLiteral("clip"));
    window.btnClipPlay_Click(); // lowers the decks, then stops the clip
    EXPECT_NE(engine->PlayerStatus(3), Amp3dj::StatusPlaying);
    // The result is not used; this only moves the sound on past the stop, so that the next line
    // measures the restored deck.
    levelAfter(0.1);
    EXPECT_NEAR(levelAfter(0.2) / full, 1.0, 0.02);
    EXPECT_EQ(window.ManualBeat[11]->Picture(), 129);
    EXPECT_EQ(window.ClipPlaying, 0);
}

TEST_F(ClipPlayerEngine, TheEqualizerShapesBothDecks)
{
    // Rock lifts 8 kHz by 4 steps, and its neighbours lift it further.
    const QString high = fixtures::TempPath(QStringLiteral("high.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(high, 8000, 4));
    EQFrequencies = {80, 95, 110, 125, 187, 250, 375, 500, 750, 1000, 1500, 2000, 3000, 4000, 6000, 8000, 12000, 14000};
    EQBoost = 4;
    // Image11_Click switches the equalizer over, so it has to start as off for the first click to
    // mean on.
    EQOn = 0;
    window.InitEQ();
    window.mnuEQPreset_Click(0);
    for (int deck = 0; deck < 2; ++deck) {
        ASSERT_EQ(engine->LoadSound(deck, high), Amp3dj::Ok);
        engine->SetVolume(deck, 50);
        engine->Play(deck);
        // Measured again for each deck, so that each is compared with its own level without the
        // equalizer.
        const double flat = levelAfter(0.3);
        window.Image11_Click(); // on
        const double shaped = levelAfter(0.3);
        // A gain of 3.5 dB is about 1.5 times the level, well clear of the 2 percent allowed once
        // the equalizer is off again.
        EXPECT_GT(enginetest::Db(shaped / flat), 3.5) << "deck " << deck;
        window.Image11_Click(); // off
        EXPECT_NEAR(levelAfter(0.3) / flat, 1.0, 0.02) << "deck " << deck;
        // Deck 0 has to be silent before deck 1 is measured, or both tones would add up in the
        // mix.
        engine->Stop(deck);
        levelAfter(0.05);
    }
}
