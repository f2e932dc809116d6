// Clearing the play list (btnClearPlayList, ClearAllLists) and removing the selected song
// (btnRemoveSelected), which goes through the default play-list files like the moves.
#include "player/window/frmPlayerMain.h"

#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "tags/PlayerTags.h"
#include "tags/TagValues.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>

namespace player {

namespace {

constexpr int Yes = -1;
constexpr int ButtonUp = 129;
constexpr int ButtonPressed = 130;

} // namespace

void frmPlayerMain::ClearAllLists(int, QTreeView*)
{
    for (int list : {0, 2})
        Amp3dj1->PlayListRemove(list, -1);
    for (int list : {0, 2})
        Amp3dj1->PlayListReset(list);
    ListModel->resetRows(0);
    PlayListPaths = QStringList{QString()};
    VScroll1->setValue(0);
    VScroll1->setMaximum(0);
    for (SongPanel* panel : SongPanels) {
        panel->setCover(imgNoImage);
        panel->ListRanking->clear();
        panel->Stars->clear();
    }
    // A deck that only names a song of the old list would load nothing: it becomes empty. A deck that
    // plays or pauses keeps its song.
    for (int deck = 0; deck < 2; ++deck) {
        const int status = Amp3dj1->PlayerStatus(deck);
        if (status != Amp3dj::StatusPlaying && status != Amp3dj::StatusPaused)
            ClearDeck(deck);
    }
    ListChanged = Yes;
    UpdateList();
}

void frmPlayerMain::btnClearPlayList_MouseDown(int, int, int, int)
{
    btnClearPlayList->setPicture(ButtonPressed);
    // Tempo mode goes off with the press, whatever the answer to the question.
    BPMMode = 0;
}

void frmPlayerMain::btnClearPlayList_MouseUp(int, int, int, int)
{
    btnClearPlayList->setPicture(ButtonUp);
    if (ListEditBusy())
        return;
    Message(QStringLiteral("Play List"), QStringLiteral("Clear Play List?"), 1);
    if (MessageAnswer == 1)
        return;
    if (ListRowCount() == 0) {
        Message(QStringLiteral("Play List"), QStringLiteral("Play list empty!"), 0);
        return;
    }
    setCursor(Qt::WaitCursor);
    ClearAllLists(0, ListView1);
    unsetCursor();
    SelectSong(0);
    Thetxt[2]->clear();

    tags::PlayerTags& t = *Tags;
    t.ReadTitle.clear();
    t.ReadAlbum.clear();
    t.ReadArtist.clear();
    tags::TagYear.clear();
    tags::TagGenre.clear();
    txtLyrics->clear();
    t.CurrentLyrics.clear();
    LyricsOff();

    PlayListOrdered = 0;
    ShowOrderSelectors(27);
    // Writes nothing for the empty list: the default play-list files keep the list from before the clear.
    SaveDefaultPlayList();
}

void frmPlayerMain::btnRemoveSelected_MouseDown(int, int, int, int)
{
    btnRemoveSelected->setPicture(ButtonPressed);
}

void frmPlayerMain::btnRemoveSelected_MouseUp(int, int, int, int)
{
    btnRemoveSelected->setPicture(ButtonUp);
    if (ListEditBusy())
        return;
    Message(QStringLiteral("Play List"), QStringLiteral("Remove Selected Song from Play List?"), 1);
    if (MessageAnswer == 1)
        return;
    const int selected = ListSelectedRow();
    if (ListRowCount() == 0 || selected == 0)
        return;
    takeDefaultList();
    RemoveDefaultListEntry(selected - 1);
    reloadDefaultList([this] {
        if (filepick::AddSongsMode == 2 && SongPlaying == 1)
            FindNowPlaying();
    });
}

} // namespace player
