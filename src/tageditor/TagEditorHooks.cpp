/*
 * Opens the tag editor as a modal window, either plainly or to find a cover, and registers both
 * ways as hooks for the player. Mode, item count and album data travel through shared variables,
 * so they are set before the window is built.
 */
#include "tageditor/TagEditorHooks.h"

#include "app/SharedState.h"
#include "tageditor/TagEditorState.h"
#include "tageditor/frmMain.h"

#include "player/tools/ToolHooks.h"
#include "player/window/frmPlayerMain.h"

namespace tageditor {

void ShowTagEditor(QWidget* parent, const char* extension)
{
    TagEditorMode = 0;
    app::TagEditorExtension = QString::fromLatin1(extension);
    frmMain editor(parent);
    editor.exec();
}

QImage ShowCoverSearch(QWidget* parent, int mode)
{
    TagEditorMode = mode;
    TagEditorItemCount = static_cast<int>(app::AlbumTrackTitles.size());
    QImage cover;
    {
        // The inner scope destroys the editor before the mode is reset; the cover is copied out
        // first.
        frmMain editor(parent);
        editor.exec();
        // Mode 2 reports its hand-back by the mode 3; mode 1 by the cover alone.
        if (TagEditorMode == 3 || TagEditorMode == 1)
            cover = editor.CoverHandedBack;
    }
    TagEditorMode = 0;
    return cover;
}

void InstallTagEditorHooks()
{
    player::ShowTagEditorWindow = [](player::frmPlayerMain& player) { ShowTagEditor(&player, ".mp3"); };
    player::ShowCoverSearch = [](player::frmPlayerMain& player, const player::CoverSearchRequest& request) {
        // Filled before the call because ShowCoverSearch counts the titles; here that gives 1.
        app::AlbumTitle = request.Album;
        app::AlbumArtist = request.Artist;
        app::AlbumTrackTitles = {request.Title};
        return ShowCoverSearch(&player, 2);
    };
}

} // namespace tageditor
