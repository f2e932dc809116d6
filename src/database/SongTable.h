#pragma once
// The song database file: a per-user SQLite file holding the table SongData (eleven TEXT columns in the
// record's order; "Path\File" unique). Every statement is fixed text; file names, tags and search text
// are bound values. GUI thread only.

#include "database/SongRecord.h"
#include "database/TypeFilters.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace database {

class SongTable {
public:
    SongTable();
    ~SongTable();
    SongTable(const SongTable&) = delete;
    SongTable& operator=(const SongTable&) = delete;

    // VelbrookData.sqlite in the program folder.
    static QString DefaultFile();

    // Opens the file, making it (owner-only) with the table when it is missing. A file that is not a
    // song database is reported with the driver's text and left as it is. False on failure.
    bool Open(const QString& path, QString* error);
    bool isOpen() const { return m_open; }
    QSqlDatabase connection() const;

    // The window's statement: its types in the order of a position 2 to 8; empty for another position.
    static QString SelectStatement(const TypeFlags& flags, int orderColumn);
    // The Path\File values of the window's statement whose field (position 1 to 4) contains the text,
    // case ignored for every letter, in the statement's order. Nothing for another position.
    QStringList Search(const TypeFlags& flags, int orderColumn, int searchField, const QString& text) const;

    bool DeleteAll();
    bool Insert(const SongRecord& record);
    // Groups the inserts of one folder; a failed commit rolls back, and so does CancelBatch: either way
    // none of the batch's inserts is kept.
    bool BeginBatch();
    bool EndBatch();
    void CancelBatch();
    // SQLite's own words for the last failed Insert or EndBatch ("database or disk is full").
    QString lastError() const { return m_error; }

private:
    QString m_name; // the connection's own name
    bool m_open = false;
    bool m_folds = false; // the connection knows the search's case fold
    QString m_error;
};

} // namespace database
