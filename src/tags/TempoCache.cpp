/*
 * Keeps tempo texts by song path in a list searched from the front, and carries it to and from a
 * text file of line pairs.
 */
#include "tags/TempoCache.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"

#include <QFileInfo>

namespace tags {

TempoCache BPMCache;

QString TempoCache::DefaultFile() { return app::AppFolder() + QStringLiteral("/BPM.NDT"); }

void TempoCache::Load(const QString& file)
{
    if (!QFileInfo::exists(file))
        return;
    const QStringList lines = app::ReadTextLines(file);
    m_rows.clear();
    // Five lines give the pairs 0-1 and 2-3; at 4 the test 5 < 5 ends the loop.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        m_rows.append({lines[i], lines[i + 1]});
}

bool TempoCache::Save(const QString& file) const
{
    QStringList lines;
    for (const Row& row : m_rows)
        lines << row.tempo << row.path;
    return app::WriteTextLines(file, lines);
}

// The pointer leads into m_rows, so use it before the next Store, Load or Clear.
const TempoCache::Row* TempoCache::Find(const QString& path) const
{
    for (const Row& row : m_rows) {
        if (row.path == path)
            return &row;
    }
    return nullptr;
}

void TempoCache::Store(const QString& path, const QString& tempo)
{
    for (Row& row : m_rows) {
        if (row.path == path) {
            row.tempo = tempo;
            return;
        }
    }
    m_rows.append({tempo, path});
}

} // namespace tags
