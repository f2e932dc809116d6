#pragma once
// How the recorder fetches an album's cover after a CD database answer. The CD database carries no
// pictures; the program's wiring installs the online lookup's album-art request here. GUI thread.

#include "app/Hook.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

namespace recorder {

// Fetches the cover of `album` by `artist`. The request belongs to `owner`: deleting owner cancels it
// without a call. Otherwise `done` is called once, later, on the GUI thread, with the picture's bytes, or
// empty bytes when there is no cover.
extern app::Hook<void(QObject* owner, const QString& album, const QString& artist,
                      std::function<void(const QByteArray& picture)> done)>
    FetchAlbumCover;

} // namespace recorder
