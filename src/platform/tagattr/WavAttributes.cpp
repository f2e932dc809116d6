#include "tagattr/WavAttributes.h"

#include <QFile>

#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/tag.h>
#include <taglib/wavfile.h>

namespace tagattr {

bool WavAttributes::IsWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

QList<TagAttribute> WavAttributes::Read(const QString& path)
{
    QList<TagAttribute> attributes;
    TagLib::RIFF::WAV::File file(QFile::encodeName(path).constData(), false);
    if (!file.isValid())
        return attributes;
    // an "id3 " chunk's value wins over the INFO list's; the file's own merged view does not merge
    const TagLib::Tag* id3 = file.hasID3v2Tag() ? static_cast<const TagLib::Tag*>(file.ID3v2Tag()) : nullptr;
    const TagLib::Tag* info = file.hasInfoTag() ? static_cast<const TagLib::Tag*>(file.InfoTag()) : nullptr;
    auto text = [&attributes](const char* name, const TagLib::String& value) {
        if (value.isEmpty())
            return;
        TagAttribute a;
        a.name = QString::fromLatin1(name);
        a.type = QStringLiteral("STRING");
        a.text = QString::fromStdString(value.to8Bit(true));
        attributes.append(a);
    };
    auto field = [id3, info](TagLib::String (TagLib::Tag::*get)() const) {
        const TagLib::String first = id3 ? (id3->*get)() : TagLib::String();
        return !first.isEmpty() || !info ? first : (info->*get)();
    };
    auto number = [id3, info](unsigned int (TagLib::Tag::*get)() const) {
        const unsigned int first = id3 ? (id3->*get)() : 0;
        const unsigned int value = first > 0 || !info ? first : (info->*get)();
        return value > 0 ? TagLib::String::number(static_cast<int>(value)) : TagLib::String();
    };
    text("Title", field(&TagLib::Tag::title));
    text("Author", field(&TagLib::Tag::artist));
    text("WM/AlbumTitle", field(&TagLib::Tag::album));
    text("Description", field(&TagLib::Tag::comment));
    text("WM/Genre", field(&TagLib::Tag::genre));
    text("WM/Year", number(&TagLib::Tag::year));
    text("WM/TrackNumber", number(&TagLib::Tag::track));
    return attributes;
}

} // namespace tagattr
