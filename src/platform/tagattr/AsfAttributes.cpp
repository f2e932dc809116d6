/*
 * Presents an ASF tag as one flat numbered list and edits it by index. Walk alone defines the
 * numbering: Read lists through it, and Modify and Delete find their target through it by way of
 * FindPlace. An index therefore holds only until the next change, since adding, deleting or
 * blanking an entry can move the ones after it. Edits act on a copy of the file in memory, and the
 * file on disk is replaced only by Save.
 */
#include "tagattr/AsfAttributes.h"

#include "tags/SafeRewrite.h"
#include "tags/TagLibFile.h"

#include <QFile>

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>
#include <taglib/tbytevectorstream.h>

#include <array>
#include <functional>
#include <iterator>

namespace tagattr {
namespace {

const QByteArray HeaderGuid = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");

// The content description object's five strings, under their attribute names.
struct DescriptionField {
    const char* name;
    TagLib::String (TagLib::ASF::Tag::*get)() const;
    void (TagLib::ASF::Tag::*set)(const TagLib::String&);
};
// The order here is the order of the first entries in the list, so moving a row changes the
// indexes callers see.
const std::array<DescriptionField, 5> DescriptionFields = {{
    {"Title", &TagLib::ASF::Tag::title, &TagLib::ASF::Tag::setTitle},
    {"Author", &TagLib::ASF::Tag::artist, &TagLib::ASF::Tag::setArtist},
    {"Copyright", &TagLib::ASF::Tag::copyright, &TagLib::ASF::Tag::setCopyright},
    {"Description", &TagLib::ASF::Tag::comment, &TagLib::ASF::Tag::setComment},
    {"Rating", &TagLib::ASF::Tag::rating, &TagLib::ASF::Tag::setRating},
}};

// The match is exact, case included; other names give null and are handled as ordinary attributes.
const DescriptionField* FindDescriptionField(const QString& name)
{
    for (const DescriptionField& field : DescriptionFields) {
        if (name == QLatin1String(field.name))
            return &field;
    }
    return nullptr;
}

TagAttribute Convert(const QString& name, const TagLib::ASF::Attribute& value)
{
    TagAttribute a;
    a.name = name;
    a.stream = value.stream();
    a.language = value.language();
    switch (value.type()) {
    case TagLib::ASF::Attribute::UnicodeType:
        a.type = QStringLiteral("STRING");
        a.text = tags::Text(value.toString());
        break;
    case TagLib::ASF::Attribute::BytesType:
        a.type = QStringLiteral("BINARY");
        // A picture is unpacked into its image bytes, MIME type, description and type. One that
        // does not parse is handed on as raw bytes, like other binary values.
        if (name == QLatin1String("WM/Picture") && value.toPicture().isValid()) {
            const TagLib::ASF::Picture picture = value.toPicture();
            const TagLib::ByteVector bytes = picture.picture();
            a.data = QByteArray(bytes.data(), bytes.size());
            a.mime = tags::Text(picture.mimeType());
            a.description = tags::Text(picture.description());
            a.pictureType = picture.type();
        } else {
            const TagLib::ByteVector bytes = value.toByteVector();
            a.data = QByteArray(bytes.data(), bytes.size());
        }
        break;
    case TagLib::ASF::Attribute::BoolType:
        a.type = QStringLiteral("BOOL");
        // The bool goes out as a number, so the text is "1" or "0".
        a.text = QString::number(value.toBool());
        break;
    case TagLib::ASF::Attribute::DWordType:
        a.type = QStringLiteral("DWORD");
        a.text = QString::number(value.toUInt());
        break;
    case TagLib::ASF::Attribute::QWordType:
        a.type = QStringLiteral("QWORD");
        a.text = QString::number(value.toULongLong());
        break;
    case TagLib::ASF::Attribute::WordType:
        a.type = QStringLiteral("WORD");
        a.text = QString::number(value.toUShort());
        break;
    case TagLib::ASF::Attribute::GuidType: {
        a.type = QStringLiteral("GUID");
        const TagLib::ByteVector bytes = value.toByteVector();
        // The bytes as hex digits in stored order, without dashes or braces.
        a.text = QString::fromLatin1(QByteArray(bytes.data(), bytes.size()).toHex());
        break;
    }
    }
    return a;
}

// Where one index of the list lives: a content description field, or one value of a named list.
struct Place {
    // When set, name and position are unused; when null, they pick the value in the tag's
    // attribute map.
    const DescriptionField* field = nullptr;
    TagLib::String name;
    unsigned position = 0;
};

// Calls visit for each attribute in list order; stops when visit returns false.
void Walk(TagLib::ASF::Tag& tag, const std::function<bool(const Place&, const TagAttribute&)>& visit)
{
    for (const DescriptionField& field : DescriptionFields) {
        // An empty field is skipped and takes no index. With Title and Author set, the other
        // fields empty and one name holding two values, Title is 0, Author 1 and the two values 2
        // and 3.
        const TagLib::String value = (tag.*field.get)();
        if (value.isEmpty())
            continue;
        TagAttribute a;
        a.name = QLatin1String(field.name);
        a.type = QStringLiteral("STRING");
        a.text = tags::Text(value);
        if (!visit(Place{&field, {}, 0}, a))
            return;
    }
    // The map is sorted by name, so attributes come in name order and not in the order they were
    // added.
    const TagLib::ASF::AttributeListMap map = tag.attributeListMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        unsigned position = 0;
        for (const TagLib::ASF::Attribute& value : it->second) {
            if (!visit(Place{nullptr, it->first, position}, Convert(tags::Text(it->first), value)))
                return;
            ++position;
        }
    }
}

// A negative index, or one past the end, matches no entry: the result is false and place is left
// as it was. Place holds its own copy of the name, so it stays usable after the walk and while the
// tag is changed.
bool FindPlace(TagLib::ASF::Tag& tag, int index, Place& place)
{
    int current = 0;
    bool found = false;
    Walk(tag, [&](const Place& p, const TagAttribute&) {
        if (current++ != index)
            return true;
        place = p;
        found = true;
        return false;
    });
    return found;
}

bool AddAttribute(TagLib::ASF::Tag& tag, const TagAttribute& attribute)
{
    const TagLib::String name = tags::Text(attribute.name);
    // Binary data is wrapped as a picture whatever its name, and addAttribute puts it beside the
    // values the name already has, so one file can carry several pictures.
    if (attribute.type == QLatin1String("BINARY")) {
        TagLib::ASF::Picture picture;
        picture.setType(static_cast<TagLib::ASF::Picture::Type>(attribute.pictureType));
        picture.setMimeType(tags::Text(attribute.mime));
        picture.setDescription(tags::Text(attribute.description));
        picture.setPicture(TagLib::ByteVector(attribute.data.constData(), static_cast<unsigned>(attribute.data.size())));
        tag.addAttribute(name, TagLib::ASF::Attribute(picture));
    } else if (const DescriptionField* field = FindDescriptionField(attribute.name)) {
        (tag.*field->set)(tags::Text(attribute.text));
    } else {
        // Unlike addAttribute above, setAttribute replaces all values the name had with this one
        // text.
        tag.setAttribute(name, TagLib::ASF::Attribute(tags::Text(attribute.text)));
    }
    return true;
}

bool ModifyAttribute(TagLib::ASF::Tag& tag, int index, const QString& text)
{
    Place place;
    if (!FindPlace(tag, index, place))
        return false;
    // Setting an empty text blanks the field, which takes it out of the list and moves later
    // indexes down by one.
    if (place.field) {
        (tag.*place.field->set)(tags::Text(text));
        return true;
    }
    // The list is a copy: the value is changed in it and the whole list set again, so the name's
    // other values survive.
    TagLib::ASF::AttributeList values = tag.attribute(place.name);
    TagLib::ASF::Attribute& value = values[place.position];
    TagLib::ASF::Attribute changed(tags::Text(text));
    // A new attribute starts with default stream and language, so both are carried over; the value
    // itself becomes text whatever type it had.
    changed.setStream(value.stream());
    changed.setLanguage(value.language());
    value = changed;
    tag.setAttribute(place.name, values);
    return true;
}

bool DeleteAttribute(TagLib::ASF::Tag& tag, int index)
{
    Place place;
    if (!FindPlace(tag, index, place))
        return false;
    // A description field cannot be removed, only emptied, and Walk then passes over it.
    if (place.field) {
        (tag.*place.field->set)(TagLib::String());
        return true;
    }
    TagLib::ASF::AttributeList values = tag.attribute(place.name);
    values.erase(std::next(values.begin(), place.position));
    // Removing the last value removes the name too, so that no name stays behind with an empty
    // list.
    if (values.isEmpty())
        tag.removeItem(place.name);
    else
        tag.setAttribute(place.name, values);
    return true;
}

// The whole file in memory, parsed by TagLib there; Save lets TagLib rewrite the bytes in memory and puts
// them in the file's place.
class AsfSession : public AttributeSession {
public:
    // When the file cannot be opened, m_File stays null; Tag() then gives null, Read an empty
    // list, and the other calls false.
    explicit AsfSession(const QString& path) : m_Rewrite(path)
    {
        QFile original(path);
        if (!original.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = original.readAll();
        m_Stream = std::make_unique<TagLib::ByteVectorStream>(
            TagLib::ByteVector(bytes.constData(), static_cast<unsigned>(bytes.size())));
        // The false skips reading the audio properties, which the tag does not need.
        m_File = std::make_unique<TagLib::ASF::File>(m_Stream.get(), false);
    }

    // The flag changes nothing here: binary data is part of the list either way.
    QList<TagAttribute> Read(bool /*binaryData*/) override
    {
        QList<TagAttribute> list;
        if (TagLib::ASF::Tag* tag = Tag()) {
            Walk(*tag, [&list](const Place&, const TagAttribute& a) {
                list.append(a);
                return true;
            });
        }
        return list;
    }

    bool Add(const TagAttribute& attribute) override { return Tag() && AddAttribute(*Tag(), attribute); }
    bool Modify(int index, const QString& text) override { return Tag() && ModifyAttribute(*Tag(), index, text); }
    bool Delete(int index) override { return Tag() && DeleteAttribute(*Tag(), index); }

    bool Save() override
    {
        // This save rewrites only the bytes in m_Stream; the disk is untouched until Replace. The
        // pointer to the bytes is fetched afterwards, so it shows the rewritten file.
        if (!Tag() || !m_File->save())
            return false;
        const TagLib::ByteVector* bytes = m_Stream->data();
        return m_Rewrite.Replace([bytes](QFileDevice& out) {
            // A short write counts as failed, so that a cut-off file is not reported as written.
            return out.write(bytes->data(), bytes->size()) == static_cast<qint64>(bytes->size());
        });
    }

private:
    // Every call of the session goes through this check, so a file that was not read or did not
    // parse is never edited or saved.
    TagLib::ASF::Tag* Tag() const { return m_File && m_File->isValid() ? m_File->tag() : nullptr; }

    saferewrite::Rewrite m_Rewrite;
    std::unique_ptr<TagLib::ByteVectorStream> m_Stream; // outlives the file parsed from it
    std::unique_ptr<TagLib::ASF::File> m_File;
};

} // namespace

// A file that cannot be opened, or is shorter than the 16 bytes compared, is not ASF.
bool AsfAttributes::IsAsf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == HeaderGuid;
}

// Never null, even for a file that cannot be read or parsed; the failure shows in the session's
// calls.
std::unique_ptr<AttributeSession> AsfAttributes::Open(const QString& path)
{
    return std::make_unique<AsfSession>(path);
}

} // namespace tagattr
