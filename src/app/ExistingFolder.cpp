#include "app/ExistingFolder.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QString ExistingFolder(const QString& wanted)
{
    for (QString path = wanted.isEmpty() ? QString() : QDir::cleanPath(QDir(wanted).absolutePath());
         !path.isEmpty();) {
        if (QFileInfo(path).isDir())
            return path;
        const QString parent = QFileInfo(path).path();
        if (parent == path || QDir(parent).isRoot())
            break; // the root says nothing of where the folder was
        path = parent;
    }
    return QDir::homePath();
}

} // namespace app
