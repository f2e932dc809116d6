// The entry points of the player's neighbours that start-up and shutdown call: statistics,
// favourites, speed and pitch memory, decks, dialogs. Each does what the start-up and
// shutdown need of it today; the views and dialogs that own the rest of each one extend them here.
#include "player/frmPlayerMain.h"

#include "player/PlayerState.h"
#include "tags/Genres.h"

namespace player {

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

// ---- What a deck start asks of its neighbours: play counts ----

void frmPlayerMain::DoStats(const QString&)
{
}

// ---- Dialogs of other windows ----

void frmPlayerMain::ShowSetDir()
{
}

} // namespace player
