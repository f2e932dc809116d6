#pragma once
// The ID3v1 genre numbering: 0 to 147 named, 255 "Unknown", -1 "Remix", -2 "Cover". Pure; any thread.

#include <QString>
#include <QStringList>

namespace genres {

// The name of a genre number, or empty text for a number without one.
QString GenreName(int GenreID);

// The number of a genre name: 255 for an empty or blank name, the first entry (-2, -1, 0 ... 147, 255)
// whose normalised name matches, else 12 (Other).
int ToGenreID(const QString& Genre);

// Drops "/", then " and ", then "&", "-", "+", then blanks (all case-sensitive), then lower-cases.
QString NormaliseGenre(const QString& name);

// The batch tag editor's list: genres 0 to 125 in number order, with that list's own spellings.
QStringList BatchEditorGenres();
// The splitter's list: genres 0 to 125, "Jazz Funk" at 29 and "Humour2" at 100.
QStringList SplitterGenres();

// The tag entry dialog's list: genres 0 to 79, so that a position is the genre number.
QStringList TagEntryGenres();

// The CD extract window's list: genres 0 to 79 in number order, with that list's own spellings.
QStringList ExtractWindowGenres();

} // namespace genres
