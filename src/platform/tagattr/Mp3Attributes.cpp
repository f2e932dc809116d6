#include "tagattr/Mp3Attributes.h"

#include "app/SettingsFile.h"
#include "tags/ID3GenreText.h"
#include "tags/clsID3.h"

#include <QFileInfo>

#include <array>
#include <memory>

namespace tagattr {
namespace {

struct TextField {
    const char* name;
    QString (*get)(const clsID3&);
    void (*set)(clsID3&, const QString&);
};

template <QString (clsID3::*Get)() const, void (clsID3::*Set)(const QString&)>
constexpr TextField Plain(const char* name)
{
    return {name, [](const clsID3& tag) { return (tag.*Get)(); }, [](clsID3& tag, const QString& v) { (tag.*Set)(v); }};
}

QString TrackText(const clsID3& tag)
{
    return tag.TracksTotal().isEmpty() ? tag.TrackNumber() : tag.TrackNumber() + QLatin1Char('/') + tag.TracksTotal();
}

void SetTrackText(clsID3& tag, const QString& text)
{
    tag.setTrackNumber(text.section(QLatin1Char('/'), 0, 0));
    tag.setTracksTotal(text.section(QLatin1Char('/'), 1, 1));
}

const std::array<TextField, 23> Fields = {{
    Plain<&clsID3::Title, &clsID3::setTitle>("Title"),
    Plain<&clsID3::Artist, &clsID3::setArtist>("Author"),
    Plain<&clsID3::Album, &clsID3::setAlbum>("WM/AlbumTitle"),
    Plain<&clsID3::Year, &clsID3::setYear>("WM/Year"),
    {"WM/Genre", &tags::GenreText, &tags::SetGenreText},
    {"WM/TrackNumber", &TrackText, &SetTrackText},
    Plain<&clsID3::Lyrics, &clsID3::setLyrics>("WM/Lyrics"),
    Plain<&clsID3::Comments, &clsID3::setComments>("Description"),
    Plain<&clsID3::Copyright, &clsID3::setCopyright>("Copyright"),
    Plain<&clsID3::Composer, &clsID3::setComposer>("WM/Composer"),
    Plain<&clsID3::OriginalArtist, &clsID3::setOriginalArtist>("WM/OriginalArtist"),
    Plain<&clsID3::EncodedBy, &clsID3::setEncodedBy>("WM/EncodedBy"),
    Plain<&clsID3::BeatsPerMinute, &clsID3::setBeatsPerMinute>("WM/BeatsPerMinute"),
    Plain<&clsID3::Band, &clsID3::setBand>("WM/AlbumArtist"),
    Plain<&clsID3::Conductor, &clsID3::setConductor>("WM/Conductor"),
    Plain<&clsID3::InterpretedBy, &clsID3::setInterpretedBy>("WM/ModifiedBy"),
    Plain<&clsID3::Lyricist, &clsID3::setLyricist>("WM/Writer"),
    Plain<&clsID3::Publisher, &clsID3::setPublisher>("WM/Publisher"),
    Plain<&clsID3::OriginalAlbum, &clsID3::setOriginalAlbum>("WM/OriginalAlbumTitle"),
    Plain<&clsID3::OriginalLyricist, &clsID3::setOriginalLyricist>("WM/OriginalLyricist"),
    Plain<&clsID3::OriginalReleaseYear, &clsID3::setOriginalReleaseYear>("WM/OriginalReleaseYear"),
    Plain<&clsID3::InitialKey, &clsID3::setInitialKey>("WM/InitialKey"),
    Plain<&clsID3::ISRC, &clsID3::setISRC>("WM/ISRC"),
}};

const QString PictureName = QStringLiteral("WM/Picture");

// Revision 2 keeps a three-letter image format in place of the MIME type.
bool OldLayout(const clsID3& tag) { return tag.ID3RevisionV2() <= 2; }

QString MimeOfFormat(const QString& format)
{
    const QString lower = format.toLower();
    return lower == QLatin1String("jpg") ? QStringLiteral("image/jpeg") : QStringLiteral("image/") + lower;
}

QByteArray FormatOfMime(const QString& mime)
{
    const QString normal = NormalMime(mime);
    if (normal == QLatin1String("image/jpeg"))
        return "JPG";
    return normal.section(QLatin1Char('/'), 1).toUpper().toLatin1().left(3).leftJustified(3, ' ');
}

// An attached-picture body as the tag object keeps it: MIME type or format, picture type, description
// (ISO-8859-1 bytes, or UTF-8 where the frame had another encoding), picture bytes.
bool SplitPicture(const QByteArray& body, bool oldLayout, TagAttribute& a)
{
    qsizetype pos = 0;
    if (oldLayout) {
        if (body.size() < 5)
            return false;
        a.mime = MimeOfFormat(QString::fromLatin1(body.left(3)));
        pos = 3;
    } else {
        pos = body.indexOf('\0');
        if (pos < 0 || pos + 2 > body.size())
            return false;
        a.mime = QString::fromLatin1(body.left(pos));
        ++pos;
    }
    a.pictureType = static_cast<uchar>(body[pos++]);
    const qsizetype end = body.indexOf('\0', pos);
    if (end < 0)
        return false;
    a.description = app::DecodeText(body.mid(pos, end - pos));
    a.data = body.mid(end + 1);
    return true;
}

QByteArray BuildPicture(const TagAttribute& a, bool oldLayout)
{
    QByteArray body = oldLayout ? FormatOfMime(a.mime) : NormalMime(a.mime).toLatin1() + '\0';
    body += static_cast<char>(a.pictureType);
    body += a.description.toUtf8() + '\0'; // the writer picks the encoding the text needs
    return body + a.data;
}

// Where one index of the list lives: a text field, or a picture (from 1).
struct Place {
    const TextField* field = nullptr;
    int picture = 0;
};

QList<QPair<Place, TagAttribute>> List(const clsID3& tag)
{
    QList<QPair<Place, TagAttribute>> list;
    for (const TextField& field : Fields) {
        TagAttribute a;
        a.name = QLatin1String(field.name);
        a.type = QStringLiteral("STRING");
        a.text = field.get(tag);
        if (!a.text.isEmpty())
            list.append({Place{&field, 0}, a});
    }
    if (const auto pictures = tag.AttachedPictures()) {
        for (int n = 1; n <= pictures->Count(); ++n) {
            TagAttribute a;
            a.name = PictureName;
            a.type = QStringLiteral("BINARY");
            if (SplitPicture(pictures->Item(n), OldLayout(tag), a))
                list.append({Place{nullptr, n}, a});
        }
    }
    return list;
}

std::unique_ptr<clsID3> Load(const QString& path, bool genreAsText = false)
{
    auto tag = std::make_unique<clsID3>();
    tag->setFileName(path);
    // A genre text keeps no number on a write, not even the one its ID3v1 block lends it when read.
    if (genreAsText && !tag->Genre().isEmpty())
        tag->setGenreID(255);
    return tag;
}

bool FindPlace(const clsID3& tag, int index, Place& place)
{
    const auto list = List(tag);
    if (index < 0 || index >= list.size())
        return false;
    place = list[index].first;
    return true;
}

void SetField(const TextField& field, clsID3& tag, const QString& text, bool genreAsText)
{
    if (genreAsText && field.set == &tags::SetGenreText) {
        tag.setGenreID(255); // no number: the frame holds the text as it stands
        tag.setGenre(text);
        return;
    }
    field.set(tag, text);
}

} // namespace

bool Mp3Attributes::IsMp3(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mp3") || suffix == QLatin1String("mp2");
}

QList<TagAttribute> Mp3Attributes::Read(const QString& path)
{
    QList<TagAttribute> attributes;
    for (const auto& entry : List(*Load(path)))
        attributes.append(entry.second);
    return attributes;
}

bool Mp3Attributes::Add(const QString& path, const TagAttribute& attribute)
{
    if (!QFileInfo(path).isFile())
        return false;
    const auto tag = Load(path, GenreAsText);
    if (attribute.type == QLatin1String("BINARY")) {
        if (attribute.name != PictureName)
            return false;
        auto pictures = tag->AttachedPictures();
        if (!pictures) {
            pictures = std::make_shared<MultiFrameData>();
            tag->setAttachedPictures(pictures);
        }
        pictures->Add(BuildPicture(attribute, OldLayout(*tag)), std::nullopt, std::nullopt, true);
        return tag->UpdateID3Tags();
    }
    for (const TextField& field : Fields) {
        if (attribute.name == QLatin1String(field.name)) {
            SetField(field, *tag, attribute.text, GenreAsText);
            return tag->UpdateID3Tags();
        }
    }
    return false;
}

bool Mp3Attributes::Modify(const QString& path, int index, const QString& text)
{
    const auto tag = Load(path, GenreAsText);
    Place place;
    if (!FindPlace(*tag, index, place) || !place.field)
        return false;
    SetField(*place.field, *tag, text, GenreAsText);
    return tag->UpdateID3Tags();
}

bool Mp3Attributes::Delete(const QString& path, int index)
{
    const auto tag = Load(path, GenreAsText);
    Place place;
    if (!FindPlace(*tag, index, place))
        return false;
    if (place.field)
        place.field->set(*tag, QString());
    else if (!tag->AttachedPictures()->Remove(place.picture))
        return false;
    return tag->UpdateID3Tags();
}

} // namespace tagattr
