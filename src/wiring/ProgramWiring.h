#pragma once
// The program's wiring: installs every hook (app/Hook.h) through which a window reaches a service of
// another subsystem. main() runs it once before the first window opens, and the wiring test runs the same
// function and checks that no hook is left out; a tool window that adds hooks installs them here.
// GUI thread.

namespace app {

void WireProgram();

} // namespace app
