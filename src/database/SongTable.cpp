/*
 * Keeps the song table in one named SQLite connection that is looked up by name for each
 * operation. Open makes the file, table and indexes where needed and then registers a case-folding
 * SQL function; until it has succeeded, Search, DeleteAll, Insert and the batch calls do nothing
 * and return empty or false. Inserts can be grouped between BeginBatch and EndBatch or
 * CancelBatch. The shown statement and the search share one type condition and one sort order, so
 * search results come in the order of the displayed rows.
 */
#include "database/SongTable.h"

#include "app/AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace database {

namespace {

// The double quotes let SQLite take a name with a space or backslash, such as Path\File, as one
// identifier.
QString Quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

bool Run(QSqlDatabase db, const QString& statement, QString* error = nullptr)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// LIKE's own characters stand for themselves under ESCAPE '\'.
QString LikeContains(const QString& text)
{
    // Example: 50%_a becomes %50\%\_a%, so only the outer percent signs act as wildcards.
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Text as the search compares it: letters in the case the user's language folds them to. SQLite's own
// LIKE folds ASCII letters only, so "élan" would not find "Élan Vital".
QString Folded(const QString& text)
{
    return QLocale().toLower(text);
}

const char kFoldFunction[] = "korvane_fold";

void FoldValue(sqlite3_context* context, int, sqlite3_value** values)
{
    // The text is fetched before its length: this call converts the value to UTF-16, and
    // sqlite3_value_bytes16 then gives that form's size in bytes, two per code unit.
    const void* text = sqlite3_value_text16(values[0]);
    if (!text) {
        // A NULL field stays NULL, so LIKE never matches it.
        sqlite3_result_null(context);
        return;
    }
    const QString folded =
        Folded(QString::fromUtf16(static_cast<const char16_t*>(text), sqlite3_value_bytes16(values[0]) / 2));
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which it must because folded is gone
    // when the function returns.
    sqlite3_result_text16(context, folded.utf16(), static_cast<int>(folded.size() * 2), SQLITE_TRANSIENT);
}

// Makes the fold function known to the connection; false when the driver is not SQLite's.
bool AddFoldFunction(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    // The variant holds the pointer itself, so constData points to a pointer. The type name test
    // above is what makes this cast valid.
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    return connection && sqlite3_create_function_v2(connection, kFoldFunction, 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC,
                                                    nullptr, &FoldValue, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

// A fresh UUID gives each object its own connection name, so two tables never share a connection.
SongTable::SongTable() : m_name(QStringLiteral("songs-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

SongTable::~SongTable()
{
    {
        // The inner block ends this handle's life before removeDatabase, which expects no handle
        // to the connection to remain. The false argument keeps the lookup from opening the
        // database.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QString SongTable::DefaultFile() { return app::ProgramFile(QStringLiteral("VelbrookData.sqlite")); }

QSqlDatabase SongTable::connection() const { return QSqlDatabase::database(m_name, false); }

bool SongTable::Open(const QString& path, QString* error)
{
    // Stays false through every early return below, so a failed reopening also leaves the table
    // unusable.
    m_open = false;
    if (!QFileInfo::exists(path)) {
        // Made owner-only before SQLite writes anything into it.
        QFile file(path);
        // An empty file is a valid new SQLite database. The QFile closes at the end of its block,
        // before the driver opens the path.
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    // A second Open reuses the registered connection instead of adding another under the same
    // name.
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QStringList columns;
    for (const QString& name : SongFieldNames)
        columns << Quoted(name) + QStringLiteral(" TEXT");
    // SQLite reads the file only when a statement needs it, so a file that is no database fails
    // here and not in open(). The chain stops at the first failure, whose text is the one
    // reported.
    const bool made =
        Run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS SongData (") + columns.join(QStringLiteral(", ")) + ')',
            error) &&
        Run(db, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS SongPath ON SongData (\"Path\\File\")"), error) &&
        Run(db, QStringLiteral("CREATE INDEX IF NOT EXISTS SongType ON SongData (\"Type\")"), error);
    if (!made) {
        db.close();
        return false;
    }
    // SQL functions belong to the open connection, so this is repeated on each Open. Without it
    // Search falls back to plain LIKE.
    m_folds = AddFoldFunction(db);
    m_open = true;
    return true;
}

QString SongTable::SelectStatement(const TypeFlags& flags, int orderColumn)
{
    if (orderColumn < 2 || orderColumn > 8)
        return {};
    // NOCASE makes many values equal; rowid then settles their order so that it is the same on
    // each run.
    return QStringLiteral("SELECT * FROM SongData WHERE ") + TypeCondition(flags) + QStringLiteral(" ORDER BY ") +
           Quoted(SongFieldNames[orderColumn]) + QStringLiteral(" COLLATE NOCASE, rowid");
}

QStringList SongTable::Search(const TypeFlags& flags, int orderColumn, int searchField, const QString& text) const
{
    if (!m_open || orderColumn < 2 || orderColumn > 8 || searchField < 1 || searchField > 4)
        return {};
    const QString field = Quoted(SongFieldNames[searchField]);
    // Column and search text are either both folded or both left alone; folding one side only
    // would lose matches.
    const QString compared =
        m_folds ? QString::fromLatin1(kFoldFunction) + QLatin1Char('(') + field + QLatin1Char(')') : field;
    QSqlQuery query(connection());
    // The parentheses are needed because the type condition is a chain of ORs and AND binds
    // tighter.
    query.prepare(QStringLiteral("SELECT \"Path\\File\" FROM SongData WHERE (") + TypeCondition(flags) +
                  QStringLiteral(") AND ") + compared + QStringLiteral(" LIKE ? ESCAPE '\\' ORDER BY ") +
                  Quoted(SongFieldNames[orderColumn]) + QStringLiteral(" COLLATE NOCASE, rowid"));
    query.addBindValue(LikeContains(m_folds ? Folded(text) : text));
    QStringList paths;
    if (query.exec()) {
        while (query.next())
            paths << query.value(0).toString();
    }
    return paths;
}

bool SongTable::DeleteAll() { return m_open && Run(connection(), QStringLiteral("DELETE FROM SongData")); }

bool SongTable::Insert(const SongRecord& record)
{
    if (!m_open)
        return false;
    QSqlQuery query(connection());
    // The values go in by position, so the eleven marks must match SongFieldCount and the column
    // order of the table.
    query.prepare(QStringLiteral("INSERT INTO SongData VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& value : record.fields)
        query.addBindValue(value.isNull() ? QVariant(QMetaType::fromType<QString>()) : value);
    if (query.exec())
        return true;
    // A path already in the table ends up here too, refused by the unique index.
    m_error = query.lastError().databaseText();
    return false;
}

bool SongTable::BeginBatch() { return m_open && connection().transaction(); }

bool SongTable::EndBatch()
{
    if (!m_open)
        return false;
    QSqlDatabase db = connection();
    if (db.commit())
        return true;
    // The error is taken before the rollback. The rollback is needed because a failed commit can
    // leave the transaction open.
    m_error = db.lastError().databaseText();
    db.rollback();
    return false;
}

void SongTable::CancelBatch()
{
    // SQLite may have rolled the batch back already after a full disk; a second rollback is harmless.
    if (m_open)
        connection().rollback();
}

} // namespace database
