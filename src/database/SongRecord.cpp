/*
 * Names the table's columns and starts a new record from a path alone; the tag fields stay null
 * for a reader to fill.
 */
#include "database/SongRecord.h"

#include <QFileInfo>

namespace database {

const std::array<QString, SongFieldCount> SongFieldNames = {
    QStringLiteral("Path"),    QStringLiteral("File"),  QStringLiteral("Song Title"), QStringLiteral("Artist"),
    QStringLiteral("Album"),   QStringLiteral("Comment"), QStringLiteral("Genre"),    QStringLiteral("Year"),
    QStringLiteral("Tempo"),   QStringLiteral("Path\\File"), QStringLiteral("Type")};

SongRecord RecordForFile(const QString& fullPath)
{
    const QFileInfo info(fullPath);
    SongRecord record;
    record.set(Type, info.suffix().toUpper());
    record.set(PathFile, fullPath);
    record.set(Path, info.absolutePath());
    // completeBaseName cuts at the last dot only: "a.b.mp3" gives "a.b" here and "MP3" as Type.
    record.set(File, info.completeBaseName());
    return record;
}

} // namespace database
