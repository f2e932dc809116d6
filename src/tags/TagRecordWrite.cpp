// The writer of a tag record's parts, per format: MP3/MP2 through the program's own ID3 tag object, the
// other formats through TagLib (TagLibWrite.h).
#include "tags/TagRecord.h"

#include "tags/AppendedLyrics.h"
#include "tags/TagLibFile.h"
#include "tags/TagLibWrite.h"
#include "tags/clsID3.h"

#include <QFileInfo>

#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/xiphcomment.h>

namespace tags {

namespace {

// The length is passed along because picture data contains NUL bytes, at which a plain C string
// would end.
TagLib::ByteVector Bytes(const QByteArray& bytes)
{
    return TagLib::ByteVector(bytes.constData(), static_cast<unsigned>(bytes.size()));
}

// Gives "3/12" for track 3 of 12. The caller first checks that both numbers are above 0, so "0/12"
// is not written.
QString TrackText(const TagRecord& record)
{
    return QString::number(record.track) + QLatin1Char('/') + QString::number(record.trackTotal);
}

// The parts are bits: parts 5 is AlbumArtistPart + LyricsPart, so 5 & 4 is not 0 and lyrics are
// written, while 5 & 2 is 0 and the track is left alone. Without a value the part is skipped even
// when its bit is set.
bool Wants(int parts, TagRecordPart part, bool hasValue)
{
    return (parts & part) != 0 && hasValue;
}

// An ID3v2 picture body as the tag object keeps it (see SplitPictureBody): the description in Latin-1,
// the only text the body's fixed layout holds.
QByteArray PictureBody(const TagPicture& picture, quint8 revision)
{
    // The order of the pieces must match what SplitPictureBody expects: format, type byte,
    // description, NUL, data. Revision 2 has a fixed format of three letters and so no NUL after
    // it; later revisions end the MIME type with one.
    QByteArray body;
    if (revision <= 2) {
        body = picture.mime.endsWith(QLatin1String("png")) ? QByteArray("PNG") : QByteArray("JPG");
    } else {
        body = picture.mime.toLatin1();
        body += '\0';
    }
    body += static_cast<char>(picture.type);
    body += picture.description.toLatin1();
    body += '\0';
    body += picture.data;
    return body;
}

// Only the wanted fields are set on the tag object, and nothing is written to the song until
// UpdateID3Tags at the end, whose result is returned.
bool WriteId3(const QString& path, const TagRecord& record, int parts)
{
    clsID3 tag;
    tag.setFileName(path);
    if (Wants(parts, AlbumArtistPart, !record.albumArtist.isEmpty()))
        tag.setBand(record.albumArtist);
    if (Wants(parts, TrackTotalPart, record.track > 0 && record.trackTotal > 0)) {
        tag.setTrackNumber(QString::number(record.track));
        tag.setTracksTotal(QString::number(record.trackTotal));
    }
    if (Wants(parts, LyricsPart, !record.lyrics.isEmpty()))
        tag.setLyrics(record.lyrics);
    // Tested by its bit alone, without Wants: a record without pictures therefore empties the
    // list, where an empty text would leave its field as it is.
    if ((parts & PicturesPart) != 0) {
        auto list = tag.AttachedPictures();
        if (!list) {
            // A tag without a list gets a new one before it is filled. The code counts on the tag
            // holding this same shared list, since the pictures are added to it afterwards.
            list = std::make_shared<MultiFrameData>();
            tag.setAttachedPictures(list);
        }
        list->Clear();
        // The body depends on the revision of the tag it goes into, so each one is built with the
        // revision the tag object reports.
        for (const TagPicture& picture : record.pictures)
            list->Add(PictureBody(picture, tag.ID3RevisionV2()), std::nullopt, std::nullopt, true);
    }
    return tag.UpdateID3Tags();
}

// Removes every frame with this id before adding one, so the tag ends with a single value.
// addFrame takes ownership of the new frame, which must not be deleted here.
void SetId3v2Text(TagLib::ID3v2::Tag& tag, const char* id, const QString& text)
{
    tag.removeFrames(id);
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
    frame->setText(Text(text));
    tag.addFrame(frame);
}

void WriteId3v2(TagLib::ID3v2::Tag& tag, const TagRecord& record, int parts)
{
    if (Wants(parts, AlbumArtistPart, !record.albumArtist.isEmpty()))
        SetId3v2Text(tag, "TPE2", record.albumArtist);
    if (Wants(parts, TrackTotalPart, record.track > 0 && record.trackTotal > 0))
        SetId3v2Text(tag, "TRCK", TrackText(record));
    if (Wants(parts, LyricsPart, !record.lyrics.isEmpty())) {
        // All lyrics frames go, whatever their language or description, so that no older text
        // stays beside the new one.
        tag.removeFrames("USLT");
        auto* frame = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
        frame->setLanguage("eng");
        frame->setText(Text(record.lyrics));
        tag.addFrame(frame);
    }
    if ((parts & PicturesPart) != 0) {
        // The old pictures are removed once, before the loop; inside it, each round would drop the
        // picture added by the round before.
        tag.removeFrames("APIC");
        for (const TagPicture& picture : record.pictures) {
            auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
            frame->setTextEncoding(TagLib::String::UTF8);
            frame->setMimeType(Text(picture.mime));
            frame->setDescription(Text(picture.description));
            frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.type));
            frame->setPicture(Bytes(picture.data));
            tag.addFrame(frame);
        }
    }
}

// Returns a raw pointer whose ownership passes on: both callers hand it straight to addPicture,
// and the FLAC file or the comment then deletes it.
TagLib::FLAC::Picture* XiphPicture(const TagPicture& picture)
{
    auto* p = new TagLib::FLAC::Picture;
    p->setMimeType(Text(picture.mime));
    p->setDescription(Text(picture.description));
    p->setType(static_cast<TagLib::FLAC::Picture::Type>(picture.type));
    p->setData(Bytes(picture.data));
    return p;
}

// The last argument, true, replaces the values a field already has. Number and total are two
// fields here, "3" and "12", which ReadTagLib reads back through TRACKNUMBER and TRACKTOTAL.
// Pictures are left to WriteTagLib, because a FLAC file keeps them in blocks outside the comment.
void WriteXiph(TagLib::Ogg::XiphComment& tag, const TagRecord& record, int parts)
{
    if (Wants(parts, AlbumArtistPart, !record.albumArtist.isEmpty()))
        tag.addField("ALBUMARTIST", Text(record.albumArtist), true);
    if (Wants(parts, TrackTotalPart, record.track > 0 && record.trackTotal > 0)) {
        tag.addField("TRACKNUMBER", Text(QString::number(record.track)), true);
        tag.addField("TRACKTOTAL", Text(QString::number(record.trackTotal)), true);
    }
    if (Wants(parts, LyricsPart, !record.lyrics.isEmpty()))
        tag.addField("LYRICS", Text(record.lyrics), true);
}

// Any other type, an empty one included, is marked as JPEG.
TagLib::MP4::CoverArt::Format CoverFormat(const QString& mime)
{
    if (mime == QLatin1String("image/png"))
        return TagLib::MP4::CoverArt::PNG;
    if (mime == QLatin1String("image/gif"))
        return TagLib::MP4::CoverArt::GIF;
    if (mime == QLatin1String("image/bmp"))
        return TagLib::MP4::CoverArt::BMP;
    return TagLib::MP4::CoverArt::JPEG;
}

void WriteMp4(TagLib::MP4::Tag& tag, const TagRecord& record, int parts)
{
    if (Wants(parts, AlbumArtistPart, !record.albumArtist.isEmpty()))
        tag.setItem("aART", TagLib::StringList(Text(record.albumArtist)));
    // The item holds two integers, not text: track 3 of 12 is stored as the pair (3, 12).
    if (Wants(parts, TrackTotalPart, record.track > 0 && record.trackTotal > 0))
        tag.setItem("trkn", TagLib::MP4::Item(record.track, record.trackTotal));
    // The standard lyrics item, inside moov/udta/meta/ilst.
    if (Wants(parts, LyricsPart, !record.lyrics.isEmpty()))
        tag.setItem("\251lyr", TagLib::StringList(Text(record.lyrics)));
    // All covers go into one item, in the record's order. Only format and bytes are kept, so a
    // picture's type and description are not stored in this kind of file. Without covers the item
    // itself is removed rather than stored empty.
    if ((parts & PicturesPart) != 0) {
        TagLib::MP4::CoverArtList covers;
        for (const TagPicture& picture : record.pictures)
            covers.append(TagLib::MP4::CoverArt(CoverFormat(picture.mime), Bytes(picture.data)));
        if (covers.isEmpty())
            tag.removeItem("covr");
        else
            tag.setItem("covr", TagLib::MP4::Item(covers));
    }
}

void WriteAsf(TagLib::ASF::Tag& tag, const TagRecord& record, int parts)
{
    if (Wants(parts, AlbumArtistPart, !record.albumArtist.isEmpty()))
        tag.setAttribute("WM/AlbumArtist", Text(record.albumArtist));
    if (Wants(parts, LyricsPart, !record.lyrics.isEmpty()))
        tag.setAttribute("WM/Lyrics", Text(record.lyrics));
    if ((parts & PicturesPart) != 0) {
        // Needed because addAttribute below adds to the values already there, which lets the
        // attribute hold several pictures but would also keep the old ones.
        tag.removeItem("WM/Picture");
        for (const TagPicture& picture : record.pictures) {
            TagLib::ASF::Picture p;
            p.setMimeType(Text(picture.mime));
            p.setDescription(Text(picture.description));
            p.setType(static_cast<TagLib::ASF::Picture::Type>(picture.type));
            p.setPicture(Bytes(picture.data));
            tag.addAttribute("WM/Picture", TagLib::ASF::Attribute(p));
        }
    }
}

// Sets the parts in the file's tag; false for a kind without one here.
bool WriteTagLib(TagLib::File& file, const TagRecord& record, int parts)
{
    // FLAC is recognised by its file class, since its tag() is a combined tag and not a
    // XiphComment; the other kinds are told apart by the tag they return. FLAC inside Ogg is
    // another class and takes the next branch. Passing true creates the comment when the file has
    // none, so the pointer can be dereferenced.
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
        WriteXiph(*flac->xiphComment(true), record, parts);
        if ((parts & PicturesPart) != 0) {
            flac->removePictures();
            for (const TagPicture& picture : record.pictures)
                flac->addPicture(XiphPicture(picture));
        }
    } else if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag())) {
        WriteXiph(*xiph, record, parts);
        if ((parts & PicturesPart) != 0) {
            xiph->removeAllPictures();
            for (const TagPicture& picture : record.pictures)
                xiph->addPicture(XiphPicture(picture));
        }
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::Tag*>(file.tag())) {
        WriteMp4(*mp4, record, parts);
    } else if (auto* asf = dynamic_cast<TagLib::ASF::Tag*>(file.tag())) {
        WriteAsf(*asf, record, parts);
    } else if (TagLib::ID3v2::Tag* id3 = Id3v2TagOf(file)) {
        WriteId3v2(*id3, record, parts);
    } else {
        // Makes the edit fail, so SaveTagLibTags gives up before the save and the song stays as it
        // is.
        return false;
    }
    return true;
}

} // namespace

bool WriteTagRecord(const QString& path, const TagRecord& record, int parts)
{
    // Lowered so that "Song.MP3" takes the ID3 path too. That path checks for the file itself,
    // while SaveTagLibTags makes the same check on its own.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("mp3") || extension == QLatin1String("mp2") || extension == QLatin1String("mp1"))
        return QFileInfo(path).isFile() && WriteId3(path, record, parts);
    return SaveTagLibTags(path, [&](TagLib::File& file) { return WriteTagLib(file, record, parts); });
}

bool AddM4ALyrics(const QString& path, const QString& text)
{
    // Wants would skip an empty text, so an empty text goes to the appended block alone and the
    // TagLib route is not taken.
    if (text.isEmpty())
        return AppendLyricsBlock(path, text);
    // The standard item and the block in one write, so that the song gets both or neither. TagLib keeps a
    // block appended before as it stands.
    TagRecord lyrics;
    // The other fields stay at their defaults and do no harm, because only the LyricsPart bit is
    // passed on.
    lyrics.lyrics = text;
    // The block is handed over as the bytes to append, so it is written after TagLib has saved and
    // lies behind the final box tree, whatever size that has become.
    return SaveTagLibTags(
        path, [&](TagLib::File& file) { return WriteTagLib(file, lyrics, LyricsPart); }, AppendedLyricsBlock(text));
}

} // namespace tags
