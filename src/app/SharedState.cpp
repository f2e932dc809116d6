#include "app/SharedState.h"

namespace app {

std::array<int, FileTypeCount> FileTypeFilters = {};
QString StartFolder;
QString AlbumTitle;
QString AlbumArtist;
QString CommandLine;

} // namespace app
