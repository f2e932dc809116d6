// The entry points of the player's neighbours that start-up and shutdown call: speed and pitch memory,
// decks, dialogs. Each does what the start-up and shutdown need of it today; the views and dialogs that
// own the rest of each one extend them here.
#include "player/window/frmPlayerMain.h"

#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "tags/Genres.h"

#include <QLabel>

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
    if (ShowFolderDialog)
        ShowFolderDialog();
}

void frmPlayerMain::btnConvert_Click()
{
    setCursor(Qt::WaitCursor);
    if (ShowConverterWindow)
        ShowConverterWindow(*this);
    unsetCursor();
    Thetxt[2]->setText(QString::number(ListRowCount()) + QStringLiteral(" Songs"));
}

} // namespace player
