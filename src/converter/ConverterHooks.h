#pragma once
// Connects the converter's windows to the player window and the file pickers, which reach them only
// through their hooks. The program's wiring calls it once at start. GUI thread only.

namespace converter {

// The player's Convert button and folder dialog, and the pickers' protected-file notice.
void InstallConverterHooks();

} // namespace converter
