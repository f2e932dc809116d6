#pragma once
// The play-list side file: the four shown columns of every entry of a list file, four lines an entry in
// list order (title, album, artist, tempo in "000" form), so that a list is shown again without reading
// the songs' tags. Used beside the default play list, the ordering list and the user's list files.
// GUI thread.

#include <QString>
#include <QStringList>

#include <vector>

namespace player {

struct SongColumns {
    QString title;
    QString album;
    QString artist;
    QString tempo;
};

// The side file of a list file: the list's name with its three-letter extension replaced by "VLB"
// (Mix.m3u gives Mix.VLB). A list whose extension is not three letters, or whose replaced name would
// be the list itself (Mix.vlb), gets ".VLB" after its full name, so that the side file never overwrites
// the list.
QString SideFileName(const QString& listPath);

// The side file to read for a list file: SideFileName's file, or the one file beside the list whose name
// differs from it only in letter case (lists brought from Windows name it "mix.vlb" or "MIX.VLB"). For a
// list without a three-letter extension the older program's name (the last three characters replaced by
// "VLB") is tried first. SideFileName when none exists.
QString FindSideFile(const QString& listPath);

// Reads four lines an entry until the file ends; the missing fields of a short last entry stay empty.
// A missing file gives no entries.
std::vector<SongColumns> ReadSideFile(const QString& path);

// Writes the file anew in one step; false when that failed (the old file is then left as it was).
bool WriteSideFile(const QString& path, const std::vector<SongColumns>& entries);

// Whether side columns taken into arrays (entries from 1) hold row n. A row past the side file's end, or
// one with no column at all (left blank by a damaged file), is read from the song instead.
bool HasSideRow(const QStringList& titles, const QStringList& albums, const QStringList& artists,
                const QStringList& tempos, int n);

// The whole part of a side file's tempo text; 0 when the text is not a number.
double SideTempo(const QString& text);

} // namespace player
