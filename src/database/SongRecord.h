#pragma once
// One row of the song table: eleven text fields in their binding order. A field nobody wrote is null
// (stored as NULL), which differs from an empty text. Pure.

#include <QString>
#include <QVariant>

#include <array>

namespace database {

enum SongField { Path, File, SongTitle, Artist, Album, Comment, Genre, Year, Tempo, PathFile, Type, SongFieldCount };

// The field names in table order ("Song Title", "Path\File" ...).
extern const std::array<QString, SongFieldCount> SongFieldNames;

struct SongRecord {
    std::array<QVariant, SongFieldCount> fields;

    void set(SongField field, const QString& text) { fields[field] = text; }
    bool isSet(SongField field) const { return !fields[field].isNull(); }
    QString text(SongField field) const { return fields[field].toString(); }
};

// A new record's Type, Path\File, Path and File from the file's full path.
SongRecord RecordForFile(const QString& fullPath);

} // namespace database
