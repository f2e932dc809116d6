#pragma once
// The genre of an MP3 tag as one text, the way the player and the attribute component show and store
// it: the tag's free text, else the name of its genre number. GUI thread.

#include <QString>

class clsID3;

namespace tags {

QString GenreText(const clsID3& tag);
// A name of the genre table is stored as its number (and so reaches the ID3v1 block too); any other
// text as free text without a number.
void SetGenreText(clsID3& tag, const QString& text);

} // namespace tags
