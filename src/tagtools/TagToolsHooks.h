#pragma once
// Connects the batch tag editor and the lyrics editor to the player window, which reaches them only through
// its hooks. The program's wiring calls it once at start. GUI thread only.

class QWidget;

namespace tagtools {

void InstallTagToolsHooks();

// The lyrics editor, modal over owner, on LyricsSongFile and LyricsSearchText as its caller left them.
void ShowLyrics(QWidget* owner);

} // namespace tagtools
