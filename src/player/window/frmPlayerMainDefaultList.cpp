// The default play list on the player window: saving the list to plst.m3u and plst.VLB, reading them into
// the shared default-list arrays and back, loading them into the engine, the insert protocol that other
// windows use, finding the playing song, and the moves (one place up or down, or to a clicked row), which
// all go through those files so that the list view is rebuilt without reading any tags.
#include "player/window/frmPlayerMain.h"

#include "app/RuntimeText.h"
#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListSideFile.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>

namespace player {

namespace {

constexpr int Yes = -1;

} // namespace

bool frmPlayerMain::SaveDefaultPlayList()
{
    // A list of one song is saved too, so that the edits that read the files back act on the list as it
    // is; an empty list writes nothing. A list that could not be saved keeps its old side file.
    if (Amp3dj1->PlayListCount(0) < 1)
        return true;
    return Amp3dj1->PlayListSave(0, DefaultListFile(), Amp3dj::FormM3U) == Amp3dj::Ok &&
           writeRowsSideFile(DefaultListSideFile());
}

bool frmPlayerMain::writeRowsSideFile(const QString& sidePath) const
{
    std::vector<SongColumns> side;
    const int rows = ListRowCount();
    side.reserve(static_cast<size_t>(rows));
    for (int row = 1; row <= rows; ++row)
        side.push_back({ListSubItem(row, 2), ListSubItem(row, 3), ListSubItem(row, 4), ListSubItem(row, 5)});
    return WriteSideFile(sidePath, side);
}

void frmPlayerMain::ReadDefaultPlayList()
{
    ReadDefaultListFiles();
}

void frmPlayerMain::WriteDefaultPlayList()
{
    WriteDefaultListFiles();
}

bool frmPlayerMain::loadSideArrays(const QString& sidePath)
{
    SideFileLoaded = 0;
    if (!QFileInfo::exists(sidePath))
        return false;
    SideFileLoaded = Yes;
    SideTitles = SideAlbums = SideArtists = SideTempos = QStringList{QString()};
    for (const SongColumns& entry : ReadSideFile(sidePath)) {
        SideTitles << entry.title;
        SideAlbums << entry.album;
        SideArtists << entry.artist;
        SideTempos << entry.tempo;
    }
    return true;
}

void frmPlayerMain::LoadDefaultPlayList(int list, QTreeView* view, std::function<void()> then)
{
    if (const int row = ListSelectedRow(); row > 0)
        m_defaultListRow = row;
    Amp3dj1->PlayListLoad(list, DefaultListFile(), 0);
    loadSideArrays(FindSideFile(DefaultListFile()));
    StatsResortNeeded = Yes;
    FillListView(list, view, [this, then = std::move(then)] {
        unsetCursor();
        ListChanged = Yes;
        UpdateList();
        Thetxt[2]->setText(QString::number(ListRowCount()) + QStringLiteral(" Songs"));
        if (m_defaultListRow >= 1 && m_defaultListRow <= ListRowCount()) {
            ListView1->selectRow(m_defaultListRow);
            GotoSong();
        }
        if (then)
            then();
    });
    SideFileLoaded = 0;
}

void frmPlayerMain::showRow(int row)
{
    if (row < 1 || row > ListRowCount())
        return;
    ListView1->selectRow(row);
    ListView1_Click();
}

void frmPlayerMain::takeDefaultList()
{
    SaveDefaultPlayList();
    ReadDefaultPlayList();
    // The engine's list is the list: files left from an earlier list never add to it.
    KeepDefaultListEntries(Amp3dj1->PlayListCount(0));
}

void frmPlayerMain::reloadDefaultList(std::function<void()> then)
{
    WriteDefaultPlayList();
    LoadDefaultPlayList(0, ListView1, std::move(then));
}

bool frmPlayerMain::InsertSongs(const std::vector<PlayListEntry>& songs, std::function<void()> then)
{
    if (ListEditBusy() || !AnyListEntry(songs))
        return false;
    takeDefaultList();
    const int position =
        InsertPosition(filepick::AddSongsMode, DefaultListLast + 1, ListSelectedRow(), SongPlaying, NowPlayingIndex);
    InsertDefaultListEntries(position, songs);
    reloadDefaultList([this, then = std::move(then)] {
        if (filepick::AddSongsMode == 2 && SongPlaying == 1)
            FindNowPlaying();
        if (then)
            then();
    });
    return true;
}

void frmPlayerMain::FindNowPlaying()
{
    if (SongPlaying == 0)
        return;
    int found = 0;
    for (int row = 1; row <= ListRowCount() && found == 0; ++row) {
        // An empty title holds nothing, not even an empty now-playing title.
        const QString title = ListSubItem(row, 2);
        if (!title.isEmpty() && app::InStrNoCase(title, NowPlayingTitle) > 0)
            found = row;
    }
    if (found == 0)
        return;
    ListView1->selectRow(found);
    SelectedListIndex = found;

    // Scroll the panels only when the row is outside them, so that it shows on the last one.
    const int V = VisiblePanels;
    if (found <= V) {
        VScroll1->setValue(0);
    } else {
        const int shown = found - VScroll1->value();
        if (shown > V + 1 || shown <= 0) {
            VScroll1->setMaximum(std::max(VScroll1->maximum(), found - V - 1));
            VScroll1->setValue(found - V - 1);
        }
    }
    ListView1_Click();
}

void frmPlayerMain::MoveButton_Click(int Index)
{
    const int selected = ListSelectedRow();
    const bool down = Index == 3;
    if (ListEditBusy() || selected == 0 || (down && selected >= ListRowCount()) || (!down && selected <= 1))
        return;
    setCursor(Qt::WaitCursor);
    MoveSelectedSong(ListView1, down ? 0 : -1, [this] {
        ListView1_Click();
        unsetCursor();
    });
}

void frmPlayerMain::MoveSelectedSong(QTreeView* view, int direction, std::function<void()> then)
{
    const int rows = ListRowCount();
    const int p = ListSelectedRow() - 1;
    if (rows == 0 || p < 0)
        return;
    if ((direction == -1 && p == 0) || (direction == 0 && p >= rows - 1)) {
        view->setFocus();
        return;
    }
    takeDefaultList();
    MoveList(direction == -1);
    reloadDefaultList([this, p, direction, then = std::move(then)] {
        ListView1->selectRow(direction == -1 ? p : p + 2);
        if (then)
            then();
    });
}

void frmPlayerMain::MoveList(bool up)
{
    const int p = ListSelectedRow() - 1;
    SwapDefaultListEntries(p, up ? p - 1 : p + 1);
}

void frmPlayerMain::MoveListTo(int from)
{
    MoveToIndex = ListSelectedRow() - 1;
    MoveDefaultListEntry(from, MoveToIndex);
}

void frmPlayerMain::DoMove()
{
    if (ListEditBusy())
        return;
    takeDefaultList();
    MoveListTo(MoveFromIndex);
    reloadDefaultList([this] {
        if (SongPlaying == 1)
            FindNowPlaying();
        else
            showRow(MoveToIndex + 1);
    });
}

} // namespace player
