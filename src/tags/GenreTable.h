#pragma once
// The converter's genre table: names by number 0 to 200, of which 0 to 125 are named (the published list
// with five spellings of its own) and the rest stay empty. It is empty until InitGenre fills it; the
// tag readers of the converter, player, audio editor and song database name genre numbers with it.
// GUI thread only.

#include <QString>

#include <array>

namespace genres {

inline constexpr int GenreTableSize = 201;
inline constexpr int GenreTableNamed = 126;
extern std::array<QString, GenreTableSize> GenreTable;

// Fills entries 0 to 125; touches no other entry.
void InitGenre();

// The table's entry at index, or empty text outside 0 to 200.
QString GenreTableName(int index);

// The number of a genre name: an entry equal to it without regard to case, else the first entry that
// contains it (case counts), else 126; the empty name gives 126.
int GetGenreNumber(const QString& Genre);

} // namespace genres
