#include "splitter/SplitterHooks.h"

#include "player/ToolHooks.h"
#include "player/frmPlayerMain.h"
#include "splitter/frmSplitter.h"

namespace splitter {

app::Hook<void(QWidget*)> LoadConverterWindow("splitter::LoadConverterWindow");
app::Hook<void(QWidget*)> ShowFolderDialog("splitter::ShowFolderDialog");

void InstallSplitterHooks()
{
    player::ShowSplitterWindow = [](player::frmPlayerMain& player) { ShowSplitter(&player); };
}

} // namespace splitter
