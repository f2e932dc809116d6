/*
 * Defines the song database's shared values; the search field starts at 2, Song Title.
 */
#include "database/DatabaseState.h"

namespace database {

int DatabaseWalkRunning = 0;
int DatabaseFolderChosen = 0;
int DatabaseIncludeSubfolders = 0;
int DatabaseOrderColumn = 0;
QString DatabaseSearchText;
int DatabaseSearchField = 2;
int DatabaseSearchContinue = 0;
int FilesAddedCount = 0;

} // namespace database
