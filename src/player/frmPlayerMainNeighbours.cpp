// The entry points of the player's neighbours that start-up and shutdown call: speed and pitch memory,
// decks, dialogs. Each does what the start-up and shutdown need of it today; the views and dialogs that
// own the rest of each one extend them here.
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

// ---- Dialogs of other windows ----

void frmPlayerMain::ShowSetDir()
{
}

} // namespace player
