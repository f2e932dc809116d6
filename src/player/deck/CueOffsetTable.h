#pragma once
// The rules of the cue-offset table CueOffsets (PlayerState.h): per song title, the position in whole
// seconds where offset play and the crossfade start the song. Titles are compared exactly (case and
// blanks count); an offset counts only above 0. GUI thread.

#include <QString>

namespace player {

// The cue offset of `title`: the first entry with that title decides; 0 when there is none, when that
// entry holds 0 or when its offset is not a whole number.
int CueOffsetOf(const QString& title);

// Stores `seconds` as the cue offset of `title`: replaces the offset of the first entry with that title,
// or adds an entry at the end.
void MemoriseCueOffset(const QString& title, int seconds);

// True when some entry with that title holds an offset above 0 (what the deck's offset LED shows).
bool ShowsCueOffset(const QString& title);

} // namespace player
