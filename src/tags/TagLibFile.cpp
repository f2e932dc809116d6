/*
 * Opens a song through TagLib with the file class its extension selects, and reads the embedded
 * pictures into TagPicture values. Both OpenTagLibFile overloads lower the extension's case and
 * hand it to one template, which takes a file name or a stream. The caller owns the file object
 * returned and passes it to TagLibPictures, which finds the format again by dynamic_cast rather
 * than by extension. Picture bytes and texts are copied into Qt types, so the results may outlive
 * the TagLib file.
 */
#include "tags/TagLibFile.h"

#include "tags/M4ATags.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

namespace tags {

namespace {

// Source: a file name or a stream; each kind's file takes either.
template <class Source> std::unique_ptr<TagLib::File> Open(const QString& kind, Source source)
{
    // Kind must already be in lower case, since these comparisons are exact. The false in each
    // constructor skips reading the audio properties, so only tags are parsed.
    if (kind == QLatin1String("wma") || kind == QLatin1String("asf"))
        return std::make_unique<TagLib::ASF::File>(source, false);
    if (kind == QLatin1String("ogg") || kind == QLatin1String("oga"))
        return std::make_unique<TagLib::Ogg::Vorbis::File>(source, false);
    if (kind == QLatin1String("opus"))
        return std::make_unique<TagLib::Ogg::Opus::File>(source, false);
    if (kind == QLatin1String("flac"))
        return std::make_unique<TagLib::FLAC::File>(source, TagLib::ID3v2::FrameFactory::instance(), false);
    // Kind is lower case here, so it is raised for this check alone.
    if (IsMp4Type(kind.toUpper()))
        return std::make_unique<TagLib::MP4::File>(source, false);
    if (kind == QLatin1String("ape"))
        return std::make_unique<TagLib::APE::File>(source, false);
    if (kind == QLatin1String("wv"))
        return std::make_unique<TagLib::WavPack::File>(source, false);
    if (kind == QLatin1String("mpc"))
        return std::make_unique<TagLib::MPC::File>(source, false);
    if (kind == QLatin1String("wav"))
        return std::make_unique<TagLib::RIFF::WAV::File>(source, false);
    // The prefix covers aif, aiff and aifc alike.
    if (kind.startsWith(QLatin1String("aif")))
        return std::make_unique<TagLib::RIFF::AIFF::File>(source, false);
    // Null means only that no class fits the extension. A file that cannot be opened or parsed
    // still gives an object, whose isValid() tells.
    return nullptr;
}

QByteArray Bytes(const TagLib::ByteVector& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

TagPicture Picture(const TagLib::ByteVector& data, const TagLib::String& mime, const TagLib::String& description,
                   int type)
{
    TagPicture picture;
    picture.data = Bytes(data);
    // Needs picture.data filled first: the bytes go in along with the type the tag declares.
    picture.mime = PictureMime(picture.data, Text(mime));
    picture.description = Text(description);
    picture.type = type;
    return picture;
}

void ReadId3v2Pictures(const TagLib::ID3v2::Tag* tag, QList<TagPicture>& pictures)
{
    if (!tag)
        return;
    for (const TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        // TagLib keeps a frame it cannot decode, such as an encrypted one, as another class under
        // the same ID, so the cast can give null and the frame is passed over.
        if (const auto* apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame))
            pictures << Picture(apic->picture(), apic->mimeType(), apic->description(), static_cast<int>(apic->type()));
    }
}

void ReadXiphPictures(const TagLib::List<TagLib::FLAC::Picture*>& list, QList<TagPicture>& pictures)
{
    for (const TagLib::FLAC::Picture* p : list)
        pictures << Picture(p->data(), p->mimeType(), p->description(), static_cast<int>(p->type()));
}

} // namespace

QString Text(const TagLib::String& text)
{
    // Both directions go through UTF-8, so characters outside Latin-1 survive.
    return QString::fromStdString(text.to8Bit(true));
}

TagLib::String Text(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

std::unique_ptr<TagLib::File> OpenTagLibFile(const QString& path, const QString& extension)
{
    // A given extension wins over the name: "song.tmp" with "FLAC" opens as flac. Without one, the
    // part after the last dot decides.
    const QString kind = (extension.isEmpty() ? QFileInfo(path).suffix() : extension).toLower();
    const QByteArray name = QFile::encodeName(path);
    return Open(kind, name.constData());
}

std::unique_ptr<TagLib::File> OpenTagLibFile(TagLib::IOStream* stream, const QString& extension)
{
    // TagLib does not take over the stream: it must outlive the returned file, and the caller
    // disposes of it.
    return Open(extension.toLower(), stream);
}

// The tag belongs to file and goes with it. Kinds other than WAV and AIFF give null, which
// ReadId3v2Pictures accepts.
TagLib::ID3v2::Tag* Id3v2TagOf(TagLib::File& file)
{
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file))
        return wav->ID3v2Tag();
    if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file))
        return aiff->tag();
    return nullptr;
}

QList<TagPicture> TagLibPictures(TagLib::File& file)
{
    QList<TagPicture> pictures;
    // FLAC is tested by file class because its tag() is a union of several tags, which the
    // XiphComment cast below would not match.
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
        ReadXiphPictures(flac->pictureList(), pictures);
        // Pictures in the comment count only when the file has no picture blocks, so a cover
        // stored in both places is not listed twice.
        if (pictures.isEmpty() && flac->xiphComment())
            ReadXiphPictures(flac->xiphComment()->pictureList(), pictures);
    } else if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag())) {
        ReadXiphPictures(xiph->pictureList(), pictures);
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::Tag*>(file.tag())) {
        if (mp4->contains("covr")) {
            for (const TagLib::MP4::CoverArt& art : mp4->item("covr").toCoverArtList()) {
                // An MP4 cover carries no description or picture type, so those fields keep
                // TagPicture's defaults.
                TagPicture picture;
                picture.data = Bytes(art.data());
                picture.mime = PictureMime(picture.data);
                pictures << picture;
            }
        }
    } else if (auto* asf = dynamic_cast<TagLib::ASF::Tag*>(file.tag())) {
        if (asf->contains("WM/Picture")) {
            for (const TagLib::ASF::Attribute& value : asf->attribute("WM/Picture")) {
                const TagLib::ASF::Picture p = value.toPicture();
                // An attribute under this name that does not hold a well-formed picture converts
                // to an invalid one and is skipped.
                if (!p.isValid())
                    continue;
                TagPicture picture;
                picture.data = Bytes(p.picture());
                picture.mime = PictureMime(picture.data, Text(p.mimeType()));
                picture.description = Text(p.description());
                picture.type = static_cast<int>(p.type());
                pictures << picture;
            }
        }
    } else {
        ReadId3v2Pictures(Id3v2TagOf(file), pictures);
    }
    return pictures;
}

} // namespace tags
