#pragma once
// What the splitter reaches of other subsystems, and how the player reaches the splitter. The program's
// wiring installs both at start. GUI thread only.

#include "app/Hook.h"

class QWidget;

namespace splitter {

// Loads the converter window hidden (when it is not loaded) with its pointer at rest; `owner` is the
// window that opened the splitter.
extern app::Hook<void(QWidget* owner)> LoadConverterWindow;

// The converter's folder dialog "Select folder for converted files", modal over `over`; it leaves the
// chosen folder in OutputFolder.
extern app::Hook<void(QWidget* over)> ShowFolderDialog;

// Connects the player's "Split / Join Audio" to the splitter.
void InstallSplitterHooks();

} // namespace splitter
