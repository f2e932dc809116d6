#pragma once
// Closing a tool window by its design name, for the windows that close others when they go (the player's
// shutdown, the converter's close) without including the folders of those windows. GUI thread only.

namespace player {

// Closes every open window of that design name: each runs its close handling; a modal one returns from
// its exec, a loaded one is unloaded as its close decides. Nothing happens when none is open.
void UnloadWindow(const char* name);

} // namespace player
