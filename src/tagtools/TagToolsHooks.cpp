#include "tagtools/TagToolsHooks.h"

#include "player/ToolHooks.h"
#include "player/frmPlayerMain.h"
#include "tagtools/frmID3.h"
#include "tagtools/frmLyrics.h"

namespace tagtools {

void InstallTagToolsHooks()
{
    player::ShowID3Editor = [](player::frmPlayerMain& player) {
        frmID3 editor(&player);
        editor.exec();
    };
    player::ShowLyricsEditor = [](player::frmPlayerMain& player) { ShowLyrics(&player); };
}

void ShowLyrics(QWidget* owner)
{
    frmLyrics editor(owner);
    editor.exec();
}

} // namespace tagtools
