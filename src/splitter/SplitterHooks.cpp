/*
 * Defines the two hooks the splitter calls, and has InstallSplitterHooks point the player's
 * ShowSplitterWindow at ShowSplitter, passing the player window on by address.
 */
#include "splitter/SplitterHooks.h"

#include "player/tools/ToolHooks.h"
#include "player/window/frmPlayerMain.h"
#include "splitter/frmSplitter.h"

namespace splitter {

app::Hook<void(QWidget*)> LoadConverterWindow("splitter::LoadConverterWindow");
app::Hook<void(QWidget*)> ShowFolderDialog("splitter::ShowFolderDialog");

void InstallSplitterHooks()
{
    player::ShowSplitterWindow = [](player::frmPlayerMain& player) { ShowSplitter(&player); };
}

} // namespace splitter
