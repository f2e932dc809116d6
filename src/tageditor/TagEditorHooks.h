#pragma once
// Connects the advanced tag editor to the windows that open it. The program's wiring calls it once at
// start. GUI thread only.

#include <QImage>

class QWidget;

namespace tageditor {

// The player's "Get Extra ID3 Information / Find Album Covers" and its song panels' cover search.
void InstallTagEditorHooks();

// Opens the editor modally in mode 0 on `extension` (".mp3" or ".mp2") files.
void ShowTagEditor(QWidget* parent, const char* extension);

// The cover search, modal over `parent`, in mode 1 (for the CD window) or 2 (for a player song) on the
// first TagEditorItemCount of app::AlbumTrackTitles, asking for app::AlbumTitle and app::AlbumArtist. The
// cover the user selected, or a null image; the mode is 0 again afterwards.
QImage ShowCoverSearch(QWidget* parent, int mode);

} // namespace tageditor
