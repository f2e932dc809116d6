/*
 * Keeps a tag's genre number and free text consistent: a write leaves at most one of them set.
 */
#include "tags/ID3GenreText.h"

#include "tags/Genres.h"
#include "tags/clsID3.h"

namespace tags {

namespace {
constexpr int NoGenre = 255;
}

QString GenreText(const clsID3& tag)
{
    if (!tag.Genre().isEmpty() || tag.GenreID() == NoGenre)
        return tag.Genre();
    return genres::GenreName(tag.GenreID());
}

void SetGenreText(clsID3& tag, const QString& text)
{
    const int id = genres::ToGenreID(text);
    // An id counts only if its table name equals the text once both are normalised.
    if (id != NoGenre && genres::NormaliseGenre(genres::GenreName(id)) == genres::NormaliseGenre(text)) {
        tag.setGenreID(id);
        // Old free text would hide the number in GenreText.
        tag.setGenre(QString());
    } else {
        tag.setGenreID(NoGenre);
        tag.setGenre(text);
    }
}

} // namespace tags
