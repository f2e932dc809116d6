/*
 * Sets the player's hook to open the database window modally, restarting the add count at 0 each
 * time.
 */
#include "database/DatabaseHooks.h"

#include "database/DatabaseState.h"
#include "database/frmDatabase.h"
#include "player/tools/ToolHooks.h"
#include "player/window/frmPlayerMain.h"

namespace database {

void InstallDatabaseHooks()
{
    player::ShowDatabaseWindow = [](player::frmPlayerMain& player) {
        FilesAddedCount = 0;
        frmDatabase window(player);
        window.exec();
    };
}

} // namespace database
