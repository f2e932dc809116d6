// Play, stop and pause on the decks, the engine's start event, load failures and CD tracks, on the real
// engine.
#include "DeckTestSupport.h"
#include "ModalDriver.h"

#include "app/Wait.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/window/DeckParts.h"

#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>

using namespace player;

namespace {

// Runs the Play, Stop and Pause handlers of both decks on the real engine and keeps two moments
// apart. The button release sets the pictures, tooltip, song path, tempo and incoming deck at
// once; the playing flags, current deck and now-playing row follow with the engine's start event.
// Tests therefore call render before they check the second group. Further tests send the start and
// buffering signals by hand, or use a CD image, a song file that cannot load and the alarm.
class DeckPlay : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        songs << addSong(QStringLiteral("First"), 4) << addSong(QStringLiteral("Second"), 4)
              << addSong(QStringLiteral("Third"), 4);
        // Each row has a tempo of its own, so the value in PlayingBPM tells which row it was read
        // from.
        setTempo(1, QStringLiteral("095"));
        setTempo(2, QStringLiteral("128"));
        setTempo(3, QStringLiteral("140"));
    }

    // Paths in row order but counted from 0: the song of row 2 is songs[1].
    QStringList songs;
};

} // namespace

TEST_F(DeckPlay, PlayPauseResumeAndStopOnOneDeck)
{
    selectRow(2);
    window->NameOnDeck(0);
    // Pressing only changes the picture, 2 with no deck active and 4 with one active. The release
    // does the work and settles the picture at 3 for playing or 1 for stopped.
    window->btnPlay_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(window->btnPlay->Picture(), 2) << "pressed while no deck is active";
    window->btnPlay_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    EXPECT_EQ(window->btnPlay->Picture(), 3);
    EXPECT_EQ(window->btnPlay->toolTip(), QStringLiteral(" Stop Sound "));
    EXPECT_EQ(window->BtnOffsetPlay->Picture(), 87);
    EXPECT_EQ(window->DeckSongPath, songs[1]);
    // Starting deck A makes deck B, number 1, the one the next fade brings in.
    EXPECT_EQ(window->IncomingDeck, 1);
    EXPECT_EQ(window->PlayingBPM, 128.0f);
    EXPECT_EQ(DeckAPlaying, 0) << "the deck counts as playing once the engine reports the start";

    render(0.1);
    EXPECT_EQ(DeckAPlaying, -1);
    EXPECT_EQ(SongPlaying, 1);
    EXPECT_EQ(window->CurrentDeck, 0);
    EXPECT_EQ(NowPlayingIndex, 2);
    EXPECT_TRUE(window->tmrDuration->isActive());

    window->btnPause_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPaused);
    EXPECT_EQ(window->btnPause->Picture(), 10);
    window->btnPause_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    EXPECT_EQ(window->btnPause->Picture(), 9);

    // A running volume ramp keeps Pause away.
    window->tmrFadeIn[0]->start();
    window->btnPause_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    // The ramp has to end here, or the next Pause would be refused as well and the paused deck
    // needed below would never come about.
    window->tmrFadeIn[0]->stop();

    // Play on a paused deck stops it.
    window->btnPause_MouseDown(1, 0, 0, 0);
    // Given a value other than 0 right before the stop, so that the 0 checked afterwards comes
    // from the stop.
    window->PlayingBPM = 128;
    window->btnPlay_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(window->btnPlay->Picture(), 4) << "pressed while a deck is active";
    window->btnPlay_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusStopped);
    EXPECT_EQ(window->btnPlay->Picture(), 1);
    EXPECT_EQ(window->btnPause->Picture(), 9);
    EXPECT_EQ(window->btnPlay->toolTip(), QStringLiteral(" Play Sound "));
    EXPECT_EQ(window->PlayingBPM, 0.0f);
    EXPECT_EQ(window->IncomingDeck, 0);

    // Pause on a stopped deck does nothing.
    window->btnPause_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusStopped);
}

TEST_F(DeckPlay, StoppingADeckMakesItTheIncomingDeck)
{
    playRow(0, 1);
    playRow(1, 2);
    EXPECT_EQ(window->IncomingDeck, 0) << "set by deck B's start";
    window->btnPlay_MouseUp(0, 0, 0, 0);
    EXPECT_EQ(window->IncomingDeck, 0) << "deck A stopped while deck B plays: the next fade brings in deck A";
    EXPECT_EQ(engine->PlayerStatus(1), Amp3dj::StatusPlaying);
    playRow(0, 3);
    // Deck A is playing again, so stopping deck B leaves B as the free deck and the incoming one
    // becomes 1.
    window->btnPlay2_MouseUp(0, 0, 0, 0);
    EXPECT_EQ(window->IncomingDeck, 1);
}

TEST_F(DeckPlay, DeckBTakesItsTempoFromItsOwnRowAndAKnownTempoStays)
{
    selectRow(2);
    window->NameOnDeck(1);
    // Selects a row other than the one named on deck B, to separate two sources: the tempo comes
    // from the named row 2 and is 128, while the now-playing row is the selected 3.
    selectRow(3);
    press(1);
    EXPECT_EQ(window->PlayingBPM, 128.0f);
    render(0.05);
    EXPECT_EQ(NowPlayingIndex, 3) << "the row selected when the deck started";
    selectRow(1);
    window->NameOnDeck(0);
    press(0);
    // Deck A holds First, whose tempo is 95, but the tempo is read from the list only while
    // PlayingBPM is 0.
    EXPECT_EQ(window->PlayingBPM, 128.0f) << "a tempo already known is kept";
    setTempo(1, QStringLiteral("n/a"));
    window->PlayingBPM = 0;
    // The first release stops deck A and the second starts it again, which reads the tempo text
    // anew. PlayingBPM was set to 0 before, since a known tempo would have been kept.
    window->btnPlay_MouseUp(0, 0, 0, 0);
    window->btnPlay_MouseUp(0, 0, 0, 0);
    EXPECT_EQ(window->PlayingBPM, 0.0f) << "a tempo text that is no number gives 0";
}

TEST_F(DeckPlay, EmptyListOrEmptyCaptionPlaysNothing)
{
    engine->PlayListRemove(0, -1);
    // The view is filled again after the list was emptied, so that window and engine agree there
    // are no tracks.
    window->FillListView(0, window->ListView1);
    {
        // Has to be in place before the press, because a message box holds up the test until it is
        // answered.
        BoxAnswerer boxes({});
        press(0);
        EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("Play")});
        EXPECT_EQ(boxes.texts,
                  QStringList{QStringLiteral(
                      "No tracks loaded - select File from the Menu Bar and select files to the play list")});
    }
    render(0.05);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusEmpty);
    EXPECT_EQ(window->btnPlay->Picture(), 1);
    // Songs in the list but no caption: the press shows the song hint, and the release does nothing.
    addSong(QStringLiteral("Fourth"), 1);
    {
        ModalDriver hint;
        press(1);
        EXPECT_EQ(hint.seen, QStringList{QStringLiteral("frmAddSong")});
    }
    render(0.05);
    EXPECT_EQ(engine->PlayerStatus(1), Amp3dj::StatusEmpty);
    EXPECT_EQ(window->btnPlay2->Picture(), 1);
}

TEST_F(DeckPlay, ASongThatCannotLoadLeavesTheDeckIdle)
{
    selectRow(1);
    window->NameOnDeck(0);
    // The song is overwritten only after it was named, so the list entry and the caption are good
    // and the failure comes from the file's content.
    ASSERT_TRUE(fixtures::WriteFile(songs[0], QByteArray(4096, 'x')));
    // A marker value: if it is still there at the end, the failed load did not replace the path.
    window->DeckSongPath = QStringLiteral("before");
    QSignalSpy started(engine, &Amp3dj::PlayStarted);
    BoxAnswerer boxes({});
    // The second attempt shows that a failed load does not leave the deck counted as active. If it
    // did, the press would stop the deck instead of loading, and there would be one box, not two.
    for (int attempt = 0; attempt < 2; ++attempt) {
        press(0);
        // Gives a start event time to arrive, so that the count of 0 below means none was sent.
        render(0.1);
    }
    EXPECT_EQ(boxes.captions, QStringList(2, QStringLiteral("Load Sound")));
    EXPECT_EQ(boxes.texts, QStringList(2, "Cannot load file"));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusEmpty);
    EXPECT_EQ(DeckAPlaying, 0);
    EXPECT_EQ(window->btnPlay->Picture(), 1);
    EXPECT_EQ(window->btnPlay->toolTip(), QStringLiteral(" Play Sound "));
    EXPECT_NE(window->BtnOffsetPlay->Picture(), 87);
    EXPECT_EQ(window->DeckSongPath, QStringLiteral("before"));
    EXPECT_EQ(window->IncomingDeck, 0);
}

TEST_F(DeckPlay, StartEventTable)
{
    // SeekRestart keeps the beat statistics from being reset, so BeatStatsReset stays 0 instead of
    // turning -1. SliderTouched keeps the now-playing row, so it stays at the 9 put in beforehand
    // instead of taking the selected row 2.
    const struct {
        int player, seekRestart, sliderTouched;
        int currentAfter, beatStatsAfter, nowPlayingAfter;
    } cases[] = {
        {0, 0, 0, 0, -1, 2},
        {1, 0, 0, 1, -1, 2},
        {1, -1, 0, 1, 0, 2},
        {0, 0, -1, 0, -1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " seek " << c.seekRestart << " touched "
                                        << c.sliderTouched);
        selectRow(2);
        DeckAPlaying = DeckBPlaying = SongPlaying = 0;
        // The current deck starts as the other one, so the event has to change it. The stopped
        // timer and the hidden spectrum button below serve the same end.
        window->CurrentDeck = 1 - c.player;
        window->SeekRestart = c.seekRestart;
        window->SliderTouched = c.sliderTouched;
        BeatStatsReset = 0;
        NowPlayingIndex = 9;
        CommandLineFile = QStringLiteral("given.mp3");
        window->tmrDuration->stop();
        window->BtnSpectrum[c.player]->hide();
        // Called directly, without any sound, so the result depends only on the values set above.
        window->Amp3dj1_PlayStarted(c.player);
        EXPECT_EQ(window->CurrentDeck, c.currentAfter);
        EXPECT_EQ(BeatStatsReset, c.beatStatsAfter);
        EXPECT_EQ(NowPlayingIndex, c.nowPlayingAfter);
        // Both marks hold for one start only and are cleared by it, so the next start is treated
        // as an ordinary one.
        EXPECT_EQ(window->SeekRestart, 0);
        EXPECT_EQ(window->SliderTouched, 0);
        EXPECT_EQ(CommandLineFile, QString());
        EXPECT_EQ(c.player == 0 ? DeckAPlaying : DeckBPlaying, -1);
        EXPECT_EQ(SongPlaying, 1);
        EXPECT_TRUE(window->tmrDuration->isActive());
        EXPECT_FALSE(window->BtnSpectrum[c.player]->isHidden());
        EXPECT_FALSE(window->btnHideLyrics[10]->isHidden());
    }

    // The clip player's start changes nothing.
    DeckAPlaying = DeckBPlaying = SongPlaying = 0;
    window->CurrentDeck = 0;
    CommandLineFile = QStringLiteral("given.mp3");
    window->tmrDuration->stop();
    window->Amp3dj1_PlayStarted(3);
    EXPECT_EQ(SongPlaying, 0);
    EXPECT_EQ(CommandLineFile, QStringLiteral("given.mp3"));
    EXPECT_FALSE(window->tmrDuration->isActive());

    // With both decks active, the incoming deck that starts keeps its display as it was.
    playRow(0, 1);
    playRow(1, 2);
    // Deck B's own start left this at 0. It is set back to 1 so that the deck reported as starting
    // is also the incoming one.
    window->IncomingDeck = 1;
    window->BtnSpectrum[1]->hide();
    window->Amp3dj1_PlayStarted(1);
    EXPECT_TRUE(window->BtnSpectrum[1]->isHidden());
}

TEST(DeckLyrics, TheLyricsFileReplacesTheRealExtension)
{
    // Only what follows the last dot of the file name is replaced, so song.tar.ogg keeps .tar. A
    // dot in a folder name does not count: a.b/song has no extension and gets .lrc added. A
    // trailing dot is not doubled.
    const struct {
        const char* song;
        const char* lyrics;
    } cases[] = {
        {"/music/song.mp3", "/music/song.lrc"},     {"/music/song.flac", "/music/song.lrc"},
        {"/music/a.b/song", "/music/a.b/song.lrc"}, {"/music/song.tar.ogg", "/music/song.tar.lrc"},
        {"/music/song.", "/music/song.lrc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LyricsFileFor(QLatin1String(c.song)), QLatin1String(c.lyrics)) << c.song;
}

TEST_F(DeckPlay, CDTrackBuffersOnItsDeckAndTheOtherDeckWaits)
{
    // Lets an image file take the place of a disc, so the test needs no drive.
    qputenv("KORVANE_CD_IMAGE", fixtures::WriteCdImage(QStringLiteral("deck"), {150}).toLocal8Bit());
    window->lstCD->addItem(QStringLiteral("Track 01 (00:02)"));
    window->lstCD->setCurrentRow(0);
    window->CDTrackSelected = -1;
    window->NameOnDeck(1);
    window->NameOnDeck(0);
    // Cleared once both decks are named, so the presses below have to recognise a CD track by what
    // the deck holds and not by the current selection.
    window->CDTrackSelected = 0;

    QList<int> flagsWhileReading;
    bool lineShown = false;
    // The flag and the line are back at rest when the load ends, so they are sampled while
    // progress is being reported.
    QObject::connect(engine, &Amp3dj::BufferingProgress, window.get(), [&] {
        flagsWhileReading << window->DeckBBuffering;
        lineShown = lineShown || !window->LineBuffer[1]->isHidden();
    });
    QSignalSpy loaded(engine, &Amp3dj::SoundLoaded);
    press(1);
    EXPECT_EQ(window->CDLoadDeck, 1);
    EXPECT_EQ(window->DeckSongPath, QStringLiteral("CD / Track 01 (00:02)"));
    // The track is read after the press has returned, so the deck plays only once SoundLoaded has
    // come.
    ASSERT_TRUE(app::WaitUntil([&] { return loaded.count() > 0; }, 10000));
    ASSERT_FALSE(flagsWhileReading.isEmpty());
    EXPECT_TRUE(flagsWhileReading.contains(-1));
    EXPECT_TRUE(lineShown);
    EXPECT_EQ(window->DeckBBuffering, 0);
    EXPECT_TRUE(window->LineBuffer[1]->isHidden());
    render(0.1);
    EXPECT_EQ(DeckBPlaying, -1);

    // While deck B's track is read, deck A's CD track waits; a playing deck A stops as usual.
    window->DeckBBuffering = -1;
    {
        BoxAnswerer boxes({});
        press(0);
        // Both the press and the release refuse.
        EXPECT_EQ(boxes.texts, QStringList(2, QStringLiteral("Deck B buffering, please wait to load from CD")));
    }
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusEmpty);
    window->DeckBBuffering = 0;
    press(0);
    // Deck B's load was the first one counted, so deck A's makes the count 2.
    ASSERT_TRUE(app::WaitUntil([&] { return loaded.count() > 1; }, 10000));
    render(0.1);
    EXPECT_EQ(DeckAPlaying, -1);
    window->DeckBBuffering = -1;
    press(0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusStopped);
    // The variable belongs to the whole process and would still be set for tests that run later.
    qunsetenv("KORVANE_CD_IMAGE");
}

TEST_F(DeckPlay, BufferingLineFollowsTheLoadingDeck)
{
    window->CDLoadDeck = 1;
    emit engine->BufferingProgress(1, 3, 50);
    EXPECT_FALSE(window->LineBuffer[1]->isHidden());
    EXPECT_EQ(window->LineBuffer[1]->X1(), 135);
    // The line runs from 135 at 0 % to 7185 at 100 %, a width of 7050. At 50 % it ends at 135 +
    // 3525 = 3660.
    EXPECT_EQ(window->LineBuffer[1]->X2(), 3660);
    EXPECT_EQ(window->DeckBBuffering, -1);
    EXPECT_TRUE(window->LineBuffer[0]->isHidden());
    emit engine->BufferingDone(1, 3);
    EXPECT_TRUE(window->LineBuffer[1]->isHidden());
    EXPECT_EQ(window->DeckBBuffering, 0);
    window->CDLoadDeck = 0;
    emit engine->BufferingProgress(0, 1, 100);
    EXPECT_EQ(window->LineBuffer[0]->X2(), 7185);
    // No BufferingDone follows for deck A, so its flag is still set.
    EXPECT_EQ(window->DeckABuffering, -1);
}

TEST_F(DeckPlay, TheAlarmStartsTheSongOnDeckAAndOnAnEmptyDeckPlaysNothing)
{
    // Either way the alarm's message shows; an empty deck A gets no song named on it.
    const struct {
        int named; // the row named on deck A; 0 leaves it empty
        bool plays;
    } cases[] = {{2, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        window->ClearDeck(0);
        if (c.named > 0) {
            selectRow(c.named);
            window->NameOnDeck(0);
        }
        // Selects a row that is not on the deck. The alarm has to play the song named on deck A,
        // not the selected one, and leave the selection at 3.
        selectRow(3);
        const QTime at(7, 30);
        // A fixed clock of 7:30 matches the alarm text 0730, so the result does not depend on the
        // time of day.
        window->AlarmClock = [at] { return at; };
        AlarmTime = QStringLiteral("0730");
        AlarmOn = 1;
        SongPlaying = 0;
        // Created before the timer handler runs, because the alarm's message is modal and the
        // handler returns only after it is closed.
        ModalDriver driver;
        window->tmrAlarm_Timer();
        EXPECT_EQ(driver.seen, QStringList{QStringLiteral("frmMessage:Alarm")});
        EXPECT_EQ(engine->PlayerStatus(0) == Amp3dj::StatusPlaying, c.plays);
        EXPECT_EQ(window->Thetxt[3]->text().isEmpty(), !c.plays);
        EXPECT_EQ(window->ListSelectedRow(), 3);
        if (c.plays) {
            EXPECT_EQ(window->DeckSongPath, songs[c.named - 1]);
        }
        // Stops the song and lets the engine settle, so that the case with the empty deck does not
        // find deck A still playing.
        engine->Stop(0);
        render(0.1);
    }
}
