#include "tagtools/TagToolsHooks.h"

#include "player/ToolHooks.h"
#include "player/frmPlayerMain.h"
#include "tagtools/frmID3.h"

namespace tagtools {

void InstallTagToolsHooks()
{
    player::ShowID3Editor = [](player::frmPlayerMain& player) {
        frmID3 editor(&player);
        editor.exec();
    };
}

} // namespace tagtools
