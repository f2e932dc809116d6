#pragma once
// Program-wide variables of the file pickers: their hand-over to the player's play list and the
// settings they share with each other. GUI thread only.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace filepick {

// The player's picker's result: full paths from slot 0 upward; trailing slots of files that the size
// filter left out stay empty. An empty slot 0 means nothing was picked.
extern QStringList PickedFiles;
// Index of the last chosen entry on Done (-1 for an empty choice); 0 after Cancel or the close box.
extern qint32 PickedFileLast;

// Where the play list inserts picked songs: 0 at the end, 1 at the selected song, 2 at the song playing.
// Not saved; starts at 0.
extern int AddSongsMode;

// Set by the player around the modal show of frmSelectFilesNew.
extern bool PickForPlayer;

// Size filter of the pickers, the list index of cboIgnore (0 off, 1 to 4: 0.5, 1, 1.5, 2 MB).
extern int IgnoreSmallFiles;

// The folder the pickers open at; empty means app::StartFolder.
extern QString LastPickerFolder;

} // namespace filepick
