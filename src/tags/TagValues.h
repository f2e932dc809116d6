#pragma once
// Program-wide values of the song read last, which the tag readers fill and other windows read.
// GUI thread only.

#include <QString>

namespace tags {

extern QString TagYear;
extern QString TagGenre;
extern int TagGenreID; // ID3v1 numbering, when a reader found a genre number
extern QString TagComment;
extern QString TagBPM; // the tempo as read, empty when there is none
extern QString TagLyrics;

} // namespace tags
