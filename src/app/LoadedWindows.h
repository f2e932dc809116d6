#pragma once
// The windows loaded (made and kept, shown or hidden) for the program's run, in load order, so that a
// window that closes the others can unload them newest first. A window is taken off the list when it is
// destroyed. GUI thread only.

#include <QList>
#include <QObject>

namespace app {

// `window` is a QWidget; held as an object so that this stays below the widget library.
void RegisterLoadedWindow(QObject* window);
// The loaded windows that still exist, oldest first.
QList<QObject*> LoadedWindows();
// Closes every loaded window except `keep`, newest first: each runs its close handling and is deleted.
void UnloadLoadedWindows(const QObject* keep);

} // namespace app
