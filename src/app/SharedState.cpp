#include "app/SharedState.h"

namespace app {

std::array<int, FileTypeCount> FileTypeFilters = {};
QString CommandLine;

} // namespace app
