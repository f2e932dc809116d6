#include "tageditor/TagEditorHooks.h"

#include "app/SharedState.h"
#include "tageditor/TagEditorState.h"
#include "tageditor/frmMain.h"

#include "player/ToolHooks.h"
#include "player/frmPlayerMain.h"

namespace tageditor {

void ShowTagEditor(QWidget* parent, const char* extension)
{
    TagEditorMode = 0;
    app::TagEditorExtension = QString::fromLatin1(extension);
    frmMain editor(parent);
    editor.exec();
}

void InstallTagEditorHooks()
{
    player::ShowTagEditorWindow = [](player::frmPlayerMain& player) { ShowTagEditor(&player, ".mp3"); };
}

} // namespace tageditor
