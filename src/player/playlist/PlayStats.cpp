#include "player/playlist/PlayStats.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace player {

namespace {

constexpr qint64 MaxCount = std::numeric_limits<int>::max();

// The count a play adds one to: the whole text as a number, else 0.
qint64 storedCount(const QString& text)
{
    bool ok = false;
    const qint64 count = text.trimmed().toLongLong(&ok);
    return ok ? std::clamp<qint64>(count, 0, MaxCount) : 0;
}

// The count a ranking goes by: the number the text begins with.
qint64 rankedCount(const QString& text)
{
    return std::clamp<qint64>(static_cast<qint64>(app::Val(text)), 0, MaxCount);
}

void ensureRowZero(std::vector<PlayStat>& table)
{
    if (table.empty())
        table.emplace_back();
}

// How many files on disk have `upperPath` as their upper-case path: 0, 1 or 2 (two or more).
int FilesWithUpperPath(const QString& upperPath)
{
    if (!upperPath.startsWith(QLatin1Char('/')))
        return 0;
    const QStringList parts = upperPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList found{QStringLiteral("/")};
    for (const QString& part : parts) {
        QStringList next;
        for (const QString& folder : std::as_const(found)) {
            const QStringList names =
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& name : names) {
                if (name.toUpper() == part)
                    next.append(folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name);
            }
        }
        found = next;
        if (found.isEmpty())
            return 0;
    }
    int files = 0;
    for (const QString& path : std::as_const(found))
        files += QFileInfo(path).isFile() ? 1 : 0;
    return std::min(files, 2);
}

// Older files keyed every song by its upper-case path. Such a key still stands for `path` while it is
// the only file on disk that the key names; with two files differing in case, it stands for neither.
bool IsOldKeyOf(const QString& key, const QString& path)
{
    return key != path && key == path.toUpper() && FilesWithUpperPath(key) == 1;
}

} // namespace

int StatsCountOf(const std::vector<PlayStat>& table)
{
    return std::max(0, static_cast<int>(table.size()) - 1);
}

int StatsCount()
{
    return StatsCountOf(PlayStats);
}

void CountPlay(std::vector<PlayStat>& table, const QString& path)
{
    ensureRowZero(table);
    auto row = std::find_if(table.begin(), table.end(), [&](const PlayStat& r) { return r.Path == path; });
    if (row == table.end() && !path.isEmpty()) {
        row = std::find_if(table.begin() + 1, table.end(), [&](const PlayStat& r) { return IsOldKeyOf(r.Path, path); });
        // The old key becomes the exact path, so that the file is written with it from now on.
        if (row != table.end())
            row->Path = path;
    }
    if (row != table.end()) {
        row->Count = QString::number(std::min(storedCount(row->Count) + 1, MaxCount));
        return;
    }
    table.push_back({path, QStringLiteral("1")});
}

std::vector<SortedStat> RankStats(const std::vector<PlayStat>& table)
{
    struct Entry {
        const PlayStat* row;
        qint64 count;
    };
    std::vector<Entry> entries;
    for (size_t i = 1; i < table.size(); ++i)
        entries.push_back({&table[i], rankedCount(table[i].Count)});
    // Numbers, not texts, so that counts past six digits still rank right.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.count > b.count; });

    std::vector<SortedStat> sorted;
    sorted.reserve(entries.size());
    int position = 0;
    qint64 previous = -1;
    for (const Entry& e : entries) {
        if (e.count != previous)
            ++position;
        previous = e.count;
        sorted.push_back({e.row->Path, QStringLiteral("%1").arg(e.count, 6, 10, QLatin1Char('0')),
                          QStringLiteral("%1 - %2").arg(position).arg(e.count), position});
    }
    return sorted;
}

const SortedStat* FindRanked(const std::vector<SortedStat>& sorted, const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    for (const SortedStat& row : sorted) {
        if (row.Path == path)
            return &row;
    }
    for (const SortedStat& row : sorted) {
        if (IsOldKeyOf(row.Path, path))
            return &row;
    }
    return nullptr;
}

StarThresholdList StarThresholdsFor(int statsRange)
{
    switch (statsRange) {
    case 0:
        return {100, 10, 20, 40, 50};
    case 1:
        return {500, 50, 100, 200, 300};
    default:
        return {20, 1, 5, 10, 15};
    }
}

int StarsFor(int position, const StarThresholdList& t)
{
    if (position < 1 || position > t[0])
        return 0;
    for (int stars = 5, band = 1; band <= 4; --stars, ++band) {
        if (position <= t[static_cast<size_t>(band)])
            return stars;
    }
    return 1;
}

int StarPicture(int stars)
{
    return stars >= 1 && stars <= 5 ? 62 - stars : 56;
}

int LegendPicture(int statsRange)
{
    switch (statsRange) {
    case 0:
        return 62;
    case 1:
        return 63;
    default:
        return 64;
    }
}

QString StatsFile()
{
    return app::AppFolder() + QStringLiteral("/StatsMP3W.dat");
}

std::vector<PlayStat> ReadStatsFile(const QString& path)
{
    const QStringList lines = app::ReadTextLines(path);
    std::vector<PlayStat> table(1);
    table.reserve(static_cast<size_t>(lines.size() / 2 + 2));
    for (qsizetype i = 0; i < lines.size(); i += 2)
        table.push_back({lines.at(i), lines.value(i + 1)});
    return table;
}

bool WriteStatsFile(const QString& path, const std::vector<PlayStat>& table)
{
    QStringList lines;
    for (size_t i = 1; i < table.size(); ++i)
        lines << table[i].Path << table[i].Count;
    return app::WriteTextLines(path, lines);
}

} // namespace player
