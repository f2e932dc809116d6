#include "app/SharedState.h"

namespace app {

std::array<int, FileTypeCount> FileTypeFilters = {};
QString StartFolder;
QString CommandLine;

} // namespace app
