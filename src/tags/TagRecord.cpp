/*
 * Reads one song's tags into a TagRecord, choosing the reader by the path's extension. MP3, MP2
 * and MP1 go through clsID3, whose raw picture bodies SplitPictureBody takes apart; the rest goes
 * through TagLib's property map. Both readers share SplitTrack for the track text. ReadTagRecord
 * then fills lyrics that are still empty from the appended block, for MP4 kinds only.
 */
#include "tags/TagRecord.h"

#include "app/SettingsFile.h"
#include "tags/AppendedLyrics.h"
#include "tags/M4ATags.h"
#include "tags/TagLibFile.h"
#include "tags/clsID3.h"

#include <QFileInfo>

#include <taglib/tfile.h>
#include <taglib/tpropertymap.h>

namespace tags {

namespace {

// "3", "3/12": the number and the total after the slash (0 when absent).
void SplitTrack(const QString& text, int& track, int& total)
{
    // Text that is no number gives track 0. The total is changed only by a count above 0, so "3"
    // leaves the caller's value standing while "3/12" sets 12.
    track = text.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
    const int counted = text.section(QLatin1Char('/'), 1, 1).trimmed().toInt();
    if (counted > 0)
        total = counted;
}

// An ID3v2 picture body as the tag object keeps it: the MIME type (revision 2: a 3-letter format) and,
// from revision 3 on, a NUL; the type byte, the description and its NUL, the picture's bytes. The
// description is UTF-8, or the frame's own bytes where it was ISO-8859-1: decoded as the attribute editor
// decodes it.
bool SplitPictureBody(const QByteArray& body, quint8 revision, TagPicture& picture)
{
    // In revision 2 the type byte is at 3. Later it follows the MIME type's NUL: "image/png" has
    // its NUL at 9, so the type is at 10 and the description starts at 11.
    qsizetype at = 3;
    QByteArray format = body.left(3);
    if (revision > 2) {
        const qsizetype nul = body.indexOf('\0');
        if (nul < 0)
            return false;
        format = body.left(nul);
        at = nul + 1;
    }
    // In ID3v2 the format "-->" marks a link in place of picture bytes, so such a body is refused.
    if (format == "-->" || at >= body.size())
        return false;
    picture.type = static_cast<quint8>(body[at]);
    const qsizetype end = body.indexOf('\0', at + 1);
    if (end < 0)
        return false;
    picture.description = app::DecodeText(body.mid(at + 1, end - at - 1));
    picture.data = body.mid(end + 1);
    picture.mime = PictureMime(picture.data, QString::fromLatin1(format));
    return !picture.data.isEmpty();
}

void ReadId3(TagRecord& record)
{
    clsID3 tag;
    tag.setFileName(record.path);
    record.found = tag.ID3v1Exists() || tag.ID3v2Exists() || tag.Lyrics3v1Exists() || tag.Lyrics3v2Exists();
    if (!record.found)
        return;
    record.title = tag.Title();
    record.artist = tag.Artist();
    record.album = tag.Album();
    record.albumArtist = tag.Band();
    record.comment = tag.Comments();
    record.genre = tag.Genre();
    // The number serves only when there is no genre text; 255 is left out because ID3v1 uses it
    // for no genre.
    if (record.genre.isEmpty() && tag.GenreID() >= 0 && tag.GenreID() < 255)
        record.genre = clsID3::GenreName(tag.GenreID());
    record.year = tag.Year();
    record.lyrics = tag.Lyrics();
    SplitTrack(tag.TrackNumber(), record.track, record.trackTotal);
    // The larger total wins: "3/12" with an empty TracksTotal gives max(12, 0) = 12.
    record.trackTotal = std::max(record.trackTotal, tag.TracksTotal().toInt());
    if (const auto list = tag.AttachedPictures()) {
        // Items count from 1. A body that cannot be split is skipped and the others are kept.
        for (int n = 1; n <= list->Count(); ++n) {
            TagPicture picture;
            if (SplitPictureBody(list->Item(n), tag.ID3RevisionV2(), picture))
                record.pictures << picture;
        }
    }
}

void ReadTagLib(TagRecord& record)
{
    const std::unique_ptr<TagLib::File> file = OpenTagLibFile(record.path);
    if (!file || !file->isValid() || !file->tag())
        return;
    const TagLib::PropertyMap properties = file->properties();
    // A key may hold several values; the first is taken, and a missing key gives an empty text.
    const auto first = [&properties](const char* key) {
        const auto found = properties.find(key);
        return found == properties.end() || found->second.isEmpty() ? QString() : Text(found->second.front());
    };
    record.title = first("TITLE");
    record.artist = first("ARTIST");
    record.album = first("ALBUM");
    record.albumArtist = first("ALBUMARTIST");
    record.comment = first("COMMENT");
    record.genre = first("GENRE");
    record.year = first("DATE");
    record.lyrics = first("LYRICS");
    if (record.lyrics.isEmpty())
        record.lyrics = first("UNSYNCEDLYRICS");
    SplitTrack(first("TRACKNUMBER"), record.track, record.trackTotal);
    // Asked only while the total is 0, so a total inside TRACKNUMBER goes before TRACKTOTAL, and
    // that before TOTALTRACKS.
    for (const char* key : {"TRACKTOTAL", "TOTALTRACKS"})
        if (record.trackTotal == 0)
            record.trackTotal = first(key).toInt();
    record.pictures = TagLibPictures(*file);
    // A valid file whose tag is empty counts as not found.
    record.found = !properties.isEmpty() || !record.pictures.isEmpty();
}

} // namespace

// The leading bytes go before the stored type, so a PNG labelled image/jpeg is reported as
// image/png.
QString PictureMime(const QByteArray& data, const QString& stored)
{
    if (data.startsWith("\xFF\xD8"))
        return QStringLiteral("image/jpeg");
    if (data.startsWith("\x89PNG"))
        return QStringLiteral("image/png");
    if (data.startsWith("GIF8"))
        return QStringLiteral("image/gif");
    if (data.startsWith("BM"))
        return QStringLiteral("image/bmp");
    return stored;
}

TagRecord ReadTagRecord(const QString& path)
{
    TagRecord record;
    record.path = path;
    if (!QFileInfo(path).isFile())
        return record;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("mp3") || extension == QLatin1String("mp2") || extension == QLatin1String("mp1"))
        ReadId3(record);
    else
        ReadTagLib(record);
    // Lyrics that only the block appended by older versions holds.
    if (record.lyrics.isEmpty() && IsMp4Type(extension.toUpper()))
        record.lyrics = ReadAppendedLyrics(path).value_or(QString());
    // Lyrics from the appended block do not change found, which stays as the reader set it.
    return record;
}

} // namespace tags
