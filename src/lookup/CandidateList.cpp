/*
 * Turns a metadata reply into candidates by plain tag search, without an XML parser. The
 * album-level values are read first and copied into every candidate kept, then a cursor walks the
 * track elements from front to back. A reply without METADATA content gives no candidates, no
 * cover identifier and a Preselected of -1.
 */
#include "lookup/CandidateList.h"

#include "lookup/modWMRetrieval.h"

namespace lookup {

namespace {

// The content of the first <tag>...</tag> inside `text`, "" when either is missing. A view, so that a
// child missing from a track is sought in that track only.
QString ValueIn(QStringView text, QStringView tag)
{
    // Only a bare tag matches: an element written with attributes is not found and reads as "".
    const QString open = u'<' + tag.toString() + u'>';
    const QString close = QStringLiteral("</") + tag.toString() + u'>';
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(close, start + open.size());
    if (end < 0)
        return {};
    return text.mid(start + open.size(), end - start - open.size()).toString();
}

// Cuts a release date down to its year: "1999-05-01" gives "1999", and "1999" without a dash stays
// whole.
QString UpToDash(const QString& value)
{
    const qsizetype dash = value.indexOf(u'-');
    return dash < 0 ? value : value.left(dash);
}

// Joins several names with slashes: "A; B" becomes "A/B". A semicolon without a space after it
// stays.
QString Slashed(QString value)
{
    return value.replace(QStringLiteral("; "), QStringLiteral("/"));
}

} // namespace

CandidateReply ReadCandidates(const QByteArray& reply)
{
    CandidateReply out;
    const QString text = modWMRetrieval::GetXMLValue(reply, QStringLiteral("METADATA"), true);
    if (text.isEmpty())
        return out;
    const QString album = ValueIn(text, QStringLiteral("albumTitle"));
    const QString albumArtist = ValueIn(text, QStringLiteral("albumArtist"));
    const QString year = UpToDash(ValueIn(text, QStringLiteral("releaseDate")));
    const QString label = ValueIn(text, QStringLiteral("label"));
    const QString genre = ValueIn(text, QStringLiteral("genre"));
    out.LargeCoverParams = ValueIn(text, QStringLiteral("largeCoverParams"));
    // The cover identifier is left out of this test, so a reply that has only a cover still drops
    // its empty tracks.
    const bool albumEmpty = album.isEmpty() && albumArtist.isEmpty() && year.isEmpty() && label.isEmpty() &&
                            genre.isEmpty();

    // Each track element starts after the previous one's end, so the reply is walked once.
    static const QString open = QStringLiteral("<track>");
    static const QString close = QStringLiteral("</track>");
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype contentStart = start + open.size();
        const qsizetype contentEnd = text.indexOf(close, contentStart);
        // A track that is never closed ends the walk; the candidates read before it are kept.
        if (contentEnd < 0)
            break;
        // Moved on before the skip below, which would otherwise find the same track again without
        // end.
        from = contentEnd + close.size();
        const auto child = [&](const char* name) {
            return ValueIn(QStringView(text).mid(contentStart, contentEnd - contentStart), QString::fromLatin1(name));
        };
        Candidate c;
        c.RequestID = child("trackRequestID");
        c.Title = child("trackTitle");
        c.TrackNumber = child("trackNumber");
        c.Artist = Slashed(child("trackPerformer"));
        c.Composer = Slashed(child("trackComposer"));
        c.Conductor = Slashed(child("trackConductor"));
        if (albumEmpty && c.RequestID.isEmpty() && c.Title.isEmpty() && c.TrackNumber.isEmpty() &&
            c.Artist.isEmpty() && c.Composer.isEmpty() && c.Conductor.isEmpty())
            continue;
        c.Album = album;
        c.AlbumArtist = albumArtist;
        c.Year = year;
        c.Publisher = label;
        c.Genre = genre;
        // The size before the append is this candidate's index, so dropped tracks do not count.
        // With no album values, an empty track, one with a title only and one with a request id
        // give two candidates and a Preselected of 1.
        if (out.Preselected < 0 && !c.RequestID.isEmpty())
            out.Preselected = static_cast<int>(out.Candidates.size());
        out.Candidates << c;
    }
    return out;
}

} // namespace lookup
