#include "player/tools/UnloadWindow.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace player {

void UnloadWindow(const char* name)
{
    // A close may unload other windows in turn: each one found is looked at again before it is closed.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name))
            windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window)
            window->close();
    }
}

} // namespace player
