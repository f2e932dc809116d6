#pragma once
// Connects the audio editor to the player's "Edit Audio". The program's wiring calls it once at start.
// GUI thread only.

namespace editor {

void InstallEditorHooks();

} // namespace editor
