/*
 * Maps a list file to the name of its side file and converts between that file's lines and
 * SongColumns. SideFileName gives the name by text alone, while FindSideFile looks on disk for it
 * and for its variants. ReadSideFile and WriteSideFile share one fixed field order, four lines an
 * entry, so a change to either must be made in both.
 */
#include "player/playlist/PlayListSideFile.h"

#include "app/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace player {

QString SideFileName(const QString& listPath)
{
    const QString extension = QFileInfo(listPath).suffix();
    if (extension.size() == 3) {
        // Cutting three characters keeps the dot: Mix.m3u becomes "Mix." and then Mix.VLB.
        const QString replaced = listPath.left(listPath.size() - 3) + QStringLiteral("VLB");
        if (replaced.compare(listPath, Qt::CaseInsensitive) != 0)
            return replaced;
    }
    return listPath + QStringLiteral(".VLB");
}

namespace {

// `path` itself, else the one file of its folder whose name differs from it only in letter case; "" when
// there is none or more than one.
QString ExistingNoCase(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return path;
    const QDir folder = info.absoluteDir();
    QString found;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        // A second match makes the choice ambiguous, so neither is taken.
        if (!found.isEmpty())
            return {};
        found = folder.filePath(name);
    }
    return found;
}

} // namespace

QString FindSideFile(const QString& listPath)
{
    QStringList names;
    // Lists from the older program have their last three characters replaced, whatever the extension.
    const QFileInfo list(listPath);
    // For Mix.m3u8 this tries Mix.mVLB before Mix.m3u8.VLB. The length test keeps the cut inside
    // the file name, away from the folder part.
    if (list.suffix().size() != 3 && list.fileName().size() > 3) {
        const QString older = listPath.left(listPath.size() - 3) + QStringLiteral("VLB");
        if (older.compare(listPath, Qt::CaseInsensitive) != 0)
            names << older;
    }
    names << SideFileName(listPath);
    for (const QString& name : names) {
        if (const QString found = ExistingNoCase(name); !found.isEmpty())
            return found;
    }
    return names.last();
}

std::vector<SongColumns> ReadSideFile(const QString& path)
{
    const QStringList lines = app::ReadTextLines(path);
    std::vector<SongColumns> entries;
    entries.reserve(static_cast<size_t>((lines.size() + 3) / 4));
    for (qsizetype line = 0; line < lines.size(); line += 4)
        entries.push_back({lines.value(line), lines.value(line + 1), lines.value(line + 2), lines.value(line + 3)});
    return entries;
}

bool WriteSideFile(const QString& path, const std::vector<SongColumns>& entries)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(entries.size()) * 4);
    for (const SongColumns& entry : entries)
        lines << entry.title << entry.album << entry.artist << entry.tempo;
    return app::WriteTextLines(path, lines);
}

bool HasSideRow(const QStringList& titles, const QStringList& albums, const QStringList& artists,
                const QStringList& tempos, int n)
{
    // Index 0 is not an entry, and the titles alone set the end; value() below yields empty text
    // where another list is shorter.
    if (n < 1 || n >= titles.size())
        return false;
    return !titles.at(n).isEmpty() || !albums.value(n).isEmpty() || !artists.value(n).isEmpty() ||
           !tempos.value(n).isEmpty();
}

double SideTempo(const QString& text)
{
    bool ok = false;
    const double tempo = text.trimmed().toDouble(&ok);
    // "098" gives 98 and "127.6" gives 127.
    return ok ? std::trunc(tempo) : 0;
}

} // namespace player
