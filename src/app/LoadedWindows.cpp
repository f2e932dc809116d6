/*
 * Keeps the windows in one static list of QPointers, which turn null when their window is
 * destroyed; LoadedWindows clears those null entries before it copies the list.
 */
#include "app/LoadedWindows.h"

#include <QPointer>

namespace app {

namespace {

QList<QPointer<QObject>>& Registry()
{
    static QList<QPointer<QObject>> windows;
    return windows;
}

} // namespace

void RegisterLoadedWindow(QObject* window)
{
    if (window && !LoadedWindows().contains(window))
        Registry().append(window);
}

QList<QObject*> LoadedWindows()
{
    QList<QObject*> alive;
    Registry().removeAll(nullptr);
    for (const QPointer<QObject>& w : Registry())
        alive.append(w.data());
    return alive;
}

void UnloadLoadedWindows(const QObject* keep)
{
    const QList<QObject*> windows = LoadedWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QPointer<QObject> window(*it);
        if (!window || window == keep)
            continue;
        // Called by name because the list holds plain QObjects. A window may delete itself while
        // closing, so the pointer is tested again before the delete.
        QMetaObject::invokeMethod(window, "close", Qt::DirectConnection);
        if (window)
            delete window.data();
    }
    Registry().removeAll(nullptr);
}

} // namespace app
