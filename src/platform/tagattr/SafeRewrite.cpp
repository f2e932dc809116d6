#include "tagattr/SafeRewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace tagattr {

bool RewriteSafely(const QString& path, const std::function<bool(const QString& copy)>& edit)
{
    const QFileInfo info(path);
    QFile original(path);
    if (!info.isFile() || !original.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile copy(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return false;
    for (;;) {
        const QByteArray chunk = original.read(1 << 20);
        if (chunk.isEmpty())
            break;
        if (copy.write(chunk) != chunk.size())
            return false;
    }
    if (original.error() != QFileDevice::NoError || !copy.flush())
        return false;
    copy.setPermissions(original.permissions());
    original.close();
    copy.close();
    if (!edit(copy.fileName()))
        return false;
    // rename() replaces the original in one step on the same file system.
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    copy.setAutoRemove(false);
    return true;
}

} // namespace tagattr
