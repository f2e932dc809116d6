/*
 * Maps genre numbers to names and back, and builds the name lists that several windows offer.
 * GenreName is the single source of spellings: the search table behind ToGenreID and the window
 * lists are both derived from it. Names are compared in normalised form, so punctuation, blanks
 * and letter case don't matter. The search table is built on first use and not changed afterwards.
 */
#include "tags/Genres.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace genres {
namespace {

// The position is the genre number, so entries must not be moved, removed or inserted in the
// middle: 0 is "Blues", 17 "Rock" and 147 "Synthpop".
constexpr std::array<const char*, 148> kNames = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic",
    "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap",
    "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes",
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll",
    "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humor", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A Cappella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
    "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal",
    "Anime", "JPop", "Synthpop"};

constexpr int kNoGenre = 255;
constexpr int kRemix = -1;
constexpr int kCover = -2;
// Must stay the index of "Other" in kNames.
constexpr int kOther = 12;

struct Normalised {
    int id;
    QString name;
};

// The table in comparison order, normalised once.
const std::vector<Normalised>& SearchOrder()
{
    // Initialisation of a local static runs once even when several threads arrive together, and
    // later calls only read the list.
    static const std::vector<Normalised> order = [] {
        std::vector<Normalised> list;
        for (int id : {kCover, kRemix})
            list.push_back({id, NormaliseGenre(GenreName(id))});
        for (int id = 0; id < static_cast<int>(kNames.size()); ++id)
            list.push_back({id, NormaliseGenre(GenreName(id))});
        list.push_back({kNoGenre, NormaliseGenre(GenreName(kNoGenre))});
        return list;
    }();
    return order;
}

} // namespace

QString GenreName(int GenreID)
{
    // The range is tested before the cast, since a negative number such as kRemix would turn into
    // a huge index.
    if (GenreID >= 0 && GenreID < static_cast<int>(kNames.size()))
        return QString::fromLatin1(kNames[static_cast<std::size_t>(GenreID)]);
    switch (GenreID) {
    case kNoGenre:
        return QStringLiteral("Unknown");
    case kRemix:
        return QStringLiteral("Remix");
    case kCover:
        return QStringLiteral("Cover");
    default:
        return QString();
    }
}

QString NormaliseGenre(const QString& name)
{
    QString text = name;
    text.remove(QLatin1Char('/'));
    // Has to run before blanks are removed, because it matches " and " with its blanks. "Rock and
    // Roll" and "Rock & Roll" both end as "rockroll", so either gives genre 78.
    text.remove(QLatin1String(" and "));
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char('-'));
    text.remove(QLatin1Char('+'));
    text.remove(QLatin1Char(' '));
    return text.toLower();
}

int ToGenreID(const QString& Genre)
{
    // Only blank text counts as no genre. A name such as "-" is not blank, normalises to empty
    // text, matches no entry and gives kOther.
    if (Genre.trimmed().isEmpty())
        return kNoGenre;
    const QString wanted = NormaliseGenre(Genre);
    // The stored names are already normalised, so only the wanted name is normalised per call;
    // "jazz funk" becomes "jazzfunk" and finds "Jazz+Funk", number 29.
    for (const Normalised& entry : SearchOrder())
        if (entry.name == wanted)
            return entry.id;
    return kOther;
}

namespace {

struct Spelling {
    int id;
    const char* name;
};

// Genres 0 to `last` in number order, with a list's own spellings.
QStringList GenreList(int last, std::initializer_list<Spelling> spellings)
{
    QStringList names;
    for (int id = 0; id <= last; ++id)
        names << GenreName(id);
    // Spellings replace entries in place, so each id must lie in 0 to last; the positions remain
    // genre numbers.
    for (const Spelling& spelling : spellings)
        names[spelling.id] = QString::fromLatin1(spelling.name);
    return names;
}

} // namespace

QStringList BatchEditorGenres()
{
    // A last number of 125 gives 126 entries, ending with "Dance Hall".
    return GenreList(125, {{29, "Jazz Funk"}, {67, "Psychadelic"}, {100, "Humour"}, {123, "A capella"}});
}

QStringList TagEntryGenres()
{
    // Ends with "Hard Rock", number 79, which makes 80 entries.
    return GenreList(79, {{29, "Jazz Funk"}});
}

QStringList SplitterGenres()
{
    return GenreList(125, {{29, "Jazz Funk"}, {100, "Humour2"}});
}

QStringList ExtractWindowGenres()
{
    return GenreList(79, {{29, "Jazz Funk"}, {51, "Techno -Industrial"}});
}

} // namespace genres
