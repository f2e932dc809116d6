// The auto-mix chain and the end of a song on the real engine: fading points, NextSong and NextSong2,
// the list end, stop after N songs, a deck named by the user, and the tidying of ended and stopped decks.
#include "DeckTestSupport.h"

#include "player/skin/SkinImage.h"

#include <QTimer>

using namespace player;

namespace {

// Fixture for the chain tests: auto play on, auto fade, stop-after-N and beat matching off. Each
// test switches on only what it examines, so a song that follows another here does so at the end
// of the first unless the test says otherwise.
class AutoMix : public DeckTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already reach through window and
        // engine.
        DeckTest::SetUp();
        AutoPlay = 1;
        AutoFade = 0;
        EarlyStop = 0;
        EarlyStopCount = 3;
        window->BeatMatchOn = 0;
        // Each deck gets two fading points with ids of its own: 1 and 2 at 85 percent serve
        // beat-matched fades, 3 and 4 at 95 percent the ordinary ones. The tests rely on this
        // pairing of id, deck and mode.
        engine->SetPositionTrigger(0, 1, 85);
        engine->SetPositionTrigger(1, 2, 85);
        engine->SetPositionTrigger(0, 3, 95);
        engine->SetPositionTrigger(1, 4, 95);
    }

    void addSongs(int count, double seconds)
    {
        // Counting from 1 makes the number in the title equal to the list row, so with row 1
        // selected the next song is Song2.
        for (int i = 1; i <= count; ++i)
            addSong(QStringLiteral("Song%1").arg(i), seconds, 200 + 100 * i);
    }

    // Asks the engine itself and not the window's playing flags, which are checked separately and
    // can change a little later.
    bool plays(int deck) const { return engine->PlayerStatus(deck) == Amp3dj::StatusPlaying; }
};

TEST_F(AutoMix, FadingPointsChooseTheTriggerByBeatMatching)
{
    addSongs(3, 2);
    playRow(0, 1);
    AutoFade = 1;
    window->FadeRunning = -1; // the crossfade's own part stays out: only the naming is watched here
    // A song is named only when mode, player and id all fit: without beat matching 3 for player 0
    // and 4 for player 1, with it 1 and 2. Player 3 is no deck, so even an id that fits the mode
    // does nothing there.
    const struct {
        int beatMatch;
        int player;
        int id;
        bool names;
    } cases[] = {
        {0, 0, 3, true},  {0, 0, 1, false}, {0, 1, 4, true},  {0, 1, 3, false}, {1, 0, 1, true},
        {1, 0, 3, false}, {1, 1, 2, true},  {1, 1, 4, false}, {0, 3, 3, false}, {1, 3, 1, false},
    };
    for (const auto& c : cases) {
        // A case that names a song leaves a caption, a count, a moved selection and perhaps a
        // running timer behind. All are put back before each case, or a following case that
        // expects nothing would see the previous result.
        window->Thetxt[6]->clear();
        window->tmrOveride->stop();
        AutoPlayCount = 0;
        selectRow(1);
        window->BeatMatchOn = c.beatMatch;
        window->Amp3dj1_PositionTriggerReached(c.player, c.id);
        const QString where =
            QStringLiteral("beat match %1, player %2, id %3").arg(c.beatMatch).arg(c.player).arg(c.id);
        EXPECT_EQ(caption(1), c.names ? QStringLiteral("Song2") : QString()) << where.toStdString();
        EXPECT_EQ(AutoPlayCount, c.names ? 1 : 0) << where.toStdString();
        // The override timer belongs to beat-matched fades alone; an ordinary fade does not wait
        // for a beat.
        EXPECT_EQ(window->tmrOveride->isActive(), c.names && c.beatMatch == 1) << where.toStdString();
        if (c.names) {
            EXPECT_EQ(window->ListSelectedRow(), 2) << where.toStdString();
            EXPECT_EQ(DeckBListIndex, 1);
            EXPECT_EQ(window->NowPlayingChanged, -1);
            EXPECT_EQ(window->AdvancingToNext, 0);
        }
    }
    window->tmrOveride->stop();
}

TEST_F(AutoMix, FadingPointsStartNothingWhenTheChainCannotGoOn)
{
    addSongs(3, 2);
    playRow(0, 1);
    // Each case breaks one condition and leaves the others fit for a fade. Row 0 stands for no
    // selection, and row 3 of three songs has nothing after it. The report used, player 0 with id
    // 3, is one that names a song when all conditions hold.
    const struct {
        const char* why;
        int selectedRow;
        int autoPlay;
        int autoFade;
        int listEnd;
    } cases[] = {
        {"no row selected", 0, 1, 1, 0}, {"last row selected", 3, 1, 1, 0}, {"auto play off", 1, 0, 1, 0},
        {"auto fade off", 1, 1, 0, 0},   {"list end reached", 1, 1, 1, -1},
    };
    for (const auto& c : cases) {
        selectRow(c.selectedRow);
        AutoPlay = c.autoPlay;
        AutoFade = c.autoFade;
        window->ListEndReached = c.listEnd;
        window->Amp3dj1_PositionTriggerReached(0, 3);
        EXPECT_EQ(caption(1), QString()) << c.why;
        EXPECT_EQ(AutoPlayCount, 0) << c.why;
    }
}

TEST_F(AutoMix, TheEngineReachesTheFadingPoints)
{
    AutoFade = 1;
    // With songs of one second, each hundredth of a second rendered moves the position by one
    // percent.
    addSongs(3, 1);
    playRow(0, 1);
    window->FadeRunning = -1;
    render(0.75);
    EXPECT_EQ(caption(1), QString()) << "before 85 %";
    window->BeatMatchOn = 1;
    render(0.1); // past 85 %
    EXPECT_EQ(caption(1), QStringLiteral("Song2"));
    EXPECT_TRUE(window->tmrOveride->isActive());
    window->tmrOveride->stop();

    window->BeatMatchOn = 0;
    // Without clearing the caption and the count, the name left by the 85 percent point would pass
    // for one given at 95 percent.
    window->Thetxt[6]->clear();
    AutoPlayCount = 0;
    render(0.02); // 92 %
    EXPECT_EQ(caption(1), QString());
    render(0.06); // past 95 %
    EXPECT_EQ(caption(1), QStringLiteral("Song2"));
    EXPECT_FALSE(window->tmrOveride->isActive());
}

TEST_F(AutoMix, WithoutAutoFadeEachEndStartsTheNextSongUntilTheListEnds)
{
    addSongs(3, 0.5);
    playRow(0, 1);
    // Rendering 0.6 s of a 0.5 s song runs past its end, and the chain starts the next song on the
    // other deck: Song1 on deck A, Song2 on B, Song3 on A again.
    render(0.6);
    EXPECT_TRUE(plays(1));
    EXPECT_EQ(caption(1), QStringLiteral("Song2"));
    EXPECT_EQ(caption(0), QString()) << "the ended deck is cleared";
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusEmpty) << "and unloaded";
    EXPECT_EQ(window->btnPlay->Picture(), 1);
    EXPECT_EQ(DeckAPlaying, 0);
    render(0.05);
    EXPECT_EQ(window->CurrentDeck, 1);
    EXPECT_EQ(DeckBPlaying, -1);

    render(0.6);
    EXPECT_TRUE(plays(0));
    EXPECT_EQ(caption(0), QStringLiteral("Song3"));
    EXPECT_EQ(window->ListSelectedRow(), 3);
    // Selecting and playing the last row is not yet the list end; the flag is set only when that
    // song has ended with none to follow.
    EXPECT_EQ(window->ListEndReached, 0);

    render(0.6);
    EXPECT_EQ(window->ListEndReached, -1);
    EXPECT_FALSE(plays(0) || plays(1));
    EXPECT_EQ(SongPlaying, 0) << "nothing plays: the display is reset";
    EXPECT_FALSE(window->tmrDuration->isActive());
    EXPECT_TRUE(window->lblTime[0]->text().isEmpty() && window->lblTime[1]->text().isEmpty());
    // Three songs played but the count is 2, as the first was started by hand and only the chain's
    // own steps count.
    EXPECT_EQ(AutoPlayCount, 2);

    // Until a deck is stopped with its Play button no fading point starts a crossfade.
    AutoFade = 1;
    // Row 1 has a song after it and auto fade is on, so only the list end flag still holds the
    // chain back.
    selectRow(1);
    window->Amp3dj1_PositionTriggerReached(0, 3);
    EXPECT_EQ(caption(1), QString());
}

TEST_F(AutoMix, StopAfterThreeSongsLeavesTheFourthNamed)
{
    EarlyStop = 1;
    EarlyStopCount = 3;
    addSongs(5, 0.5);
    playRow(0, 1);
    render(0.6);
    EXPECT_EQ(caption(1), QStringLiteral("Song2"));
    render(0.6);
    EXPECT_EQ(caption(0), QStringLiteral("Song3"));
    EXPECT_TRUE(plays(0));
    render(0.6);
    EXPECT_EQ(caption(1), QStringLiteral("Song4")) << "named and selected";
    EXPECT_EQ(window->ListSelectedRow(), 4);
    EXPECT_FALSE(plays(0) || plays(1)) << "but not started";
    // Song1 is started by hand and counts 0, Song2 makes 1, Song3 makes 2, and naming Song4 makes
    // 3, which reaches EarlyStopCount, so its start is withheld.
    EXPECT_EQ(AutoPlayCount, 3);

    // A press of that deck's Play starts it and the count begins again.
    press(1);
    EXPECT_EQ(AutoPlayCount, 0);
    render(0.05);
    EXPECT_TRUE(plays(1));
}

TEST_F(AutoMix, ADeckNamedByTheUserPlaysNext)
{
    addSongs(4, 0.5);
    playRow(0, 1);
    selectRow(3);
    window->NameOnDeck(1);
    // Moving the selection back to row 1 tells the two sources apart: a chain that followed the
    // selection would play Song2, one that respects the named deck plays Song3.
    selectRow(1);
    render(0.6);
    EXPECT_TRUE(plays(1));
    EXPECT_EQ(caption(1), QStringLiteral("Song3"));
    EXPECT_EQ(window->ListSelectedRow(), 3);
    render(0.05);
    EXPECT_EQ(NowPlayingIndex, 3);
}

TEST_F(AutoMix, AnEndedDeckStartedAgainByTheChainTakesTheEndsVolumeAndTempo)
{
    // Deck B's song ends while deck A is in use: the chain names the next song on deck B itself and starts
    // it; the end's tidying then acts on that new song: deck A's volume and normal tempo.
    addSong(QStringLiteral("Long"), 3);
    addSong(QStringLiteral("Short"), 0.5);
    addSong(QStringLiteral("After"), 1);
    // The two volumes differ so that the check below can tell whose stored value was applied.
    DeckAVolume = 70;
    DeckBVolume = 40;
    // Deck B is started first because the deck started last becomes the one in use, and this case
    // needs that to be deck A.
    playRow(1, 2);
    engine->SetTempo(1, 8);
    playRow(0, 1);
    ASSERT_EQ(window->CurrentDeck, 0);
    render(0.5);
    EXPECT_TRUE(plays(1));
    // Starting deck A selected row 1, so the song after it is row 2, Short again, and not the row
    // after the one that ended.
    EXPECT_EQ(caption(1), QStringLiteral("Short"));
    EXPECT_DOUBLE_EQ(engine->GetVolume(1), 70) << "deck A's stored volume, for either deck";
    EXPECT_DOUBLE_EQ(engine->GetTempo(1), 0);
    EXPECT_EQ(window->btnPlay2->Picture(), 3);
    render(0.05);
    QCoreApplication::processEvents();
    EXPECT_EQ(DeckBPlaying, -1) << "its start marks it as playing again";
}

TEST_F(AutoMix, AfterACrossfadeTheFadedOutDeckIsOnlyCleared)
{
    addSongs(3, 0.5);
    playRow(0, 1);
    // Set by hand to imitate a finished crossfade. The deck's end uses the flag up and skips the
    // advance; without it this same set-up would start Song2 on deck B.
    window->FadeJustEnded = -1;
    render(0.6);
    EXPECT_EQ(window->FadeJustEnded, 0);
    EXPECT_EQ(caption(0), QString());
    EXPECT_FALSE(plays(1)) << "no song follows, even with auto fade off";
    EXPECT_EQ(caption(1), QString());
}

TEST_F(AutoMix, AStoppedDeckIsTidiedAndAStaleStopIsIgnored)
{
    addSongs(3, 2);
    playRow(0, 1);
    playRow(1, 2);
    window->btnPlay_MouseUp(0, 0, 0, 0); // stops deck A
    render(0.05);
    EXPECT_EQ(caption(0), QString());
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusEmpty);
    EXPECT_EQ(DeckAPlaying, 0);
    EXPECT_EQ(SongPlaying, 1) << "deck B still plays";
    EXPECT_FALSE(window->tmrPlay[3]->isActive());

    // Stop and start again before the engine's report arrives: the new song stays.
    window->btnPlay2_MouseUp(0, 0, 0, 0);
    playRow(1, 3);
    EXPECT_TRUE(plays(1));
    EXPECT_EQ(caption(1), QStringLiteral("Song3"));

    // Nothing is started before the report this time, so the stop takes effect, and with deck A
    // already empty no song is left playing.
    window->btnPlay2_MouseUp(0, 0, 0, 0);
    render(0.05);
    EXPECT_EQ(SongPlaying, 0);
    EXPECT_TRUE(window->tmrPlay[3]->isActive()) << "the logo repeats while nothing plays";
    window->tmrPlay[3]->stop();
}

TEST_F(AutoMix, FadeNextButton)
{
    BoxAnswerer boxes({});
    addSongs(3, 2);
    selectRow(3);
    window->btnFadeNext->show();
    window->btnFadeNext_Click();
    EXPECT_FALSE(window->btnFadeNext->isHidden()) << "the last row: nothing";

    selectRow(1);
    window->btnFadeNext_Click();
    // One box after two clicks shows that the click on the last row returned before it looked for
    // a playing song.
    EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("Fader")});
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Nothing playing to fade with")});
    EXPECT_TRUE(window->btnFadeNext->isHidden());
    EXPECT_FALSE(window->btnFadeNext->isEnabled());

    playRow(0, 1);
    window->btnFadeNext_Click();
    // Auto fade is still off here, so the button names the next song regardless of that setting.
    // The handler is called directly, which works although the button was disabled above.
    EXPECT_EQ(caption(1), QStringLiteral("Song2"));
    EXPECT_EQ(boxes.texts.size(), 1);
}

} // namespace
