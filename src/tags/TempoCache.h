#pragma once
// The tempo cache of songs other than MP3 (MP3 files keep their tempo in their own tag): rows of
// (tempo text, full path) in the order they were added, never removed, paths compared exactly.
// Kept in memory; the player loads it from BPM.NDT in the program folder at start-up and writes it
// back at shutdown. GUI thread.

#include <QList>
#include <QString>

namespace tags {

class TempoCache {
public:
    struct Row {
        QString tempo; // a whole number as text ("128"); "0" when an analysis found nothing
        QString path;
    };

    // BPM.NDT in the program folder.
    static QString DefaultFile();

    // When the file exists, the cache is emptied and filled from its pairs of lines (tempo, path);
    // a last tempo without its path is dropped. Without the file the cache is left as it is.
    void Load(const QString& file);
    // Writes every row as two lines, replacing the file in one step; false when that failed.
    bool Save(const QString& file) const;

    int BPMCacheCount() const { return static_cast<int>(m_rows.size()); }
    const QList<Row>& Rows() const { return m_rows; }
    // The first row with exactly this path, or null.
    const Row* Find(const QString& path) const;
    // Replaces the tempo of the path's row, or adds a row at the end.
    void Store(const QString& path, const QString& tempo);
    void Clear() { m_rows.clear(); }

private:
    QList<Row> m_rows;
};

// The program's one tempo cache.
extern TempoCache BPMCache;

} // namespace tags
