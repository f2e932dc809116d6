#pragma once
// Connects the advanced tag editor to the windows that open it. The program's wiring calls it once at
// start. GUI thread only.

class QWidget;

namespace tageditor {

// The player's "Get Extra ID3 Information / Find Album Covers".
void InstallTagEditorHooks();

// Opens the editor modally in mode 0 on `extension` (".mp3" or ".mp2") files.
void ShowTagEditor(QWidget* parent, const char* extension);

} // namespace tageditor
