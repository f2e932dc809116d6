// The entry points of the player's neighbours that start-up and shutdown call: play list, statistics,
// favourites, speed and pitch memory, decks, dialogs. Each does what the start-up and
// shutdown need of it today; the views and dialogs that own the rest of each one extend them here.
#include "player/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/SettingsFile.h"
#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "player/PlayListView.h"
#include "player/PlayerState.h"
#include "player/SkinImage.h"
#include "player/SkinPanel.h"
#include "tags/Genres.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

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

void frmPlayerMain::AddFileToPlayList(int list, QTreeView* view)
{
    for (int i = std::min<int>(filepick::PickedFileLast, filepick::PickedFiles.size() - 1); i >= 0; --i) {
        const QString& path = filepick::PickedFiles.at(i);
        if (!path.isEmpty())
            Amp3dj1->PlayListAdd(list, path, Amp3dj1->PlayListCount(list));
    }
    FillListView(list, view);
    if (view == ListView1)
        ListView1->selectRow(ListRowCount());
}

void frmPlayerMain::LoadDefaultPlayList(int list, QTreeView* view)
{
    if (Amp3dj1->PlayListLoad(list, defaultListPath(), 0) != Amp3dj::Ok)
        return;
    // The side file gives each entry's columns, four lines an entry, so that no song's tags need reading.
    const QStringList side = app::ReadTextLines(defaultListSidePath());
    SideFileLoaded = QFileInfo::exists(defaultListSidePath()) ? -1 : 0;
    for (int line = 0; line + 3 < side.size(); line += 4) {
        SideTitles << side.at(line);
        SideAlbums << side.at(line + 1);
        SideArtists << side.at(line + 2);
        SideTempos << side.at(line + 3);
    }
    FillListView(list, view);
    SideFileLoaded = 0;
}

// ---- What a deck start asks of its neighbours: play counts ----

void frmPlayerMain::DoStats(const QString&)
{
}

// ---- Beat matching and the auto-mix chain: what the crossfade calls of them ----

void frmPlayerMain::MatchBPM()
{
}
void frmPlayerMain::NextSong()
{
}

// ---- Dialogs of other windows ----

void frmPlayerMain::ShowSetDir()
{
}

// ---- Play list: finding the playing song comes with the play-list editing ----

void frmPlayerMain::FindNowPlaying()
{
}

} // namespace player
