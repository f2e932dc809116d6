/*
 * Defines the hooks through which the player asks for tool windows whose code it does not include.
 * Each hook's signature fixes what the caller passes and gets back, and must match its extern
 * declaration in the header.
 */
#include "player/tools/ToolHooks.h"

namespace player {

// The text repeats the variable's qualified name; the compiler does not compare the two, so a
// rename has to change both.
app::Hook<void(frmPlayerMain&)> ShowConverterWindow("player::ShowConverterWindow");
app::Hook<void(frmPlayerMain&)> ShowEditorWindow("player::ShowEditorWindow");
app::Hook<void(frmPlayerMain&)> ShowSplitterWindow("player::ShowSplitterWindow");
app::Hook<void(frmPlayerMain&)> ShowLyricsEditor("player::ShowLyricsEditor");
app::Hook<void(frmPlayerMain&)> ShowID3Editor("player::ShowID3Editor");
app::Hook<void(frmPlayerMain&)> ShowTagEditorWindow("player::ShowTagEditorWindow");
app::Hook<void(frmPlayerMain&)> ShowBurnerWindow("player::ShowBurnerWindow");
app::Hook<void(QWidget*)> ShowImageEditor("player::ShowImageEditor");
app::Hook<void(frmPlayerMain&)> ShowDatabaseWindow("player::ShowDatabaseWindow");
app::Hook<void(frmPlayerMain&)> ShowBrowserWindow("player::ShowBrowserWindow");
app::Hook<void(QWidget*)> ShowBrowserModal("player::ShowBrowserModal");
app::Hook<void(QWidget*)> ShowAboutBox("player::ShowAboutBox");
app::Hook<void()> ShowFolderDialog("player::ShowFolderDialog");
// The cover comes back by value, so the caller holds an image of its own.
app::Hook<QImage(frmPlayerMain&, const CoverSearchRequest&)> ShowCoverSearch("player::ShowCoverSearch");
app::Hook<bool(frmPlayerMain&, int, int)> CdWindowInfoReady("player::CdWindowInfoReady");
app::Hook<void(frmPlayerMain&, int, int)> CdWindowCoverReady("player::CdWindowCoverReady");
app::Hook<void()> ExtractUpdateProgress("player::ExtractUpdateProgress");
app::Hook<void()> ExtractRipDone("player::ExtractRipDone");

} // namespace player
