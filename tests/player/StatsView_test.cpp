// Play statistics on the player window: positions and stars of the shown panels, the now-playing strip,
// the rating ranges with their legends, the reset question, and the file across a restart.
#include "BoxAnswerer.h"
#include "SongViewTestSupport.h"

#include "app/Twips.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayStats.h"
#include "player/playlist/StatsPictures.h"
#include "player/skin/SkinPanel.h"

#include <QLabel>
#include <QScrollBar>

using namespace player;

namespace {

// Eight short tones stand on seven panels, which leaves one row to scroll to. Songs and list rows
// count from 1 but panels from 0, so before scrolling song 5 is on panel 4.
class StatsView : public SongViewTest {
protected:
    void SetUp() override
    {
        // The base builds the window that the later lines use, so it goes first. PlayStats is
        // shared state and would carry plays over from an earlier test.
        SongViewTest::SetUp();
        PlayStats.clear();
        for (int i = 1; i <= 8; ++i)
            paths << WriteTone(QStringLiteral("sv-%1.wav").arg(i));
        load(paths);
        arrange();
        window->StatsRange = 2;
        window->LoadStatsRange();
    }
    // Counts `times` plays of song i (from 1).
    void play(int i, int times)
    {
        for (int n = 0; n < times; ++n)
            window->DoStats(paths[i - 1]);
    }
    QString rank(int panel) const { return window->SongPanels[panel]->ListRanking->text(); }
    bool showsStars(int panel, int stars) const
    {
        const QLabel* strip = window->SongPanels[panel]->Stars;
        // The pictures are compared pixel for pixel, so the expected strip has to be drawn at the
        // label's own size.
        return strip->pixmap().toImage() == StarStripPixmap(stars, strip->size()).toImage();
    }
    QStringList paths;
};

} // namespace

TEST_F(StatsView, PanelsShowPositionPlaysAndTheStarsOfTheirBand)
{
    // Songs 1 and 3 tie at 9 plays and share position 1; song 2 with 7 then takes position 2, not
    // 3, and song 5 takes 3. In range 2 those positions give 5, 4 and 4 stars.
    play(3, 9);
    play(1, 9);
    play(2, 7);
    play(5, 3);
    window->ListView1->selectRow(2);
    window->ShowStats();
    EXPECT_EQ(rank(0), QStringLiteral("1 - 9"));
    EXPECT_EQ(rank(2), QStringLiteral("1 - 9"));
    EXPECT_EQ(rank(1), QStringLiteral("2 - 7"));
    EXPECT_EQ(rank(4), QStringLiteral("3 - 3"));
    EXPECT_TRUE(rank(3).isEmpty()) << "a song never played";
    EXPECT_TRUE(showsStars(0, 5));
    EXPECT_TRUE(showsStars(1, 4));
    EXPECT_TRUE(showsStars(4, 4));
    EXPECT_TRUE(showsStars(3, 0));
    EXPECT_EQ(window->imgStarsY->width(), app::Px(231 * 4)) << "the selected song's strip";
    EXPECT_EQ(window->imgStarsY->x(), (window->PanelPlaying->width() - window->imgStarsY->width()) / 2);

    // Top 100 draws its legend on all seven panels and the stars at once.
    window->mnuStatsRange_Click(0);
    EXPECT_EQ(window->StatsRange, 0);
    for (SongPanel* panel : window->SongPanels)
        EXPECT_EQ(panel->Stats->pixmap().toImage(), LegendPixmap(0, panel->Stats->size()).toImage());
    // Song 5 keeps position 3 but goes from four stars to five under range 0.
    EXPECT_TRUE(showsStars(4, 5));

    // A scroll redraw reuses the last ranking: a new play shows only after the next ranking.
    play(4, 20);
    // Panel p now shows song p + 2, so panel 2 holds song 4, whose 20 plays stay unranked until
    // ShowStats runs.
    window->VScroll1->setValue(1);
    EXPECT_EQ(rank(1), QStringLiteral("1 - 9")) << "song 3 on panel 1";
    EXPECT_TRUE(rank(2).isEmpty());
    window->ShowStats();
    EXPECT_EQ(rank(2), QStringLiteral("1 - 20"));
}

TEST_F(StatsView, WithTheNowPlayingViewUpTheStarsStayAndTheLabelsRenew)
{
    play(1, 2);
    window->ListView1->selectRow(1);
    window->ShowStats();
    ASSERT_TRUE(showsStars(0, 5));
    window->PanelPlaying->show();
    // Entry 0 is a filler that StatsCount() leaves out, so this list holds no plays and song 2
    // will rank first.
    PlayStats = std::vector<PlayStat>(1);
    play(2, 1);
    window->ListView1->selectRow(2);
    window->ShowStats();
    EXPECT_TRUE(rank(0).isEmpty());
    EXPECT_EQ(rank(1), QStringLiteral("1 - 1"));
    EXPECT_TRUE(showsStars(0, 5)) << "the panels' stars keep what they showed";
    EXPECT_EQ(window->imgStarsY->width(), app::Px(231 * 5));
}

TEST_F(StatsView, ResetAsksAndTheShutdownSaveWritesWhatIsLeft)
{
    play(1, 3);
    {
        // The scope ends this answerer before the second one is made below, so each records just
        // its own box.
        BoxAnswerer answers({QStringLiteral("btnCancel")});
        window->mnuResetStats_Click();
        EXPECT_EQ(answers.captions, QStringList{QStringLiteral("Song Rating Statistics")});
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Reset Song Statistics - Sure?")});
    }
    EXPECT_EQ(StatsCount(), 1) << "Cancel changes nothing";
    window->SaveStats();
    // Emptying the list first proves that the 3 plays come back from the file.
    PlayStats.clear();
    window->LoadStats();
    ASSERT_EQ(StatsCount(), 1);
    EXPECT_EQ(PlayStats[1].Count, QStringLiteral("3"));

    BoxAnswerer answers({QStringLiteral("imgOK")});
    window->mnuResetStats_Click();
    EXPECT_EQ(StatsCount(), 0);
    EXPECT_TRUE(rank(0).isEmpty());
    window->SaveStats();
    // The save has to replace the earlier record even with nothing left, or the next load would
    // bring song 1 back.
    EXPECT_TRUE(fixtures::ReadFile(StatsFile()).isEmpty());
    window->LoadStats();
    EXPECT_EQ(StatsCount(), 0);
}
