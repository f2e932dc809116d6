#pragma once
// The default play list: plst.m3u (one full path a line) with its side file plst.VLB in the program
// folder, kept between runs and used by other windows to put songs into the player's list. In memory it
// is the five shared arrays DefaultListPaths .. DefaultListTempos with DefaultListLast (PlayerState.h).
// Here: reading and writing those arrays, and the changes that an insert, a removal and the moves make
// to them. The player window drives these through its DefaultList routines. GUI thread.

#include <QString>

#include <vector>

namespace player {

// One song of the play list as the list shows it.
struct PlayListEntry {
    QString path;
    QString title;
    QString album;
    QString artist;
    QString tempo; // "000" form
};

QString DefaultListFile();     // plst.m3u in the program folder
QString DefaultListSideFile(); // plst.VLB beside it

// Reads plst.m3u line by line into DefaultListPaths (an empty line is an entry too) and plst.VLB into
// the other four arrays (fields without a line stay empty). Without plst.m3u only DefaultListPaths is
// emptied.
void ReadDefaultListFiles();
// Writes entries 0 to DefaultListLast to both files; false when either could not be written.
bool WriteDefaultListFiles();

// Makes the arrays hold exactly `count` entries: extra entries go, missing ones are empty.
void KeepDefaultListEntries(int count);
// Puts the songs, in their order, at `position` (clamped to the list); later entries move up. A song whose
// path a list file cannot hold (blank, or beginning with "#") is left out: the engine would skip its line
// in plst.m3u while plst.VLB kept its four, and every later row would show the song before it.
void InsertDefaultListEntries(int position, const std::vector<PlayListEntry>& songs);
// True when at least one of the songs can go into the list.
bool AnyListEntry(const std::vector<PlayListEntry>& songs);
// Takes entry `index` out; later entries move down. Nothing for an index outside the list.
void RemoveDefaultListEntry(int index);
void SwapDefaultListEntries(int a, int b);
// Takes entry `from` out and puts it back at `to`; nothing when either is outside the list.
void MoveDefaultListEntry(int from, int to);

// Where songs go in a list of `rows` songs (0-based place of the first one): AddSongsMode 0 after the
// last song, 1 after the selected row (from 1; 0 when none), 2 after the playing row while a song plays
// and otherwise as 1. A mode outside 0 to 2 counts as 0; an empty list takes them at 0.
int InsertPosition(int mode, int rows, int selectedRow, int songPlaying, int nowPlayingIndex);

} // namespace player
