// The song panels' cover pop-up on the player window: what it offers, copy and paste between panels,
// the message for a song that takes no cover, and the cover search with its album and artist writes.
#include "BoxAnswerer.h"
#include "SongViewTestSupport.h"

#include "app/AppFolder.h"
#include "player/panels/SongPanel.h"
#include "player/skin/SkinImage.h"
#include "tags/PlayerTags.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>

using namespace player;

namespace {

// The fixture loads four songs whose order fixes the panel numbers the tests use: 0 has a cover,
// album and artist, 1 has album and artist but no cover, 2 is an OGG file, and 3 has a title
// alone. Panel 4 stays without a song.
class CoverMenu : public SongViewTest {
protected:
    void SetUp() override
    {
        SongViewTest::SetUp();
        // CoverCopied lives outside the fixture, so a 1 left by another test would enable Paste
        // before anything was copied here.
        CoverCopied = 0;
        covered = WriteTaggedMp3(QStringLiteral("cm-covered.mp3"), {.title = QStringLiteral("Covered"),
                                                                    .album = QStringLiteral("LP"),
                                                                    .artist = QStringLiteral("Band"),
                                                                    .cover = Qt::blue});
        bare = WriteTaggedMp3(
            QStringLiteral("cm-bare.mp3"),
            {.title = QStringLiteral("Bare"), .album = QStringLiteral("Album"), .artist = QStringLiteral("Artist")});
        ogg = fixtures::TempPath(QStringLiteral("cm-song.ogg"));
        // The tone goes through a WAV file first because ffmpeg makes the OGG from it; the ASSERT
        // stops the set-up if that conversion fails.
        const QString wav = WriteTone(QStringLiteral("cm-song.wav"));
        ASSERT_TRUE(fixtures::FfmpegConvert(wav, ogg, {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}));
        untagged = WriteTaggedMp3(QStringLiteral("cm-untagged.mp3"), {.title = QStringLiteral("Untagged")});
        load({covered, bare, ogg, untagged});
        arrange();
    }
    // Opens the pop-up of panel i as a click on its cover (or its search button) does, and closes it.
    void open(int i, bool fromSearchButton = false)
    {
        if (fromSearchButton)
            window->btnCoverSearch_Click(i);
        else
            window->AlbumCover_Click(i);
        // The three states are read while the pop-up is still open. Closing it hides the search
        // entry again, so reading after hide() would report searchShown as false even for the
        // search button.
        shown = window->mnuCopyPaste->isVisible();
        searchShown = window->mnuSearchCover->isVisible();
        searchEnabled = window->mnuSearchCover->isEnabled();
        window->mnuCopyPaste->hide();
    }
    QString covered, bare, ogg, untagged;
    bool shown = false;
    bool searchShown = false;
    bool searchEnabled = false;
};

// The tests compare one channel of the middle pixel with a threshold of 200 instead of an exact
// colour, which leaves room for the small shifts of a lossy picture format.
QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST_F(CoverMenu, CopyFromACoveredPanelAndPasteIntoOneWithout)
{
    // Panel 1 is opened before anything is copied, so both entries are off for different reasons:
    // no cover to copy, and no copied picture to paste.
    open(1);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(window->mnuCopy->isEnabled()) << "a panel without a cover offers no copy";
    EXPECT_FALSE(window->mnuPaste->isEnabled()) << "nothing copied yet";
    EXPECT_FALSE(searchShown);

    open(0);
    EXPECT_TRUE(window->mnuCopy->isEnabled());
    EXPECT_FALSE(window->mnuPaste->isEnabled());
    window->mnuCopy_Click();
    EXPECT_EQ(CoverCopied, 1);
    EXPECT_GT(centre(window->imgCopy).blue(), 200);
    EXPECT_EQ(QGuiApplication::clipboard()->image(), window->imgCopy) << "Copy is the one command that uses it";

    // Panel 1 again, now with a picture copied and through the search button, so Paste turns on
    // and the search entry appears.
    open(1, true);
    EXPECT_TRUE(window->mnuPaste->isEnabled());
    EXPECT_TRUE(searchShown) << "from the search button";
    EXPECT_FALSE(searchEnabled) << "the tag editor is not connected";
    // This asks the live menu entry, while searchShown above holds what was seen during the open
    // pop-up.
    EXPECT_FALSE(window->mnuSearchCover->isVisible()) << "hidden again once the pop-up closed";
    window->mnuPaste_Click();
    EXPECT_GT(centre(window->SongPanels[1]->cover()).blue(), 200);
    EXPECT_TRUE(window->SongPanels[1]->btnCoverSearch->isHidden());
    // The paste has already put the picture on the panel, so the check above would pass without
    // any write. Marking the list as changed and updating it draws the panels afresh, and the
    // cover must then come from the song.
    window->ListChanged = -1;
    window->UpdateList();
    EXPECT_GT(centre(window->SongPanels[1]->cover()).blue(), 200) << "the song now holds the cover";

    // A panel without a song opens nothing.
    window->SongPanels[4]->Title->clear();
    open(4, true);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(window->mnuSearchCover->isVisible());
}

TEST_F(CoverMenu, PastingIntoAnOggSongShowsTheCoverAndWritesNothing)
{
    // Filling imgCopy and setting CoverCopied by hand gives the state a Copy leaves behind,
    // without needing a panel with a green cover.
    window->imgCopy = QImage(20, 20, QImage::Format_RGB32);
    window->imgCopy.fill(Qt::green);
    CoverCopied = 1;
    const QByteArray before = fixtures::ReadFile(ogg);
    open(2);
    // The answerer has to exist before the paste, since the message box opens inside that call; it
    // records the caption and text.
    BoxAnswerer answers({});
    window->mnuPaste_Click();
    EXPECT_EQ(answers.captions, QStringList{QStringLiteral("Paste Image")});
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Cannot paste to OGG")});
    EXPECT_GT(centre(window->SongPanels[2]->cover()).green(), 200) << "shown until the panel is next drawn";
    EXPECT_EQ(fixtures::ReadFile(ogg), before);
}

TEST_F(CoverMenu, TheCoverSearchPastesTheChosenCoverAndWritesOnlyRealTexts)
{
    frmPlayerMain::CoverSearchRequest asked;
    bool placeholderThere = false;
    QImage chosen(16, 16, QImage::Format_RGB32);
    chosen.fill(Qt::red);
    // The callback captures this variable by reference, so assigning a null image to it further
    // down changes what the same callback returns.
    QImage answer = chosen;
    player::ShowCoverSearch = [&](frmPlayerMain&, const frmPlayerMain::CoverSearchRequest& request) {
        asked = request;
        // The placeholder file is read inside the callback because the folder is emptied once the
        // search returns; a check after the click would find nothing.
        placeholderThere = fixtures::ReadFile(request.Placeholder) == "WER\r\n";
        return answer;
    };
    // The hook is global and its callback refers to locals of this test. The guard is declared
    // after them, so it clears the hook before they are destroyed, also when a failed ASSERT
    // leaves early.
    const auto uninstall = qScopeGuard([] { player::ShowCoverSearch = nullptr; });
    open(1, true);
    EXPECT_TRUE(searchEnabled);
    window->mnuSearchCover_Click();
    EXPECT_EQ(asked.Title, QStringLiteral("Bare"));
    EXPECT_EQ(asked.Album, QStringLiteral("Album"));
    EXPECT_EQ(asked.Artist, QStringLiteral("Artist"));
    EXPECT_TRUE(placeholderThere);
    EXPECT_EQ(QDir(app::TmpFilesFolder()).entryList(QDir::Files), QStringList{}) << "emptied after the search";
    EXPECT_GT(centre(window->SongPanels[1]->cover()).red(), 200);
    EXPECT_EQ(window->imgCopy, chosen) << "a later paste pastes the found cover";

    // The untagged song's panel shows "No ID Tag": no search, nothing written.
    open(3, true);
    BoxAnswerer answers({});
    const QByteArray before = fixtures::ReadFile(untagged);
    window->mnuSearchCover_Click();
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Need Artist and Album to search.")});
    EXPECT_EQ(answers.captions, QStringList{QStringLiteral("Tag Search")});
    EXPECT_EQ(fixtures::ReadFile(untagged), before) << "\"No ID Tag\" is never written";

    // Closed without a choice: no cover, the changed texts are still written.
    answer = QImage();
    open(0, true);
    // Typing into the panel makes its album differ from the stored "LP", which gives the search
    // something to write although no cover was chosen.
    window->SongPanels[0]->Album->setText(QStringLiteral("New LP"));
    window->mnuSearchCover_Click();
    window->ListChanged = -1;
    window->UpdateList();
    EXPECT_EQ(window->SongPanels[0]->Album->text(), QStringLiteral("LP")) << "the list keeps its columns";
    // Selecting the song reads its tags into Tags, so ReadAlbum shows what the file holds, while
    // the panel text checked above still comes from the list.
    window->SelectSong(0);
    EXPECT_EQ(window->Tags->ReadAlbum, QStringLiteral("New LP"));
}
