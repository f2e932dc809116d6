#pragma once
// Connects the song database to the player window, which reaches it only through its hook. The
// program's wiring calls it once at start. GUI thread only.

namespace database {

void InstallDatabaseHooks();

} // namespace database
