#pragma once
// Connects the batch tag editor to the player window, which reaches it only through its hook. The
// program's wiring calls it once at start. GUI thread only.

namespace tagtools {

void InstallTagToolsHooks();

} // namespace tagtools
