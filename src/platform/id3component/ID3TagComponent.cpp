#include "id3component/ID3TagComponent.h"

#include "tags/GenreTable.h"
#include "tags/Genres.h"
#include "tags/TagLibFile.h"
#include "tags/TagLibWrite.h"
#include "tags/clsID3.h"

#include <QFileInfo>

#include <taglib/asffile.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/tag.h>
#include <taglib/wavfile.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace id3component {

using tags::Text;

namespace {

enum class Kind { None, Id3, TagLib };

QString Extension(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

Kind KindOf(const QString& path)
{
    static const QStringList id3 = {QStringLiteral("mp3"), QStringLiteral("mp2"), QStringLiteral("mp1")};
    static const QStringList tagLib = {QStringLiteral("wma"),  QStringLiteral("asf"),  QStringLiteral("ogg"),
                                       QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("flac"),
                                       QStringLiteral("m4a"),  QStringLiteral("mp4"),  QStringLiteral("m4b"),
                                       QStringLiteral("m4v"),  QStringLiteral("ape"),  QStringLiteral("wv"),
                                       QStringLiteral("mpc"),  QStringLiteral("wav"),  QStringLiteral("aif"),
                                       QStringLiteral("aiff"), QStringLiteral("aifc")};
    const QString extension = Extension(path);
    if (id3.contains(extension))
        return Kind::Id3;
    if (tagLib.contains(extension))
        return Kind::TagLib;
    return Kind::None;
}

// RIFF INFO texts as UTF-8, which other programs read as they stand, instead of Latin-1 with every
// other letter lost.
class Utf8InfoText : public TagLib::RIFF::Info::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override
    {
        return TagLib::String(data, TagLib::String::UTF8);
    }
    TagLib::ByteVector render(const TagLib::String& text) const override { return text.data(TagLib::String::UTF8); }
};

void UseUtf8InfoText()
{
    static const Utf8InfoText handler;
    static const bool set = (TagLib::RIFF::Info::Tag::setStringHandler(&handler), true);
    (void)set;
}

// The tags a write goes into: a WAV file's ID3v2 and INFO tags both (readers pick either), else the file's tag.
std::vector<TagLib::Tag*> WritableTags(TagLib::File& file)
{
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file))
        return {wav->ID3v2Tag(), wav->InfoTag()};
    return {file.tag()};
}

// The TagLib file of the kind `extension` names, opened on `path`, with RIFF INFO texts as UTF-8.
std::unique_ptr<TagLib::File> OpenTagLib(const QString& extension, const QString& path)
{
    UseUtf8InfoText();
    return tags::OpenTagLibFile(path, extension);
}

qint16 GenreNumberOf(const QString& genre)
{
    if (genre.isEmpty())
        return ID3TagComponent::NoGenre;
    return static_cast<qint16>(genres::GetGenreNumber(genre));
}

} // namespace

bool ID3TagComponent::CarriesTags(const QString& path)
{
    return KindOf(path) != Kind::None;
}

void ID3TagComponent::Reset()
{
    Title.clear();
    Artist.clear();
    Album.clear();
    Comment.clear();
    Genre.clear();
    Year = 0;
    Track = 0;
    GenreIndex = NoGenre;
}

bool ID3TagComponent::LoadTags(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    switch (KindOf(path)) {
    case Kind::None:
        return false;
    case Kind::Id3: {
        clsID3 tag;
        tag.setFileName(path);
        if (!tag.ID3v1Exists() && !tag.ID3v2Exists() && !tag.Lyrics3v1Exists() && !tag.Lyrics3v2Exists())
            return false;
        Title = tag.Title();
        Artist = tag.Artist();
        Album = tag.Album();
        Comment = tag.Comments();
        Genre = tag.Genre();
        if (Genre.isEmpty() && tag.GenreID() >= 0 && tag.GenreID() != NoGenre)
            Genre = genres::GenreName(tag.GenreID());
        GenreIndex = static_cast<qint16>(tag.GenreID());
        Year = tag.Year().toInt();
        Track = static_cast<qint16>(tag.TrackNumber().section(QLatin1Char('/'), 0, 0).toInt());
        return true;
    }
    case Kind::TagLib:
        break;
    }
    const std::unique_ptr<TagLib::File> file = OpenTagLib(Extension(path), path);
    if (!file || !file->isValid() || !file->tag())
        return false;
    // A WAV file's merged view misses what only its INFO list holds: each field comes from the first of
    // its tags (the id3 chunk, then INFO) that has it.
    const std::vector<TagLib::Tag*> tags = WritableTags(*file);
    // Only the fields count: a vendor or encoder note alone is no tag.
    if (std::all_of(tags.begin(), tags.end(), [](const TagLib::Tag* t) { return !t || t->TagLib::Tag::isEmpty(); }))
        return false;
    auto text = [&tags](TagLib::String (TagLib::Tag::*get)() const) {
        for (const TagLib::Tag* t : tags) {
            if (t && !(t->*get)().isEmpty())
                return Text((t->*get)());
        }
        return QString();
    };
    auto number = [&tags](unsigned int (TagLib::Tag::*get)() const) {
        for (const TagLib::Tag* t : tags) {
            if (t && (t->*get)() > 0)
                return (t->*get)();
        }
        return 0u;
    };
    Title = text(&TagLib::Tag::title);
    Artist = text(&TagLib::Tag::artist);
    Album = text(&TagLib::Tag::album);
    Comment = text(&TagLib::Tag::comment);
    Genre = text(&TagLib::Tag::genre);
    GenreIndex = GenreNumberOf(Genre);
    Year = static_cast<qint32>(number(&TagLib::Tag::year));
    Track = static_cast<qint16>(number(&TagLib::Tag::track));
    return true;
}

bool ID3TagComponent::SaveTags(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString year = Year > 0 ? QString::number(Year) : QString();
    const QString track = Track > 0 ? QString::number(Track) : QString();
    switch (KindOf(path)) {
    case Kind::None:
        return false;
    case Kind::Id3: {
        clsID3 tag;
        tag.setFileName(path);
        tag.setTitle(Title);
        tag.setArtist(Artist);
        tag.setAlbum(Album);
        tag.setComments(Comment);
        tag.setGenre(Genre);
        // no genre at all is written as none, not as the number of "no genre"
        tag.setGenreID(Genre.isEmpty() && GenreIndex == NoGenre ? clsID3::NoGenreFrame : clsID3::ToGenreID(Genre));
        tag.setYear(year);
        tag.setTrackNumber(track);
        return tag.UpdateID3Tags();
    }
    case Kind::TagLib:
        break;
    }
    UseUtf8InfoText();
    return tags::SaveTagLibTags(path, [this](TagLib::File& file) {
        for (TagLib::Tag* tag : WritableTags(file)) {
            if (!tag)
                return false;
            tag->setTitle(Text(Title));
            tag->setArtist(Text(Artist));
            tag->setAlbum(Text(Album));
            tag->setComment(Text(Comment));
            tag->setGenre(Text(Genre));
            tag->setYear(static_cast<unsigned>(std::max<qint32>(Year, 0)));
            tag->setTrack(static_cast<unsigned>(std::max<qint16>(Track, 0)));
            // WMA's tag stores a 0 as "0" where the other kinds drop the field: a 0 is no value
            if (auto* asf = dynamic_cast<TagLib::ASF::Tag*>(tag)) {
                if (Year <= 0)
                    asf->removeItem("WM/Year");
                if (Track <= 0)
                    asf->removeItem("WM/TrackNumber");
            }
        }
        return true;
    });
}

ID3TagComponent& TagComponent()
{
    static ID3TagComponent component;
    return component;
}

} // namespace id3component
