#pragma once
// The tool windows the player opens without including their folders: the program's wiring
// (wiring/ProgramWiring.h) installs each once at start. GUI thread only.

#include "app/Hook.h"

#include <QImage>
#include <QString>

class QWidget;

namespace player {

class frmPlayerMain;

// The converter window: loaded when needed and shown modally, or again without modality while it is
// hidden during a run. `player` is the window whose Convert button asked.
extern app::Hook<void(frmPlayerMain& player)> ShowConverterWindow;

// The audio editor, modal over `player` (its "Edit Audio").
extern app::Hook<void(frmPlayerMain& player)> ShowEditorWindow;

// The splitter and joiner, modal over `player` (its "Split / Join Audio").
extern app::Hook<void(frmPlayerMain& player)> ShowSplitterWindow;

// The CD burner, modal over `player` (its burn button); it may stay loaded, hidden, while the disc burns.
extern app::Hook<void(frmPlayerMain& player)> ShowBurnerWindow;

// The folder dialog, modal, in the mode that SetDirForMusicFolder names.
extern app::Hook<void()> ShowFolderDialog;

// The lyrics editor, modal over `player`; it opens LyricsSongFile and searches LyricsSearchText when set.
extern app::Hook<void(frmPlayerMain& player)> ShowLyricsEditor;

// The batch tag editor, modal. `player` is the window whose "ID3 Editor" entry asked.
extern app::Hook<void(frmPlayerMain& player)> ShowID3Editor;
// The advanced tag editor on the last folder it listed, modal; `player` is the window that asked.
extern app::Hook<void(frmPlayerMain& player)> ShowTagEditorWindow;

// The advanced tag editor's cover search for one song panel, modal over `player`: the cover the user
// selected, or a null image when the editor closed without one.
struct CoverSearchRequest {
    QString Title;
    QString Album;
    QString Artist;
    QString Placeholder; // the song's placeholder file in TmpFiles
};
extern app::Hook<QImage(frmPlayerMain& player, const CoverSearchRequest& request)> ShowCoverSearch;

// The cover image editor, modal over `owner` (the player's image-editor button, the capture timers of the
// lyrics editor and the web window).
extern app::Hook<void(QWidget* owner)> ShowImageEditor;

// The web page window on the page that BrowserPage (WebPages.h) names, chosen when the window is created.
// The player's window is one, without modality: asked again while it is open, it comes to the front with
// the page it has; the player's shutdown closes it.
extern app::Hook<void(frmPlayerMain& player)> ShowBrowserWindow;
// A web page window of its own, modal over `owner` (the converter's windows).
extern app::Hook<void(QWidget* owner)> ShowBrowserModal;

// The about box, modal over `owner`.
extern app::Hook<void(QWidget* owner)> ShowAboutBox;

// The song database, modal over `player`.
extern app::Hook<void(frmPlayerMain& player)> ShowDatabaseWindow;

// The CD window, which exists only while the converter's CD path shows it. The player window handles the
// recorder's CD database and cover events and hands them over:
// - an answer goes to the CD window when it shows; true when it took the answer (else the CD panel does);
// - a cover acts on the CD window whenever it exists, shown or hidden, and is ignored otherwise.
// Asking never creates the window.
extern app::Hook<bool(frmPlayerMain& player, int drive, int status)> CdWindowInfoReady;
extern app::Hook<void(frmPlayerMain& player, int drive, int status)> CdWindowCoverReady;

// The extract window's rip steps, while it exists: the progress of the current track (RipPercent) and the
// end of a track.
extern app::Hook<void()> ExtractUpdateProgress;
extern app::Hook<void()> ExtractRipDone;

} // namespace player
