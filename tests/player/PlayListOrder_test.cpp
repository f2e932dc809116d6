// Ordering the play list: the four orders through TempPL.m3u and TempPL.VLB, "Order Off" back to the order
// before the first of them, and the beat-matching order through the engine's scratch list.
#include "PlayListTestSupport.h"

#include "app/SettingsFile.h"
#include "player/playlist/PlayListModel.h"
#include "player/skin/SkinImage.h"

using namespace player;

namespace {

class PlayListOrder : public PlayListTest {
protected:
    // Every row shows the song that the engine has at its place, and the temporary list agrees.
    void expectListsAgree(const QStringList& names)
    {
        EXPECT_EQ(engineNames(), names);
        EXPECT_EQ(titles(), songTitles(names));
        for (int row = 1; row <= window->ListRowCount(); ++row)
            EXPECT_EQ(window->PlayListPaths.value(row), engine->PlayListItem(0, row - 1, Amp3dj::FieldPath));
    }
    static QString programFile(const char* name) { return app::AppFolder() + QLatin1Char('/') + QLatin1String(name); }
};

} // namespace

TEST_F(PlayListOrder, TitleAlbumAndArtistOrdersAreAscendingAndWriteTheTemporaryList)
{
    loadList({"Beta", "alpha", "Gamma"});
    window->imgARR_Click(24);
    expectListsAgree({"alpha", "Beta", "Gamma"});
    EXPECT_EQ(window->imgARR[24]->Picture(), 126);
    EXPECT_EQ(window->imgARR[27]->Picture(), 119);
    EXPECT_EQ(PlayListOrdered, -1);
    EXPECT_EQ(app::ReadTextLines(programFile("TempPL.m3u")), (QStringList{song("alpha"), song("Beta"), song("Gamma")}));
    EXPECT_EQ(app::ReadTextLines(programFile("TempPL.VLB")).value(4), QStringLiteral("Song Beta"));

    window->imgARR_Click(25); // albums "Album alpha" ... in the same order
    expectListsAgree({"alpha", "Beta", "Gamma"});
    window->imgARR_Click(26); // equal artists keep their order
    expectListsAgree({"alpha", "Beta", "Gamma"});

    window->imgARR_Click(27);
    ASSERT_TRUE(settle());
    expectListsAgree({"Beta", "alpha", "Gamma"});
    EXPECT_EQ(PlayListOrdered, 0);
    EXPECT_EQ(window->imgARR[27]->Picture(), 123);
}

TEST_F(PlayListOrder, TempoOrderFollowsTheSetupsDirectionAndComparesAsText)
{
    BPMMode = 1;
    const struct {
        int fastest;
        QStringList expected;
    } cases[] = {{1, {"D", "A", "B", "C"}}, {0, {"C", "B", "A", "D"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fastest);
        PlayListOrdered = 0;
        loadList({"A", "B", "C", "D"}, {"128", "095", "000", "140"});
        BPMOrderFastest = c.fastest;
        window->OrderByBPM();
        expectListsAgree(c.expected);
    }
    PlayListOrdered = 0;
    BPMOrderFastest = 0;
    loadList({"A", "B"}, {"128", "1000"});
    window->OrderByBPM();
    expectListsAgree({"B", "A"}); // 1000 comes before 128 as text
}

TEST_F(PlayListOrder, OrderOffReturnsToTheOrderBeforeTheFirstOrderOnly)
{
    loadList({"C", "A", "B"});
    window->imgARR_Click(27);
    expectListsAgree({"C", "A", "B"});

    window->OrderByTitle();
    window->OrderByAlbum();
    window->ResetOrder();
    ASSERT_TRUE(settle());
    expectListsAgree({"C", "A", "B"});

    // A list of one song comes back as itself, not as an older saved list.
    loadList({"Z"});
    PlayListOrdered = 0;
    window->OrderByTitle();
    window->ResetOrder();
    ASSERT_TRUE(settle());
    expectListsAgree({"Z"});
}

TEST_F(PlayListOrder, AnEmptyListStaysEmptyAndWritesEmptyTemporaryFiles)
{
    window->OrderByTitle();
    EXPECT_EQ(engine->PlayListCount(0), 0);
    EXPECT_EQ(window->ListRowCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(programFile("TempPL.m3u")));
    EXPECT_TRUE(app::ReadTextLines(programFile("TempPL.m3u")).isEmpty());
    EXPECT_TRUE(app::ReadTextLines(programFile("TempPL.VLB")).isEmpty());
}

TEST_F(PlayListOrder, AfterTheBeatOrderTheOtherOrdersStillMatchTitlesToSongs)
{
    BPMMode = 1;
    loadList({"P", "Q", "R"}, {"100", "120", "110"});
    window->SortPlayList();
    expectListsAgree({"Q", "R", "P"});
    EXPECT_EQ(window->ListSubItem(1, PlayListModel::ColIndex), QStringLiteral("1"));
    EXPECT_EQ(window->ListSelectedRow(), 1);
    window->OrderByArtist();
    expectListsAgree({"Q", "R", "P"});
    window->OrderByTitle();
    expectListsAgree({"P", "Q", "R"});
}
