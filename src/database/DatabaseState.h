#pragma once
// Program-wide values of the song database: its update, its order, its search and the add count.
// Flags hold -1 for true and 0 for false (the player's DatabaseUpdating holds 1 and 0). GUI thread only.

#include <QString>

namespace database {

extern int DatabaseWalkRunning;       // -1 while the update walks its folders
extern int DatabaseFolderChosen;      // -1 when the start-folder picker was left with OK
extern int DatabaseIncludeSubfolders; // -1 when the picker's "Include Sub Folders" was ticked
extern int DatabaseOrderColumn;       // the ordering field's position, 2 to 8; 0 until the first opening
extern QString DatabaseSearchText;    // empty after Cancel
extern int DatabaseSearchField;       // 1 File, 2 Song Title, 3 Artist, 4 Album
extern int DatabaseSearchContinue;    // 1 Find Next, 0 Close
extern int FilesAddedCount;           // add presses since the player last opened the window

} // namespace database
