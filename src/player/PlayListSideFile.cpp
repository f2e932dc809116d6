/*
 * Keeps the four text columns of each play-list entry in a plain text file beside the list.
 * SideFileName derives that file's path, WriteSideFile writes four lines per entry and
 * ReadSideFile groups them again by position alone, so both must keep the same column order.
 */
#include "player/PlayListSideFile.h"

#include "app/SettingsFile.h"

#include <QFileInfo>

namespace player {

QString SideFileName(const QString& listPath)
{
    const QString extension = QFileInfo(listPath).suffix();
    if (extension.size() == 3) {
        // "party.m3u" gives "party.VLB", while "party.m3u8" gets ".VLB" appended.
        const QString replaced = listPath.left(listPath.size() - 3) + QStringLiteral("VLB");
        // A list that itself ends in .vlb would get its own path back and be overwritten, so it
        // falls through to the appended form.
        if (replaced.compare(listPath, Qt::CaseInsensitive) != 0)
            return replaced;
    }
    return listPath + QStringLiteral(".VLB");
}

std::vector<SongColumns> ReadSideFile(const QString& path)
{
    const QStringList lines = app::ReadTextLines(path);
    std::vector<SongColumns> entries;
    entries.reserve(static_cast<size_t>((lines.size() + 3) / 4));
    // value() gives an empty text past the end, so a short last group still makes an entry: five
    // lines give two entries.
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

} // namespace player
