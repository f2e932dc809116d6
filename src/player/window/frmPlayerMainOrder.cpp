// Ordering the play list: by title, album, artist or tempo through the temporary list TempPL.m3u with its
// side file TempPL.VLB, back to the order before the first of these ("Order Off", through the default play
// list), and the beat-matching order after a list file is loaded, which sorts the rows in place and brings
// the engine's list into their order through the scratch list 2.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/SettingsFile.h"
#include "engine/Amp3dj.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListSideFile.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"

#include <QScrollBar>

#include <algorithm>

namespace player {

namespace {

constexpr int Yes = -1;

QString tempListFile()
{
    return app::AppFolder() + QStringLiteral("/TempPL.m3u");
}

} // namespace

void frmPlayerMain::OrderByTitle()
{
    orderBy(PlayListModel::ColTitle, false);
}

void frmPlayerMain::OrderByAlbum()
{
    orderBy(PlayListModel::ColAlbum, false);
}

void frmPlayerMain::OrderByArtist()
{
    orderBy(PlayListModel::ColArtist, false);
}

void frmPlayerMain::OrderByBPM()
{
    orderBy(PlayListModel::ColTempo, BPMOrderFastest == 1);
}

void frmPlayerMain::orderBy(int column, bool descending)
{
    // The first order keeps the list as it was, as the order that "Order Off" returns to.
    if (PlayListOrdered == 0) {
        SaveDefaultPlayList();
        PlayListOrdered = Yes;
    }
    for (int row = 0; row < ListRowCount(); ++row)
        ListModel->setCell(row, PlayListModel::ColOrder, QString::number(row + 1));
    sortRows(column, descending);
    CreateTempPlayList();
    LoadTempPlayList(0, ListView1);
}

void frmPlayerMain::sortRows(int column, bool descending)
{
    // The rows compare as text without regard to case (tempos have at least three digits, so they compare
    // as numbers up to 999); rows with equal keys keep their order.
    std::vector<PlayListModel::Cells> rows(static_cast<size_t>(ListRowCount()));
    for (int row = 0; row < ListRowCount(); ++row) {
        for (int c = 0; c < PlayListModel::ColumnCount; ++c)
            rows[static_cast<size_t>(row)][static_cast<size_t>(c)] = ListModel->cell(row, c);
    }
    const auto key = static_cast<size_t>(column);
    std::stable_sort(rows.begin(), rows.end(), [key, descending](const auto& a, const auto& b) {
        const int order = a[key].compare(b[key], Qt::CaseInsensitive);
        return descending ? order > 0 : order < 0;
    });
    for (int row = 0; row < ListRowCount(); ++row) {
        for (int c = 0; c < PlayListModel::ColumnCount; ++c)
            ListModel->setCell(row, c, rows[static_cast<size_t>(row)][static_cast<size_t>(c)]);
    }
}

void frmPlayerMain::CreateTempPlayList()
{
    // Each row still names, in its column 1, the row it was before the sort, and so its song's path.
    QStringList paths;
    for (int row = 1; row <= ListRowCount(); ++row)
        paths << PlayListPaths.value(static_cast<int>(app::Val(ListSubItem(row, PlayListModel::ColOrder))));
    app::WriteTextLines(tempListFile(), paths);
    writeRowsSideFile(SideFileName(tempListFile()));
}

void frmPlayerMain::LoadTempPlayList(int list, QTreeView* view)
{
    ClearAllLists(0, view);
    Amp3dj1->PlayListLoad(list, tempListFile());
    loadSideArrays(FindSideFile(tempListFile()));
    StatsResortNeeded = Yes;
    FillListView(list, view, [this] {
        unsetCursor();
        ListChanged = Yes;
        UpdateList();
    });
    SideFileLoaded = 0;
}

void frmPlayerMain::ResetOrder()
{
    if (PlayListOrdered == 0)
        return;
    ClearAllLists(0, ListView1);
    LoadDefaultPlayList(0, ListView1);
}

void frmPlayerMain::SortPlayList()
{
    sortRows(PlayListModel::ColTempo, true);
    // Every path is read from list 0 into list 2 before list 0 is emptied and filled again from it.
    Amp3dj1->PlayListRemove(2, -1);
    Amp3dj1->PlayListReset(2);
    const int rows = ListRowCount();
    for (int i = 0; i < rows; ++i) {
        const int number = static_cast<int>(app::Val(ListSubItem(i + 1, PlayListModel::ColIndex)));
        Amp3dj1->PlayListAdd(2, Amp3dj1->PlayListItem(0, number - 1, Amp3dj::FieldPath), i);
    }
    // Songs past the rows of a cancelled rebuild keep their order after the sorted ones.
    for (int i = rows; i < Amp3dj1->PlayListCount(0); ++i)
        Amp3dj1->PlayListAdd(2, Amp3dj1->PlayListItem(0, i, Amp3dj::FieldPath), i);
    Amp3dj1->PlayListRemove(0, -1);
    Amp3dj1->PlayListReset(0);
    PlayListPaths = QStringList{QString()};
    for (int i = 0; i < Amp3dj1->PlayListCount(2); ++i) {
        const QString path = Amp3dj1->PlayListItem(2, i, Amp3dj::FieldPath);
        Amp3dj1->PlayListAdd(0, path, i);
        PlayListPaths << path;
    }
    VScroll1->setValue(0);
    for (int row = 0; row < rows; ++row)
        ListModel->setCell(row, PlayListModel::ColIndex, QString::number(row + 1));
    ListChanged = Yes;
    UpdateList();
    showRow(1);
}

} // namespace player
