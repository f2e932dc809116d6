// The list tools on the player window: the resuming search and its resets, GotoSong, the lyrics and
// artist web-site hand-overs, and the add-to-favourites button that reads the song it is given.
#include "BoxAnswerer.h"
#include "SongViewTestSupport.h"

#include "player/panels/SongPanel.h"
#include "player/playlist/Favourites.h"
#include "player/skin/SkinImage.h"
#include "player/tools/ToolHooks.h"
#include "tags/PlayerTags.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

using namespace player;

namespace {

class ListTools : public SongViewTest {
protected:
    void SetUp() override
    {
        SongViewTest::SetUp();
        SearchField = 0;
        SearchLastRow = 0;
    }
    // Twenty songs whose artists are "Band 1" to "Band 20", every third one a rock band.
    void loadTwenty()
    {
        QStringList paths;
        for (int i = 1; i <= 20; ++i) {
            const QString artist =
                i % 3 == 0 ? QStringLiteral("Hard Rock Band %1").arg(i) : QStringLiteral("Band %1").arg(i);
            paths << WriteTaggedMp3(QStringLiteral("lt-%1.mp3").arg(i),
                                    {.title = QStringLiteral("Song %1").arg(i), .artist = artist});
        }
        load(paths);
        arrange();
    }
    void type(const QString& text) { QTest::keyClicks(window->txtSearch, text); }
    void press(Qt::Key key) { QTest::keyClick(window->txtSearch, key); }
    int searchPicture() const { return window->imgARR[16]->Picture(); }
};

// Answers the system message box that opens next with OK; records its title and text.
struct SystemBoxAnswerer {
    SystemBoxAnswerer()
    {
        QTimer::singleShot(10, [this] { answer(); });
    }
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this] { answer(); });
            return;
        }
        title = box->windowTitle();
        text = box->text();
        box->accept();
    }
    QString title;
    QString text;
};

} // namespace

TEST_F(ListTools, SearchWalksThroughTheMatchesAndStartsAgainOnlyWhenTheBoxIsEmptied)
{
    loadTwenty();
    window->imgARR_Click(18);
    EXPECT_EQ(SearchField, 2);
    EXPECT_EQ(window->imgARR[18]->Picture(), 125);
    EXPECT_EQ(window->imgARR[14]->Picture(), 122);
    EXPECT_EQ(window->imgARR[16]->toolTip(), QStringLiteral(" Search for Artist "));

    type(QStringLiteral("rock"));
    press(Qt::Key_Return);
    EXPECT_EQ(window->txtSearch->text(), QStringLiteral("rock")) << "Enter puts nothing into the box";
    EXPECT_EQ(SearchLastRow, 3);
    EXPECT_EQ(window->ListSelectedRow(), 3);
    EXPECT_EQ(SelectedPanel, 2) << "GotoSong selected the row's panel";
    EXPECT_EQ(searchPicture(), 94);
    QList<int> rows;
    for (int i = 0; i < 7; ++i) {
        window->imgARR_Click(16);
        rows << SearchLastRow;
    }
    EXPECT_EQ(rows, (QList<int>{6, 9, 12, 15, 18, 18, 18})) << "past the last match nothing changes";
    EXPECT_EQ(window->VScroll1->value(), 13) << "row 18 sits on the last full page";
    EXPECT_EQ(SelectedPanel, 4);

    // Another field keeps the start row; a search on it goes on after the last match.
    window->imgARR_Click(14);
    window->txtSearch->setText(QStringLiteral("song 2"));
    window->imgARR_Click(16);
    EXPECT_EQ(SearchLastRow, 20);

    // Emptying the box on a key release starts again at row 1.
    window->txtSearch->setText(QStringLiteral("x"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(SearchLastRow, 0);
    EXPECT_EQ(searchPicture(), 93);

    // Enter in an empty box only resets; the first key into an empty box resets too.
    SearchLastRow = 7;
    press(Qt::Key_Return);
    EXPECT_EQ(SearchLastRow, 0);
    EXPECT_EQ(window->ListSelectedRow(), 20) << "no search ran";
    SearchLastRow = 7;
    type(QStringLiteral("s"));
    EXPECT_EQ(SearchLastRow, 0);
}

TEST_F(ListTools, GotoSongScrollsThePanelsToThePageOfTheSelectedRow)
{
    loadTwenty();
    // Row, scroll value, panel; a row on the first page scrolls back to the top.
    const int cases[][3] = {{10, 7, 2}, {19, 13, 5}, {3, 0, 2}, {14, 7, 6}, {7, 0, 6}};
    for (const auto& c : cases) {
        window->ListView1->selectRow(c[0]);
        window->GotoSong();
        EXPECT_EQ(window->VScroll1->value(), c[1]) << c[0];
        EXPECT_EQ(SelectedPanel, c[2]) << c[0];
        EXPECT_EQ(window->SelectedSongPath, engine->PlayListItem(0, c[0] - 1, Amp3dj::FieldPath)) << c[0];
    }
}

TEST_F(ListTools, LyricsSearchHandsOverTheSelectedPanelsWords)
{
    EXPECT_TRUE(window->imgARR[22]->isEnabled());
    int lyricsOpened = 0;
    ShowLyricsEditor = [&](frmPlayerMain& asking) {
        EXPECT_EQ(&asking, window.get());
        ++lyricsOpened;
    };
    SongPanel* panel = window->SongPanels[0];
    SelectedPanel = 0;
    window->SelectedSongPath = QStringLiteral("/m/song.mp3");

    panel->Artist->setText(QStringLiteral(" "));
    panel->Title->clear();
    SystemBoxAnswerer box;
    window->imgARR_Click(22);
    EXPECT_EQ(box.title, QStringLiteral("Search Lyrics"));
    EXPECT_EQ(box.text, QStringLiteral("Need Artist or Track Title"));
    EXPECT_EQ(lyricsOpened, 0);

    panel->Artist->clear();
    panel->Title->setText(QStringLiteral("My Song"));
    window->imgARR_Click(22);
    EXPECT_EQ(LyricsSearchText, QStringLiteral("+My+Song"));
    EXPECT_EQ(LyricsSongFile, QStringLiteral("/m/song.mp3"));
    EXPECT_EQ(lyricsOpened, 1);
    // The menu entry asks the same; the toolbar button opens the editor without touching the two values.
    LyricsSearchText.clear();
    window->mnuSearch->trigger();
    EXPECT_EQ(LyricsSearchText, QStringLiteral("+My+Song"));
    LyricsSongFile = QStringLiteral("/m/kept.mp3");
    LyricsSearchText.clear();
    QTest::mouseClick(window->btnLyrics, Qt::LeftButton);
    EXPECT_EQ(lyricsOpened, 3);
    EXPECT_EQ(LyricsSongFile, QStringLiteral("/m/kept.mp3"));
    EXPECT_TRUE(LyricsSearchText.isEmpty());
    ShowLyricsEditor = nullptr;

    // The artist web site asks for an artist first.
    BoxAnswerer answers({});
    window->imgARR_Click(23);
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("No song selected with artist name")});
}

TEST_F(ListTools, TheFavouritesButtonFollowsPlaybackAndStoresTheGivenSongsTags)
{
    for (const QString& file : {FavsFile(), FavsDefFile(), FavsDefTagFile()})
        QFile::remove(file);
    LoadFavourites();
    SkinImage* add = window->imgARR[29];
    EXPECT_TRUE(add->isHidden());
    window->btnHideLyrics[10]->show();
    EXPECT_FALSE(add->isHidden()) << "offered while a song plays";
    window->btnHideLyrics[10]->hide();
    EXPECT_TRUE(add->isHidden());

    const QString song = WriteTaggedMp3(QStringLiteral("lt-fav.mp3"), {.title = QStringLiteral("Fav"),
                                                                       .album = QStringLiteral("Best, \"Of\""),
                                                                       .artist = QStringLiteral("Band"),
                                                                       .tempo = QStringLiteral("127.6")});
    window->Tags->ReadTitle = QStringLiteral("Some other song");
    window->DeckSongPath = song;
    BoxAnswerer answers({});
    window->imgARR_Click(29);
    window->imgARR_Click(29);
    EXPECT_EQ(answers.texts,
              (QStringList{QStringLiteral("Song added to favourites"), QStringLiteral("Song already in favourites")}));
    EXPECT_EQ(answers.captions.value(0), QStringLiteral("Favourites"));
    ASSERT_EQ(FavouriteCount, 1);
    EXPECT_EQ(FavouriteLabels[1], QStringLiteral("Fav - Band"));
    EXPECT_EQ(FavouriteAlbums[1], QStringLiteral("Best, \"Of\""));
    EXPECT_EQ(FavouriteTempos[1], QStringLiteral("127.6"));
    EXPECT_EQ(window->Tags->ReadTitle, QStringLiteral("Some other song")) << "the window's fields stay";
}
