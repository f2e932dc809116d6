#pragma once
// The tag readers of the database update: each fills a new record's song fields from one file (MP3 and
// MP2 through clsID3, WMA and M4A/MP4 through the shared tag parsers, their tempo from the player's
// tempo cache, genre numbers named by the shared genre table, which must be filled). A field a reader does
// not write stays null. GUI thread (clsID3, the tempo cache).

#include "database/SongRecord.h"

#include <QString>

namespace database {

// At least three digits: 95 -> "095"; "000" for no tempo.
QString ThreeDigitTempo(qint64 bpm);
// A tempo text as the tag holds it, rounded half to even; "000" for 0, empty or not a number.
QString TagTempo(const QString& text);
// The cache's tempo for exactly this path as decimal text; empty when it has none or no number.
QString GetBPMOther(const QString& path);

void GetIDV2(const QString& path, SongRecord& record);
void GetWMABasicTag(const QString& path, SongRecord& record);
void GetM4ABasic(const QString& path, SongRecord& record);

// The reader the file's type chooses, or the file-name title ("No Title" when that is empty) for a
// type without one.
void ReadSongTags(const QString& path, SongRecord& record);

} // namespace database
