#pragma once
// Connects the converter's windows to the player window and the file pickers, which reach them only
// through their hooks. The program's wiring calls it once at start. GUI thread only.

#include "app/Hook.h"

class QWidget;
namespace player {
class frmPlayerMain;
}

namespace converter {

// The CD window of the CD path, modal over `owner`; returns when it has been unloaded.
extern app::Hook<void(QWidget* owner, player::frmPlayerMain* player)> ShowRipCDWindow;

// The player's Convert button and folder dialog, and the pickers' protected-file notice.
void InstallConverterHooks();

} // namespace converter
