#pragma once
// Connects the CD burner to the player's burn button. The program's wiring calls it once at start.
// GUI thread only.

namespace cdburner {

void InstallBurnerHooks();

} // namespace cdburner
