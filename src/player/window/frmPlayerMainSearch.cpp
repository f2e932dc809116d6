// The list tools of the player window: the search box with its field selectors, the lyrics and artist
// web-site searches for the selected song panel, the add-to-favourites button, and GotoSong. Builds the
// tools and has the statistics, cover and favourites concerns build theirs.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/ListSearch.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/EventHook.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>

namespace player {

namespace {

constexpr int SearchButton = 16;
constexpr int AddToFavourites = 29;

// The field selectors: index, caption, pictures off and on, the search button's tool tip.
struct FieldSelector {
    int index;
    const char* caption;
    int off;
    int on;
    const char* searchTip;
};
// A selector's place in this table is the SearchField value, and searchColumn adds that value to
// ColTitle, so the order must stay title, album, artist. Album, at place 1, gives ColTitle + 1.
constexpr FieldSelector FieldSelectors[] = {
    {14, "Title", 122, 126, " Search for Song Title "},
    {17, "Album", 120, 124, " Search for Album "},
    {18, "Artist", 121, 125, " Search for Artist "},
};

// The list view's columns 2, 3 and 4 (title, album, artist) by SearchField.
int searchColumn(int field)
{
    // The clamp keeps an odd SearchField on a searchable column: -1 searches titles, 5 searches
    // artists.
    return PlayListModel::ColTitle + std::clamp(field, 0, 2);
}

bool missingCaption(const QString& caption)
{
    return caption.isEmpty() || caption == QLatin1String(" ");
}

} // namespace

void frmPlayerMain::setupListTools()
{
    txtSearch = new QLineEdit(PanelTop);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    app::SetTwips(txtSearch, 10875, 645, 1530, 240);
    new EventHook(txtSearch, [this](QEvent* event) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Both Enter keys arrive as 13. Keys that carry no text, such as Shift or the arrows,
            // arrive as 0, since an empty string has no first character to read.
            return txtSearch_KeyPress(enter ? 13 : key->text().isEmpty() ? 0 : key->text().at(0).unicode());
        }
        // A key press is seen before the box applies it, so only the release can tell that this
        // key emptied the box.
        if (event->type() == QEvent::KeyRelease)
            txtSearch_KeyUp();
        return false;
    });

    // Title starts with its "on" picture 126, Album and Artist with their "off" pictures 120 and
    // 121, which agrees with the title tip on the search button.
    const struct {
        int index;
        int picture;
        double left, top, width, height;
        const char* caption;
        const char* tip;
    } tools[] = {
        {SearchButton, 93, 12435, 645, 330, 240, "", " Search for Song Title "},
        {14, 126, 12795, 645, 660, 240, "Title", " Select Title for Search "},
        {17, 120, 13485, 645, 660, 240, "Album", " Select Album for Search "},
        {18, 121, 14175, 645, 660, 240, "Artist", " Select Artist for Search "},
        {22, 129, 11985, 45, 570, 225, "Lyrics", " Search for lyrics "},
        {23, 129, 12585, 45, 570, 225, "Website", " Search for selected play list artist website "},
        {AddToFavourites, 129, 13185, 45, 570, 225, "+ Fav", " Add to Favourites "},
    };
    for (const auto& t : tools) {
        SkinImage* tool = MakeImage(PanelTop, Element("imgARR", t.index), t.picture, t.left, t.top, t.width, t.height,
                                    QLatin1String(t.tip));
        tool->setCaption(QLatin1String(t.caption));
        imgARR[t.index] = tool;
        // The index is captured by value because t ends with the loop, while the click comes
        // later.
        connect(tool, &SkinImage::Click, this, [this, index = t.index] { imgARR_Click(index); });
    }
    // Offered only while a song plays: it comes and goes with the go-to-now-playing button.
    SkinImage* nowPlaying = btnHideLyrics[10];
    // isHidden tells whether the button itself was hidden; isVisible would also be false just
    // because the window is not on screen yet. btnHideLyrics[10] must exist before this runs.
    imgARR[AddToFavourites]->setVisible(!nowPlaying->isHidden());
    new EventHook(nowPlaying, [this](QEvent* event) {
        // These two events follow an explicit show or hide of the button, not the window being
        // minimised.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            imgARR[AddToFavourites]->setVisible(event->type() == QEvent::ShowToParent);
        return false;
    });

    setupStats();
    setupCovers();
    setupFavourites();
}

void frmPlayerMain::imgARR_Click(int Index)
{
    switch (Index) {
    case 14:
    case 17:
    case 18:
        for (const FieldSelector& f : FieldSelectors) {
            imgARR[f.index]->setPicture(f.index == Index ? f.on : f.off);
            if (f.index == Index) {
                // The distance from the table's start is the new field: the entry for index 18
                // gives 2, the artist.
                SearchField = static_cast<int>(&f - FieldSelectors);
                imgARR[SearchButton]->setToolTip(QLatin1String(f.searchTip));
            }
        }
        break;
    case SearchButton: {
        const QString text = txtSearch->text();
        const int column = searchColumn(SearchField);
        const int row = FindNextMatch(
            ListRowCount(), [this, column](int r) { return ListSubItem(r, column); }, text, SearchLastRow);
        // Rows count from 1, so 0 means no match; the selection and SearchLastRow then stay as
        // they were.
        if (row == 0)
            break;
        imgARR[SearchButton]->setPicture(94);
        // The row is selected before GotoSong, which takes its row from the list's selection.
        ListView1->selectRow(row);
        SearchLastRow = row;
        GotoSong();
        break;
    }
    case 22:
        searchLyrics();
        break;
    case 23:
        mnuOW_Click();
        break;
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
        OrderSelector_Click(Index);
        break;
    case AddToFavourites:
        // What is added is the song last loaded on a deck, not the row selected in the list.
        UpdateFavs(DeckSongPath);
        break;
    default:
        break;
    }
}

bool frmPlayerMain::txtSearch_KeyPress(int KeyAscii)
{
    // An empty box forgets the last match before Enter is handled, so the next search does not go
    // on from an old row.
    if (txtSearch->text().isEmpty()) {
        SearchLastRow = 0;
        imgARR[SearchButton]->setPicture(93);
    }
    if (KeyAscii != 13)
        return false;
    imgARR_Click(SearchButton);
    return true;
}

void frmPlayerMain::txtSearch_KeyUp()
{
    if (!txtSearch->text().isEmpty())
        return;
    SearchLastRow = 0;
    imgARR[SearchButton]->setPicture(93);
}

void frmPlayerMain::GotoSong()
{
    const int row = ListSelectedRow();
    VScroll1->setValue(GotoSongTop(row, VisiblePanels, ListRowCount()));
    // The scroll value is read back because the bar limits it to its range. It counts from 0 and
    // rows from 1: row 12 with the value at 9 is panel 2. Row 0 with the value at 0 gives -1, and
    // no panel is selected.
    const int panel = row - VScroll1->value() - 1;
    if (panel >= 0 && panel <= std::min(VisiblePanels, 6))
        SelectSong(panel);
}

void frmPlayerMain::searchLyrics()
{
    const SongPanel* panel = SongPanels[std::clamp(SelectedPanel, 0, 6)];
    const QString artist = panel->Artist->text();
    const QString title = panel->Title->text();
    // One of the two is enough to search with; only when both are missing does the search stop.
    if (missingCaption(artist) && missingCaption(title)) {
        QMessageBox::information(this, QStringLiteral("Search Lyrics"), QStringLiteral("Need Artist or Track Title"));
        return;
    }
    // The editor hook receives only the window, so the song file and the search words are set
    // before it is called.
    LyricsSongFile = SelectedSongPath;
    LyricsSearchText = SearchQueryWords(artist + QLatin1Char(' ') + title);
    if (ShowLyricsEditor)
        ShowLyricsEditor(*this);
}

} // namespace player
