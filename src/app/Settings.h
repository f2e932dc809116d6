#pragma once
// The program's registry stand-in: one INI file in the program folder, so that KORVANE_HOME isolates
// a run completely. Each window keeps its values in its own section ("Player/...", "Converter/...").
// GUI thread only.

#include <QSettings>

namespace app {

// The settings file of the current program folder ("Korvane.ini"). The object is reopened when the
// program folder changes (tests switch KORVANE_HOME between cases).
QSettings& Settings();

} // namespace app
