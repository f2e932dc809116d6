/*
 * Presents an ID3 tag as a flat, numbered list of named attributes and turns edits of that list
 * into changes of the tag. List builds the numbering, with text fields that are set in the order
 * of Fields and then the pictures. Mp3Session reads through List, and its edits by index look the
 * place up through List again, so an index is good until an edit adds or removes an entry. Edits
 * alter the tag object in memory, and Save writes it to the file.
 */
#include "tagattr/Mp3Attributes.h"

#include "app/SettingsFile.h"
#include "tags/ID3GenreText.h"
#include "tags/clsID3.h"

#include <QFileInfo>

#include <array>
#include <memory>

namespace tagattr {
namespace {

// One attribute name with the functions that read and write it in the tag. Plain function pointers
// let fields that need conversion, such as genre and track, sit in the same table as simple ones.
struct TextField {
    const char* name;
    QString (*get)(const clsID3&);
    void (*set)(clsID3&, const QString&);
};

template <QString (clsID3::*Get)() const, void (clsID3::*Set)(const QString&)>
constexpr TextField Plain(const char* name)
{
    // The lambdas capture nothing, as the member functions are template arguments, so they convert
    // to the plain pointers TextField holds.
    return {name, [](const clsID3& tag) { return (tag.*Get)(); }, [](clsID3& tag, const QString& v) { (tag.*Set)(v); }};
}

QString TrackText(const clsID3& tag)
{
    // Number "3" with total "12" gives "3/12", and without a total just "3".
    return tag.TracksTotal().isEmpty() ? tag.TrackNumber() : tag.TrackNumber() + QLatin1Char('/') + tag.TracksTotal();
}

void SetTrackText(clsID3& tag, const QString& text)
{
    // The reverse of TrackText. "3/12" sets both parts, while a plain "3" has no second part and
    // so clears the total.
    tag.setTrackNumber(text.section(QLatin1Char('/'), 0, 0));
    tag.setTracksTotal(text.section(QLatin1Char('/'), 1, 1));
}

// The order here is the order of the indexes callers see. The array size must match the number of
// rows: a missing row would be filled with null pointers, which List would then use.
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
    // The old layout has no terminator after the format, so it must be exactly three characters:
    // "image/png" gives "PNG", and a shorter subtype is padded with spaces.
    return normal.section(QLatin1Char('/'), 1).toUpper().toLatin1().left(3).leftJustified(3, ' ');
}

// An attached-picture body as the tag object keeps it: MIME type or format, picture type, description
// (ISO-8859-1 bytes, or UTF-8 where the frame had another encoding), picture bytes (copied with withData).
bool SplitPicture(const QByteArray& body, bool oldLayout, bool withData, TagAttribute& a)
{
    qsizetype pos = 0;
    if (oldLayout) {
        // Five bytes are the least possible: three of format, the picture type and the zero that
        // ends an empty description.
        if (body.size() < 5)
            return false;
        a.mime = MimeOfFormat(QString::fromLatin1(body.left(3)));
        pos = 3;
    } else {
        pos = body.indexOf('\0');
        // There must be room for the zero and the type byte after it. With "image/png" the zero is
        // at 9 and the type at 10, so at least 11 bytes are needed.
        if (pos < 0 || pos + 2 > body.size())
            return false;
        a.mime = QString::fromLatin1(body.left(pos));
        ++pos;
    }
    // The cast keeps types above 127 from turning negative where char is signed.
    a.pictureType = static_cast<uchar>(body[pos++]);
    const qsizetype end = body.indexOf('\0', pos);
    // Without the closing zero there is no telling where the picture starts. The attribute may be
    // partly filled by now, so a caller must drop it on false, as List does.
    if (end < 0)
        return false;
    a.description = app::DecodeText(body.mid(pos, end - pos));
    if (withData)
        a.data = body.mid(end + 1);
    return true;
}

QByteArray BuildPicture(const TagAttribute& a, bool oldLayout)
{
    // The layout must match what SplitPicture reads. In the newer one, "image/png", a type and the
    // description "Front" take 9+1, 1 and 5+1 bytes, so the picture starts at offset 17.
    const QByteArray type = oldLayout ? FormatOfMime(a.mime) : NormalMime(a.mime).toLatin1() + '\0';
    const QByteArray description = a.description.toUtf8(); // the writer picks the encoding the text needs
    QByteArray body;
    body.reserve(type.size() + 1 + description.size() + 1 + a.data.size());
    body += type;
    body += static_cast<char>(a.pictureType);
    body += description + '\0';
    return body += a.data;
}

// Where one index of the list lives: a text field, or a picture (from 1).
struct Place {
    const TextField* field = nullptr;
    int picture = 0;
};

// The entries point into Fields, which lasts as long as the program, so a Place stays usable after
// its list is gone.
QList<QPair<Place, TagAttribute>> List(const clsID3& tag, bool withData)
{
    QList<QPair<Place, TagAttribute>> list;
    for (const TextField& field : Fields) {
        TagAttribute a;
        a.name = QLatin1String(field.name);
        a.type = QStringLiteral("STRING");
        a.text = field.get(tag);
        // An empty field takes no index, so clearing one moves the later entries down: with title,
        // author and a picture at 0, 1 and 2, emptying the author puts the picture at 1.
        if (!a.text.isEmpty())
            list.append({Place{&field, 0}, a});
    }
    if (const auto pictures = tag.AttachedPictures()) {
        for (int n = 1; n <= pictures->Count(); ++n) {
            TagAttribute a;
            a.name = PictureName;
            a.type = QStringLiteral("BINARY");
            // A body that cannot be split is left out, but n still counts it. If the second of
            // three is bad, the places hold pictures 1 and 3, and Delete passes the tag the right
            // number.
            if (SplitPicture(pictures->Item(n), OldLayout(tag), withData, a))
                list.append({Place{nullptr, n}, a});
        }
    }
    return list;
}

bool FindPlace(const clsID3& tag, int index, Place& place)
{
    // Only the position is wanted, so the picture bytes are not copied.
    const auto list = List(tag, false);
    if (index < 0 || index >= list.size())
        return false;
    place = list[index].first;
    return true;
}

void SetField(const TextField& field, clsID3& tag, const QString& text, bool genreAsText)
{
    // The genre row is known by its setter, not its name. Other fields, and the genre when the
    // rule is off, go through the table's own setter.
    if (genreAsText && field.set == &tags::SetGenreText) {
        // no number: the frame holds the text as it stands, and an empty text stays empty, never "(255)"
        tag.setGenreID(text.isEmpty() ? clsID3::NoGenreFrame : 255);
        tag.setGenre(text);
        return;
    }
    field.set(tag, text);
}

// The file's tag object, read once; Save writes it back.
class Mp3Session : public AttributeSession {
public:
    Mp3Session(const QString& path, bool genreAsText)
        : m_Readable(QFileInfo(path).isFile()), m_GenreAsText(genreAsText)
    {
        m_Tag.setFileName(path);
        // A genre text keeps no number on a write, not even the one its ID3v1 block lends it when read.
        if (genreAsText && !m_Tag.Genre().isEmpty())
            m_Tag.setGenreID(255);
    }

    QList<TagAttribute> Read(bool binaryData) override
    {
        QList<TagAttribute> attributes;
        for (const auto& entry : List(m_Tag, binaryData))
            attributes.append(entry.second);
        return attributes;
    }

    bool Add(const TagAttribute& attribute) override
    {
        if (!m_Readable)
            return false;
        if (attribute.type == QLatin1String("BINARY")) {
            if (attribute.name != PictureName)
                return false;
            // The tag may have no picture list yet. A new one is then given to the tag before the
            // picture is added.
            auto pictures = m_Tag.AttachedPictures();
            if (!pictures) {
                pictures = std::make_shared<MultiFrameData>();
                m_Tag.setAttachedPictures(pictures);
            }
            pictures->Add(BuildPicture(attribute, OldLayout(m_Tag)), std::nullopt, std::nullopt, true);
            return true;
        }
        for (const TextField& field : Fields) {
            if (attribute.name == QLatin1String(field.name)) {
                // Adding a text attribute sets the tag's one field of that name, replacing its
                // former text. Names are matched exactly, case included, and one outside the table
                // is refused.
                SetField(field, m_Tag, attribute.text, m_GenreAsText);
                return true;
            }
        }
        return false;
    }

    bool Modify(int index, const QString& text) override
    {
        Place place;
        // A picture has no field, so its index is refused here: a picture can be added or deleted
        // but not given a text.
        if (!m_Readable || !FindPlace(m_Tag, index, place) || !place.field)
            return false;
        SetField(*place.field, m_Tag, text, m_GenreAsText);
        return true;
    }

    bool Delete(int index) override
    {
        Place place;
        if (!m_Readable || !FindPlace(m_Tag, index, place))
            return false;
        // A text field is deleted by setting it to empty, which takes it out of the list.
        if (place.field)
            place.field->set(m_Tag, QString());
        else if (!m_Tag.AttachedPictures()->Remove(place.picture))
            return false;
        return true;
    }

    // For a path that was no ordinary file at opening, the tag object is not asked to write.
    bool Save() override { return m_Readable && m_Tag.UpdateID3Tags(); }

private:
    clsID3 m_Tag;
    // Decided once at opening. When false, edits and Save fail, while Read still returns what the
    // tag object holds.
    bool m_Readable;
    bool m_GenreAsText;
};

} // namespace

bool Mp3Attributes::IsMp3(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mp3") || suffix == QLatin1String("mp2");
}

std::unique_ptr<AttributeSession> Mp3Attributes::Open(const QString& path)
{
    // The session gets its own copy of the genre rule, so a later change of GenreAsText affects
    // sessions opened after it.
    return std::make_unique<Mp3Session>(path, GenreAsText);
}

} // namespace tagattr
