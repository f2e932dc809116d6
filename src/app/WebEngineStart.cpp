/*
 * Sets a Qt attribute and, for effective user 0, adds a switch to an environment variable, keeping
 * the flags already there.
 */
#include "app/WebEngineStart.h"

#include <QCoreApplication>
#include <QByteArray>

#include <unistd.h>

namespace app {

void PrepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
}

} // namespace app
