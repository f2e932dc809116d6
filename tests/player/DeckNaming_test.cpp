// Naming songs on the decks: PutToDeck's choice of deck, the caption and put/clear buttons, CD tracks and
// PlayerNum, on the real engine.
#include "DeckTestSupport.h"

#include "player/skin/SkinImage.h"

#include <QListWidget>
#include <QTest>

using namespace player;

namespace {

// Checks which deck takes the title of the selected row and what changes with it: the caption, the
// stored list index, the CD track number and the cue lamp. Thetxt[3] holds deck A's caption and
// Thetxt[6] deck B's. Rows count from 1 while DeckAListIndex and DeckBListIndex count from 0, so
// row 3 is stored as 2. Naming reads the selection at that moment, so a test selects a row first
// and then names a deck. Playing states are either set by hand through the flags or reached with
// real playback through playRow.
class DeckNaming : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        addSong(QStringLiteral("First"), 3);
        addSong(QStringLiteral("Second"), 3);
        addSong(QStringLiteral("Third"), 3);
    }
};

} // namespace

// An idle deck with an empty caption takes the song and the toggle stays. With both captions
// filled, an idle deck beside a playing one takes it, and with both idle the toggle decides, 0 for
// deck A and 1 for deck B. The toggle flips whenever a filled pair takes a song, even if the
// playing flag made the choice: with deck A playing and toggle 0, deck B is named and the toggle
// becomes 1.
TEST_F(DeckNaming, PutToDeckChoosesTheDeckByCaptionsPlayingFlagsAndToggle)
{
    // Row 2 ("Second") is selected; "" is an empty caption; -1 in the flags means that deck plays.
    const struct {
        const char* a;
        const char* b;
        int songPlaying, aPlaying, bPlaying, toggle;
        int named; // 0 deck A, 1 deck B, -1 neither
        int toggleAfter;
    } cases[] = {
        {"", "", 0, 0, 0, 0, 0, 0},
        {"", "old B", 1, 0, -1, 1, 0, 1},
        {"old A", "", 1, -1, 0, 0, 1, 0},
        {"old A", "old B", 0, 0, 0, 0, 0, 1},
        {"old A", "old B", 0, 0, 0, 1, 1, 0},
        {"old A", "old B", 1, -1, 0, 0, 1, 1},
        {"old A", "old B", 1, 0, -1, 1, 0, 0},
        {"old A", "old B", 0, 0, -1, 1, 0, 0},
        {"old A", "old B", 1, -1, -1, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.a << "' '" << c.b << "' playing " << c.songPlaying << c.aPlaying
                                        << c.bPlaying << " toggle " << c.toggle);
        window->Thetxt[3]->setText(QLatin1String(c.a));
        window->Thetxt[6]->setText(QLatin1String(c.b));
        // The flags are written directly and no sound plays, so each combination can be set up
        // without waiting for the engine.
        SongPlaying = c.songPlaying;
        DeckAPlaying = c.aPlaying;
        DeckBPlaying = c.bPlaying;
        window->NextDeckToggle = c.toggle;
        selectRow(2);
        window->PutToDeck();
        // Both captions are compared each time, so a song that landed on the wrong deck, or on
        // both, shows up.
        EXPECT_EQ(caption(0), c.named == 0 ? QStringLiteral("Second") : QLatin1String(c.a));
        EXPECT_EQ(caption(1), c.named == 1 ? QStringLiteral("Second") : QLatin1String(c.b));
        EXPECT_EQ(window->NextDeckToggle, c.toggleAfter);
    }
}

TEST_F(DeckNaming, SuccessiveDoubleClicksAlternateWhileNothingPlays)
{
    for (int row = 1; row <= 3; ++row) {
        selectRow(row);
        window->PutToDeck();
    }
    // First fills empty deck A and Second empty deck B, both without moving the toggle. It is
    // still 0, so Third replaces First on deck A and flips it to 1, which sends the next song to
    // deck B.
    EXPECT_EQ(caption(0), QStringLiteral("Third"));
    EXPECT_EQ(caption(1), QStringLiteral("Second"));
    EXPECT_EQ(DeckAListIndex, 2);
    EXPECT_EQ(DeckBListIndex, 1);
    selectRow(1);
    window->PutToDeck();
    EXPECT_EQ(caption(1), QStringLiteral("First"));
}

TEST_F(DeckNaming, APlayingDeckKeepsItsNameAPausedOneTakesANewOne)
{
    playRow(0, 1);
    ASSERT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    selectRow(3);
    // Three ways of naming deck A are tried in turn, the caption, the put button and Sh, and the
    // playing deck refuses each one.
    QTest::mouseClick(window->Thetxt[3], Qt::LeftButton);
    window->imgArr2_Click(1);
    window->Sh_Click(0);
    EXPECT_EQ(caption(0), QStringLiteral("First"));
    // With deck A's caption cleared while it plays, a double click does not fall through to deck B.
    window->imgArr2_Click(3);
    EXPECT_EQ(caption(0), QString());
    window->PutToDeck();
    EXPECT_EQ(caption(0), QString());
    EXPECT_EQ(caption(1), QString());
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying) << "clearing leaves the sound playing";

    window->btnPause_MouseDown(1, 0, 0, 0);
    ASSERT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPaused);
    QTest::mouseClick(window->Thetxt[3], Qt::LeftButton);
    EXPECT_EQ(caption(0), QStringLiteral("Third"));
    QTest::mouseClick(window->Sh[1], Qt::LeftButton);
    EXPECT_EQ(caption(1), QStringLiteral("Third"));
    EXPECT_EQ(DeckBListIndex, 2);
}

TEST_F(DeckNaming, CueOffsetLedFollowsTheNamedTitleAndClearing)
{
    // Offsets are looked up by song title and kept as text. Picture 116 is the lamp for a title
    // with an offset, 115 for one without.
    CueOffsets = {{QStringLiteral("First"), QStringLiteral("12")}, {QStringLiteral("Second"), QStringLiteral("0")}};
    SkinImage* led = window->btnHideLyrics[22];
    selectRow(1);
    window->imgArr2_Click(2);
    EXPECT_EQ(led->Picture(), 116);
    selectRow(2);
    window->Thetxt_Click(6);
    EXPECT_EQ(led->Picture(), 115) << "an offset of 0 counts as none";
    // Naming First again brings the lamp back to 116, so that the clear after it has something to
    // turn off.
    selectRow(1);
    window->Thetxt_Click(6);
    window->imgArr2_Click(4);
    EXPECT_EQ(caption(1), QString());
    EXPECT_EQ(led->Picture(), 115);
    EXPECT_EQ(DeckBListIndex, 0) << "clearing keeps the list index";
    // Elements without a deck do nothing.
    window->Thetxt_Click(4);
    window->imgArr2_Click(0);
    EXPECT_EQ(caption(0), QString());
}

TEST_F(DeckNaming, WithoutSelectionOrListTheOldIndexAndCaptionStay)
{
    selectRow(3);
    window->NameOnDeck(0);
    window->Thetxt[3]->setText(QStringLiteral("edited"));
    selectRow(0);
    // With no row selected, the stored index 2 is used again, and reading its entry overwrites the
    // edited caption with Third.
    window->NameOnDeck(0);
    EXPECT_EQ(DeckAListIndex, 2);
    EXPECT_EQ(caption(0), QStringLiteral("Third")) << "read again from the old entry";

    // The list holds three songs, so index 7 has no entry to read and the caption is left alone.
    DeckBListIndex = 7; // past the list's end
    window->Thetxt[6]->setText(QStringLiteral("kept"));
    window->NameOnDeck(1);
    EXPECT_EQ(caption(1), QStringLiteral("kept"));
}

TEST_F(DeckNaming, CDTracksAreNamedByTheirListPositionAndLeaveTheLedAlone)
{
    window->lstCD->addItems({QStringLiteral("Track 01 (00:02)"), QStringLiteral("Track 02 (00:02)")});
    window->CDTrackSelected = -1;
    SkinImage* led = window->btnHideLyrics[21];
    // Set by hand beforehand, so that 116 after the naming shows the CD path did not touch the
    // lamp.
    led->setPicture(116);
    window->lstCD->setCurrentRow(1);
    window->PutToDeck();
    EXPECT_EQ(caption(0), QStringLiteral("CD / Track 02 (00:02)"));
    // The list widget counts rows from 0 and tracks count from 1, so row 1 is track 2. Without a
    // current row, -1 becomes track 0 and the caption is the bare prefix.
    EXPECT_EQ(window->DeckACDTrack, 2);
    EXPECT_EQ(led->Picture(), 116);
    window->lstCD->setCurrentRow(-1);
    window->imgArr2_Click(2);
    EXPECT_EQ(caption(1), QStringLiteral("CD / "));
    EXPECT_EQ(window->DeckBCDTrack, 0);
}

TEST_F(DeckNaming, PlayerNumReportsTheActiveDecks)
{
    // The result is the number of the one active deck, -1 when both are active and -2 when neither
    // is.
    EXPECT_EQ(window->PlayerNum(), -2);
    playRow(1, 1);
    EXPECT_EQ(window->PlayerNum(), 1);
    playRow(0, 2);
    EXPECT_EQ(window->PlayerNum(), -1);
    engine->Stop(1);
    // A paused deck stays active, so deck A is still reported until it is stopped.
    engine->Pause(0);
    EXPECT_EQ(window->PlayerNum(), 0);
    engine->Stop(0);
    EXPECT_EQ(window->PlayerNum(), -2);
}
