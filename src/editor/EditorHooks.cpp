/*
 * Points the player's editor hook at ShowEditor, passing the player window as owner.
 */
#include "editor/EditorHooks.h"

#include "editor/frmDialog2.h"
#include "player/ToolHooks.h"
#include "player/frmPlayerMain.h"

namespace editor {

void InstallEditorHooks()
{
    player::ShowEditorWindow = [](player::frmPlayerMain& player) { ShowEditor(&player); };
}

} // namespace editor
