#pragma once
// Keeping a song's tag when a save writes new audio over the song: what the save does not set itself
// (pictures, lyrics, album artist, composer, and frames and items this program has no field for) is
// carried from a copy of the old file into the new one. GUI thread (one file per caller).

#include <QString>

namespace id3component {

// Carries the tag of `from` into `to`, replacing `to` whole or not at all. MP3, MP2, MP1: `from`'s ID3v2
// tag goes in front of `to`'s audio in place of any tag `to` has (its fields are then set over it);
// MP4/M4A items that `to` lacks and a tag dialog does not show, and WMA attributes that `to` lacks, are
// added. True when they were, or when there was nothing to carry (no tag, or a kind whose tags are not
// carried); false when they could not be written (`to` is then as it was), or `to` is missing.
bool KeepOtherTags(const QString& from, const QString& to);

} // namespace id3component
