#pragma once
// Connects the batch tag editor, the lyrics editor, the web page window and the about box to the windows
// that open them, which reach them only through their hooks. The program's wiring calls it once at start.
// GUI thread only.

class QWidget;

namespace tagtools {

void InstallTagToolsHooks();

// The lyrics editor, modal over owner, on LyricsSongFile and LyricsSearchText as its caller left them.
void ShowLyrics(QWidget* owner);

} // namespace tagtools
