#pragma once
// A small music folder for the picker tests:
//   root/  a.mp3 b.MP3 c.mpeg d.wv e.it f.aif g.aiff i.mp3x
//   root/A/a1.mp3   root/A/A1/a11.mp3   root/B/b1.mp3   root/B/loop -> root (a link loop)

#include "common/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace pickertest {

inline bool Touch(const QString& path, qint64 size = 16)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

inline QString MakeMusicTree(const QString& name)
{
    const QString root = fixtures::TempPath(name);
    QDir().mkpath(root + QStringLiteral("/A/A1"));
    QDir().mkpath(root + QStringLiteral("/B"));
    for (const char* file : {"a.mp3", "b.MP3", "c.mpeg", "d.wv", "e.it", "f.aif", "g.aiff", "i.mp3x", "A/a1.mp3",
                             "A/A1/a11.mp3", "B/b1.mp3"})
        Touch(root + QLatin1Char('/') + QLatin1String(file));
    QFile::link(root, root + QStringLiteral("/B/loop"));
    return root;
}

// What a search from the root finds in frmSelectFilesNew, in walk order.
inline QStringList NewSearchOrder()
{
    return {QStringLiteral("b1.mp3"), QStringLiteral("a11.mp3"), QStringLiteral("a1.mp3"),
            QStringLiteral("a.mp3"),  QStringLiteral("b.MP3"),   QStringLiteral("c.mpeg"),
            QStringLiteral("d.wv"),   QStringLiteral("e.it"),    QStringLiteral("f.aif")};
}

} // namespace pickertest
