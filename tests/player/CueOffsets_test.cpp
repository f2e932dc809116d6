// Cue offsets: the table's rules, memorising a deck's position, the offset LEDs, offset play and the
// volume switches of the deck panel, on the real engine.
#include "DeckTestSupport.h"

#include "player/deck/CueOffsetTable.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"

#include <QFile>
#include <QTimer>

using namespace player;

namespace {

// The fixture gives two 8 s songs in the first play list, "First" in row 1 and "Second" in row 2,
// and fixed values for the global fade settings. A deck is used in two steps: name() puts a row's
// song on it, then offsetPlay() presses and releases its button.
class CueOffsetPlay : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        AutoFadeVolume = 50;
        FadeButtonTime = 1000;
        // Differs from the cue offset of 2 used below, so the position reached tells which of the
        // two decided the start.
        FadeButtonStartOffset = 4;
        LinkedVolume = 0;
        first = addSong(QStringLiteral("First"), 8, 440);
        addSong(QStringLiteral("Second"), 8, 660);
    }

    // NameOnDeck takes the song from the selected row, so the selection has to come first.
    void name(int deck, int row)
    {
        selectRow(row);
        window->NameOnDeck(deck);
    }

    // Sends the press and the release together, as a full click does. Each deck has its own pair
    // of handlers; the tests that need to look between the two events call them directly.
    void offsetPlay(int deck)
    {
        if (deck == 0) {
            window->BtnOffsetPlay_MouseDown(1, 0, 0, 0);
            window->BtnOffsetPlay_MouseUp(1, 0, 0, 0);
        } else {
            window->BtnOffsetPlay2_MouseDown(1, 0, 0, 0);
            window->BtnOffsetPlay2_MouseUp(1, 0, 0, 0);
        }
    }

    // Deck A's LED is button 21 and deck B's is 22; picture 116 is lit and 115 is dark.
    int led(int deck) const { return window->btnHideLyrics[21 + deck]->Picture(); }
    // The engine reports minutes and seconds separately, so 1 minute and 35 seconds becomes 95.
    int seconds(int deck) const { return engine->PositionMinutes(deck) * 60 + engine->PositionSeconds(deck); }

    QString first;
};

} // namespace

TEST(CueOffsetTable, FirstEqualTitleDecidesAndTitlesCompareExactly)
{
    CueOffsets.clear();
    MemoriseCueOffset(QStringLiteral("Song"), 30);
    MemoriseCueOffset(QStringLiteral("song"), 40);
    MemoriseCueOffset(QStringLiteral("Song "), 50);
    MemoriseCueOffset(QStringLiteral("Song"), 35); // replaces, adds nothing
    // Four calls leave three rows: a different case or a trailing space makes a new title, while
    // the repeated "Song" overwrites its row.
    ASSERT_EQ(CueOffsets.size(), 3u);
    EXPECT_EQ(CueOffsets[0].Offset, QStringLiteral("35"));
    EXPECT_EQ(CueOffsetOf(QStringLiteral("Song")), 35);
    EXPECT_EQ(CueOffsetOf(QStringLiteral("song")), 40);
    EXPECT_EQ(CueOffsetOf(QStringLiteral("Song ")), 50);
    EXPECT_EQ(CueOffsetOf(QStringLiteral("SONG")), 0);

    // A file may hold the same title twice: the first row decides, even when it holds 0 or no number.
    for (const char* firstOffset : {"0", "x", "-5"}) {
        SCOPED_TRACE(firstOffset);
        // The second row holds a usable 90, so a lookup that passed over a bad first row would
        // return 90 instead of 0.
        CueOffsets = {{QStringLiteral("Twice"), QLatin1String(firstOffset)}, {QStringLiteral("Twice"), "90"}};
        EXPECT_EQ(CueOffsetOf(QStringLiteral("Twice")), 0);
        EXPECT_TRUE(ShowsCueOffset(QStringLiteral("Twice"))); // the LED looks at every row
        MemoriseCueOffset(QStringLiteral("Twice"), 12);
        EXPECT_EQ(CueOffsetOf(QStringLiteral("Twice")), 12);
        // Memorising changes the first matching row and leaves the duplicate as it was.
        EXPECT_EQ(CueOffsets[1].Offset, QStringLiteral("90"));
    }
    CueOffsets.clear();
}

TEST_F(CueOffsetPlay, MemoriseStoresTheDecksPositionAndLightsItsLed)
{
    name(0, 1);
    engine->LoadSong(0, first);
    // Makes the 6 passed to Seek below mean six seconds.
    engine->PositionUnit = Amp3dj::UnitSeconds;

    // A position of 0 is stored as a row of its own, yet the LED stays dark because 0 is no offset
    // to show.
    window->btnHideLyrics_Click(21); // at 0:00
    ASSERT_EQ(CueOffsets.size(), 1u);
    EXPECT_EQ(CueOffsets[0].Title, QStringLiteral("First"));
    EXPECT_EQ(CueOffsets[0].Offset, QStringLiteral("0"));
    EXPECT_EQ(led(0), 115);
    window->IsOffset(QStringLiteral("First"), 0);
    EXPECT_EQ(led(0), 115);

    engine->Seek(0, 6);
    window->btnHideLyrics_Click(21);
    ASSERT_EQ(CueOffsets.size(), 1u);
    EXPECT_EQ(CueOffsets[0].Offset, QStringLiteral("6"));
    EXPECT_EQ(led(0), 116);

    // Deck B's LED answers for any player but 0; an empty title only darkens it.
    window->IsOffset(QStringLiteral("First"), 7);
    EXPECT_EQ(led(1), 116);
    window->IsOffset(QString(), 1);
    EXPECT_EQ(led(1), 115);

    // Nothing named on deck B: nothing stored.
    window->btnHideLyrics_Click(22);
    EXPECT_EQ(CueOffsets.size(), 1u);
}

TEST_F(CueOffsetPlay, OffsetPlayStartsSilentlyAtTheCueOffsetAndFadesIn)
{
    CueOffsets = {{QStringLiteral("First"), QStringLiteral("2")}};
    name(0, 1);
    // Starts at 0 so that the 124.5 seen later can have come just from the tempo of the row being
    // played.
    window->PlayingBPM = 0;
    setTempo(1, QStringLiteral("124.5"));
    // A volume above zero on the idle deck makes its silencing visible below.
    engine->SetVolume(1, 70);
    offsetPlay(0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    EXPECT_EQ(engine->GetVolume(0), 0);
    EXPECT_EQ(window->IncomingDeck, 1);
    EXPECT_FLOAT_EQ(window->PlayingBPM, 124.5f);
    EXPECT_TRUE(window->tmrFadeIn[0]->isActive());
    EXPECT_TRUE(window->btnFadeNext->isHidden());
    EXPECT_EQ(window->BtnOffsetPlay->Picture(), 86);
    EXPECT_EQ(window->BtnOffsetPlay->toolTip(), QStringLiteral(" Fade Stop "));
    EXPECT_EQ(window->btnPlay->Picture(), 3);
    EXPECT_EQ(window->btnPlay->toolTip(), QStringLiteral(" Stop Sound "));
    // Deck B plays nothing: it is silenced so that deck A comes in alone.
    EXPECT_EQ(engine->GetVolume(1), 0);
    EXPECT_EQ(window->btnVolume[1]->x(), 0);
    // The engine moves on when output is rendered; a tenth of a second is enough to start the deck
    // and still be within second 2.
    render(0.1);
    EXPECT_EQ(seconds(0), 2);

    // Pressing again while the ramp runs does nothing.
    offsetPlay(0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    EXPECT_FALSE(window->tmrFadeOut[0]->isActive());

    // With deck A playing, deck B's offset play leaves deck A's volume alone; deck B has no cue offset.
    window->tmrFadeIn[0]->stop();
    DeckAPlaying = -1;
    engine->SetVolume(0, 60);
    name(1, 2);
    offsetPlay(1);
    EXPECT_EQ(engine->GetVolume(0), 60);
    EXPECT_EQ(engine->GetVolume(1), 0);
    EXPECT_TRUE(window->tmrFadeIn[1]->isActive());
    EXPECT_EQ(window->IncomingDeck, 0);
    render(0.1);
    EXPECT_EQ(seconds(1), 4); // FadeButtonStartOffset
}

TEST_F(CueOffsetPlay, TheManualBeatPanelLeavesAnOffsetStartSilent)
{
    // The visible panel is what this test changes: deck A starts at volume 0 as before, but no
    // fade-in ramp follows. Deck B is playing meanwhile.
    window->PanelManualBeat->show();
    playRow(1, 2);
    DeckBPlaying = -1;
    name(0, 1);
    offsetPlay(0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    EXPECT_EQ(engine->GetVolume(0), 0);
    EXPECT_FALSE(window->tmrFadeIn[0]->isActive());
}

TEST_F(CueOffsetPlay, OffsetPlayOfAPlayingDeckFadesItOutAndOfAPausedDeckDoesNothing)
{
    playRow(0, 1);
    // A paused deck is neither started again nor faded out, so its state must be the same after
    // the click.
    engine->Pause(0);
    offsetPlay(0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPaused);
    EXPECT_FALSE(window->tmrFadeOut[0]->isActive());
    EXPECT_NE(window->BtnOffsetPlay->Picture(), 6);

    engine->Resume(0);
    // A picture set by hand acts as a marker: if the press drew anything, 87 would be gone. The
    // release then starts the fade and changes it to 88.
    window->BtnOffsetPlay->setPicture(87);
    window->BtnOffsetPlay_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(window->BtnOffsetPlay->Picture(), 87); // a press on a playing deck shows nothing
    window->BtnOffsetPlay_MouseUp(1, 0, 0, 0);
    EXPECT_TRUE(window->tmrFadeOut[0]->isActive());
    EXPECT_EQ(window->BtnOffsetPlay->Picture(), 88);
    EXPECT_TRUE(window->btnFadeNext->isHidden());
    // Calls the timer's handler directly instead of waiting for real time. The limit of 60 ticks
    // ends the loop even if the ramp never stops, and the status check then fails.
    for (int tick = 0; tick < 60 && window->tmrFadeOut[0]->isActive(); ++tick)
        window->tmrFadeOut_Timer(0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusStopped);
}

TEST_F(CueOffsetPlay, MessagesForAnEmptyListAndAnUnloadableSong)
{
    // The named song's file went away: the deck stays idle.
    name(0, 1);
    // Removed after naming, so the deck still carries the title and the failure comes from loading
    // the file.
    QFile::remove(first);
    {
        // The inner block ends this answerer before the second one is created for the empty list.
        BoxAnswerer boxes({});
        offsetPlay(0);
        EXPECT_EQ(boxes.texts, QStringList{"Cannot load file"});
    }
    EXPECT_NE(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    EXPECT_FALSE(window->tmrFadeIn[0]->isActive());

    // Empties the play list; the view is filled again and deck B's caption cleared, so that
    // neither still offers a song.
    engine->PlayListRemove(0, -1);
    window->FillListView(0, window->ListView1);
    window->Thetxt[6]->clear();
    BoxAnswerer boxes({});
    // The press alone brings up this message, so no release is sent.
    window->BtnOffsetPlay2_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("Play")});
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral(
                  "No tracks loaded - select File from the Menu Bar and select audio files to the play list")});
}

TEST_F(CueOffsetPlay, VolumeSwitchesLinkTheKnobsAndTakeTheAutoFadeLevel)
{
    // Switches 11 and 12 flip the same flag: one turns linking on, the other turns it off, and
    // both pictures follow each time.
    window->btnHideLyrics_Click(12);
    EXPECT_EQ(LinkedVolume, 1);
    EXPECT_EQ(window->btnHideLyrics[11]->Picture(), 98);
    EXPECT_EQ(window->btnHideLyrics[12]->Picture(), 98);
    window->btnHideLyrics_Click(11);
    EXPECT_EQ(LinkedVolume, 0);
    EXPECT_EQ(window->btnHideLyrics[11]->Picture(), 97);
    EXPECT_EQ(window->btnHideLyrics[12]->Picture(), 97);

    // Two different volumes show which deck each switch reads: 14 takes deck B's 80 and 13 takes
    // deck A's 30.
    DeckAVolume = 30;
    DeckBVolume = 80;
    window->btnHideLyrics_Click(14);
    EXPECT_EQ(AutoFadeVolume, 80);
    window->btnHideLyrics_Click(13);
    EXPECT_EQ(AutoFadeVolume, 30);
    // That makes 555 twips, which at 15 twips to the pixel is 37; both knobs move to the same
    // place.
    EXPECT_EQ(window->btnHideLyrics[15]->x(), 37); // 30 x 15 + 105 twips
    EXPECT_EQ(window->btnHideLyrics[16]->x(), 37);
}
