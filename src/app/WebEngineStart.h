#pragma once
// What the embedded web views need before the QApplication exists. Call it first in main().

namespace app {

// Shares OpenGL contexts (the web views require it before the application starts) and, only when the
// process runs as root, turns Chromium's sandbox off: Chromium refuses to start as root with it on, and
// every other user keeps the sandbox.
void PrepareWebEngine();

} // namespace app
