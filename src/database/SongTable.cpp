#include "database/SongTable.h"

#include "app/AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace database {

namespace {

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
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

SongTable::SongTable() : m_name(QStringLiteral("songs-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

SongTable::~SongTable()
{
    {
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
    m_open = false;
    if (!QFileInfo::exists(path)) {
        // Made owner-only before SQLite writes anything into it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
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
    const bool made =
        Run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS SongData (") + columns.join(QStringLiteral(", ")) + ')',
            error) &&
        Run(db, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS SongPath ON SongData (\"Path\\File\")"), error) &&
        Run(db, QStringLiteral("CREATE INDEX IF NOT EXISTS SongType ON SongData (\"Type\")"), error);
    if (!made) {
        db.close();
        return false;
    }
    m_open = true;
    return true;
}

QString SongTable::SelectStatement(const TypeFlags& flags, int orderColumn)
{
    if (orderColumn < 2 || orderColumn > 8)
        return {};
    return QStringLiteral("SELECT * FROM SongData WHERE ") + TypeCondition(flags) + QStringLiteral(" ORDER BY ") +
           Quoted(SongFieldNames[orderColumn]) + QStringLiteral(" COLLATE NOCASE, rowid");
}

QStringList SongTable::Search(const TypeFlags& flags, int orderColumn, int searchField, const QString& text) const
{
    if (!m_open || orderColumn < 2 || orderColumn > 8 || searchField < 1 || searchField > 4)
        return {};
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("SELECT \"Path\\File\" FROM SongData WHERE (") + TypeCondition(flags) +
                  QStringLiteral(") AND ") + Quoted(SongFieldNames[searchField]) +
                  QStringLiteral(" LIKE ? ESCAPE '\\' ORDER BY ") + Quoted(SongFieldNames[orderColumn]) +
                  QStringLiteral(" COLLATE NOCASE, rowid"));
    query.addBindValue(LikeContains(text));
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
    query.prepare(QStringLiteral("INSERT INTO SongData VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& value : record.fields)
        query.addBindValue(value.isNull() ? QVariant(QMetaType::fromType<QString>()) : value);
    if (query.exec())
        return true;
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
