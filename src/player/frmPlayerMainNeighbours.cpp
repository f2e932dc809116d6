// The entry points of the player's neighbours that start-up and shutdown call: play list, statistics,
// favourites, speed and pitch memory, decks, dialogs. Each does what the start-up and
// shutdown need of it today; the views and dialogs that own the rest of each one extend them here.
#include "player/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/SettingsFile.h"
#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "player/PlayerState.h"
#include "player/SkinImage.h"
#include "player/SkinPanel.h"
#include "tags/Genres.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

namespace player {

namespace {

QString defaultListPath()
{
    return app::AppFolder() + QStringLiteral("/plst.m3u");
}
QString defaultListSidePath()
{
    return app::AppFolder() + QStringLiteral("/plst.VLB");
}

// One grid row: #, file, title, album, artist, tempo.
QList<QStandardItem*> listRow(int number, const QString& path, const QString& title, const QString& album,
                              const QString& artist, const QString& tempo)
{
    QList<QStandardItem*> row;
    for (const QString& text : {QString::number(number), QFileInfo(path).fileName(), title, album, artist, tempo})
        row.append(new QStandardItem(text));
    return row;
}

} // namespace

// ---- Tag model ----

void frmPlayerMain::FillGenres()
{
    GenreNames.clear();
    for (int id = 0; id <= 147; ++id)
        GenreNames.append(genres::GenreName(id));
}

// ---- Play statistics and favourites: kept by the statistics view and the favourites list ----

void frmPlayerMain::LoadStatsRange()
{
}
void frmPlayerMain::LoadStats()
{
}
void frmPlayerMain::SaveStats()
{
}
void frmPlayerMain::ShowStats()
{
}
void frmPlayerMain::LoadFavs()
{
}
void frmPlayerMain::SaveFavs()
{
}

// ---- Play list ----

int frmPlayerMain::ListRowCount() const
{
    return ListModel->rowCount();
}

QString frmPlayerMain::ListSubItem(int row, int column) const
{
    if (row < 1 || row > ListModel->rowCount() || column < 0 || column >= ListModel->columnCount())
        return QString();
    return ListModel->index(row - 1, column).data().toString();
}

int frmPlayerMain::ListSelectedRow() const
{
    const QModelIndex current = ListView1->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void frmPlayerMain::AddFileToPlayList(int list, QTreeView* view)
{
    for (int i = std::min<int>(filepick::PickedFileLast, filepick::PickedFiles.size() - 1); i >= 0; --i) {
        const QString& path = filepick::PickedFiles.at(i);
        if (path.isEmpty())
            continue;
        const int position = Amp3dj1->PlayListCount(list);
        if (Amp3dj1->PlayListAdd(list, path, position) != Amp3dj::Ok)
            continue;
        QString title = Amp3dj1->PlayListItem(list, position, Amp3dj::FieldTitle);
        if (title.isEmpty())
            title = QFileInfo(path).completeBaseName();
        if (view == ListView1)
            ListModel->appendRow(
                listRow(ListModel->rowCount() + 1, path, title, QString(), QString(), QStringLiteral("000")));
    }
    if (view == ListView1 && ListModel->rowCount() > 0)
        ListView1->setCurrentIndex(ListModel->index(ListModel->rowCount() - 1, 0));
    ListChanged = -1;
    UpdateList();
}

void frmPlayerMain::LoadDefaultPlayList(int list, QTreeView* view)
{
    if (Amp3dj1->PlayListLoad(list, defaultListPath(), 0) != Amp3dj::Ok || view != ListView1)
        return;
    const QStringList side = app::ReadTextLines(defaultListSidePath());
    ListModel->removeRows(0, ListModel->rowCount());
    const int count = Amp3dj1->PlayListCount(list);
    for (int i = 0; i < count; ++i) {
        const QString path = Amp3dj1->PlayListItem(list, i, Amp3dj::FieldPath);
        QString title = side.value(i * 4);
        if (title.isEmpty())
            title = QFileInfo(path).completeBaseName();
        ListModel->appendRow(listRow(i + 1, path, title, side.value(i * 4 + 1), side.value(i * 4 + 2),
                                     side.size() > i * 4 + 3 ? side.at(i * 4 + 3) : QStringLiteral("000")));
    }
    ListChanged = -1;
    UpdateList();
}

void frmPlayerMain::UpdateList()
{
    const int first = VScroll1->value();
    for (int panel = 0; panel <= VisiblePanels && panel < 7; ++panel) {
        const int row = first + panel + 1;
        SongPanelControls& s = SongPanels[panel];
        s.Title->setText(ListSubItem(row, 2));
        s.Album->setText(ListSubItem(row, 3));
        s.Artist->setText(ListSubItem(row, 4));
        const QString tempo = ListSubItem(row, 5);
        s.ListBPM->setText(tempo.isEmpty() ? QString() : QStringLiteral("BPM ") + tempo);
    }
    ListChanged = 0;
    VScroll1->setMaximum(std::max(0, ListRowCount() - (VisiblePanels + 1)));
    if (FirstListLoad == 1) {
        FirstListLoad = 0;
        tmrPlay[0]->start();
    }
}

void frmPlayerMain::PanelPlayingView(int)
{
}
void frmPlayerMain::UpdateNowPlaying()
{
}

// ---- Decks ----

void frmPlayerMain::IsOffset(const QString& title, int deck)
{
    SkinImage* led = btnHideLyrics[deck == 0 ? 21 : 22];
    led->setPicture(115);
    if (title.isEmpty())
        return;
    for (const CueOffset& entry : CueOffsets) {
        if (entry.Title == title && app::Val(entry.Offset) > 0) {
            led->setPicture(116);
            return;
        }
    }
}

// ---- What a deck start asks of its neighbours: play counts, the playing song's cover, beat matching,
// full-screen lyrics and the player's small dialogs ----

void frmPlayerMain::DoStats(const QString&)
{
}
void frmPlayerMain::GetPlayingCover(const QString&)
{
    CoverFound = 0;
}
void frmPlayerMain::ResetBeatMatch()
{
}
void frmPlayerMain::UpdateBigLyrics()
{
}
void frmPlayerMain::ShowAddSongHint()
{
}
void frmPlayerMain::ShowSongEndAlert()
{
}
void frmPlayerMain::ScrollBigLyrics()
{
}

// ---- Dialogs of other windows ----

void frmPlayerMain::StartUpdateCheck()
{
}
void frmPlayerMain::ShowToolTips()
{
}
void frmPlayerMain::ShowSetDir()
{
}

} // namespace player
