/*
 * Keeps the default play list in five parallel string lists, one per column, and stores it as a
 * list file of paths plus a side file with the other columns. DefaultListLast, the index of the
 * last entry, sets the length; -1 means empty. The editing functions first bring all five lists to
 * that length, then apply the same change to each, so that one index means the same song
 * everywhere.
 */
#include "player/playlist/DefaultList.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "engine/PlayListFiles.h"
#include "player/playlist/PlayListSideFile.h"
#include "player/state/PlayerState.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace player {

namespace {

std::array<QStringList*, 5> arrays()
{
    return {&DefaultListPaths, &DefaultListTitles, &DefaultListAlbums, &DefaultListArtists, &DefaultListTempos};
}

int count()
{
    return std::max(0, DefaultListLast + 1);
}

} // namespace

QString DefaultListFile()
{
    return app::AppFolder() + QStringLiteral("/plst.m3u");
}

QString DefaultListSideFile()
{
    return SideFileName(DefaultListFile());
}

void ReadDefaultListFiles()
{
    DefaultListPaths = QStringList{QString()};
    if (!QFileInfo::exists(DefaultListFile()))
        return;
    DefaultListPaths = app::ReadTextLines(DefaultListFile());
    DefaultListLast = static_cast<int>(DefaultListPaths.size()) - 1;
    // The path file decides how many entries there are: missing side rows become empty columns,
    // and surplus ones are ignored.
    const std::vector<SongColumns> side = ReadSideFile(FindSideFile(DefaultListFile()));
    DefaultListTitles.clear();
    DefaultListAlbums.clear();
    DefaultListArtists.clear();
    DefaultListTempos.clear();
    for (int i = 0; i <= DefaultListLast; ++i) {
        const SongColumns columns = i < static_cast<int>(side.size()) ? side[static_cast<size_t>(i)] : SongColumns{};
        DefaultListTitles << columns.title;
        DefaultListAlbums << columns.album;
        DefaultListArtists << columns.artist;
        DefaultListTempos << columns.tempo;
    }
}

bool WriteDefaultListFiles()
{
    // Evens out the lists first, since at(i) below needs every one of them to reach count().
    KeepDefaultListEntries(count());
    std::vector<SongColumns> side;
    side.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i)
        side.push_back(
            {DefaultListTitles.at(i), DefaultListAlbums.at(i), DefaultListArtists.at(i), DefaultListTempos.at(i)});
    // Kept in a variable so that a failed path file does not stop the side file from being
    // written; success needs both.
    const bool listWritten = app::WriteTextLines(DefaultListFile(), DefaultListPaths);
    return WriteSideFile(DefaultListSideFile(), side) && listWritten;
}

void KeepDefaultListEntries(int entries)
{
    entries = std::max(0, entries);
    for (QStringList* list : arrays()) {
        // Trims or pads at the end only, so the entries that remain keep their indexes.
        while (list->size() > entries)
            list->removeLast();
        while (list->size() < entries)
            list->append(QString());
    }
    DefaultListLast = entries - 1;
}

void InsertDefaultListEntries(int position, const std::vector<PlayListEntry>& songs)
{
    KeepDefaultListEntries(count());
    position = std::clamp(position, 0, count());
    // Goes backwards because every song is inserted at the same position: A and B put at 1 in x, y
    // give x, B, y and then x, A, B, y.
    for (auto song = songs.rbegin(); song != songs.rend(); ++song) {
        if (!engine::IsListEntry(song->path))
            continue;
        DefaultListPaths.insert(position, song->path);
        DefaultListTitles.insert(position, song->title);
        DefaultListAlbums.insert(position, song->album);
        DefaultListArtists.insert(position, song->artist);
        DefaultListTempos.insert(position, song->tempo);
    }
    // Taken from the list itself, as skipped songs make songs.size() unreliable here.
    DefaultListLast = static_cast<int>(DefaultListPaths.size()) - 1;
}

void RemoveDefaultListEntry(int index)
{
    KeepDefaultListEntries(count());
    if (index < 0 || index >= count())
        return;
    for (QStringList* list : arrays())
        list->removeAt(index);
    --DefaultListLast;
}

void SwapDefaultListEntries(int a, int b)
{
    KeepDefaultListEntries(count());
    if (a < 0 || b < 0 || a >= count() || b >= count())
        return;
    for (QStringList* list : arrays())
        list->swapItemsAt(a, b);
}

void MoveDefaultListEntry(int from, int to)
{
    KeepDefaultListEntries(count());
    if (from < 0 || to < 0 || from >= count() || to >= count())
        return;
    // `to` is the index the entry ends up at: moving 0 to 2 in A, B, C gives B, C, A.
    for (QStringList* list : arrays())
        list->move(from, to);
}

bool AnyListEntry(const std::vector<PlayListEntry>& songs)
{
    return std::any_of(songs.begin(), songs.end(),
                       [](const PlayListEntry& song) { return engine::IsListEntry(song.path); });
}

int InsertPosition(int mode, int rows, int selectedRow, int songPlaying, int nowPlayingIndex)
{
    if (rows <= 0)
        return 0;
    int position = rows;
    // Modes other than 1 and 2 keep the end of the list.
    if (mode == 1 || (mode == 2 && songPlaying != 1))
        position = selectedRow;
    else if (mode == 2)
        position = nowPlayingIndex;
    // With 10 rows, a selected row of -1 becomes 0, and an index of 12 becomes 10, which appends.
    return std::clamp(position, 0, rows);
}

} // namespace player
