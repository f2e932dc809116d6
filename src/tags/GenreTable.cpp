#include "tags/GenreTable.h"

#include "tags/Genres.h"

namespace genres {

std::array<QString, GenreTableSize> GenreTable;

void InitGenre()
{
    // Where this table spells a genre its own way.
    static const struct {
        int id;
        const char* name;
    } exceptions[] = {
        {25, "Euro -Techno"}, {29, "Jazz Funk"}, {51, "Techno -Industrial"}, {53, "Pop -Folk"}, {100, "Humour2"}};
    for (int id = 0; id < GenreTableNamed; ++id)
        GenreTable[static_cast<std::size_t>(id)] = GenreName(id);
    for (const auto& exception : exceptions)
        GenreTable[static_cast<std::size_t>(exception.id)] = QString::fromLatin1(exception.name);
}

QString GenreTableName(int index)
{
    return index >= 0 && index < GenreTableSize ? GenreTable[static_cast<std::size_t>(index)] : QString();
}

int GetGenreNumber(const QString& Genre)
{
    // An exact name wins over a longer one that merely contains it ("Rock" is not "Classic Rock"), and
    // the empty name, contained in every entry, names none.
    if (Genre.isEmpty())
        return GenreTableNamed;
    for (int id = 0; id < GenreTableNamed; ++id)
        if (GenreTable[static_cast<std::size_t>(id)].compare(Genre, Qt::CaseInsensitive) == 0)
            return id;
    for (int id = 0; id < GenreTableNamed; ++id) {
        const QString& entry = GenreTable[static_cast<std::size_t>(id)];
        if (!entry.isEmpty() && entry.contains(Genre, Qt::CaseSensitive))
            return id;
    }
    return GenreTableNamed;
}

} // namespace genres
