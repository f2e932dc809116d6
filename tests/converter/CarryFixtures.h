#pragma once
// Tagged source files made by mutagen, and a dump of what mutagen reads back from an MP3 or WMA file.

#include "../tags/TaggedFiles.h"
#include "common/Fixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace carry {

// argv: file, JSON of ID3v2 frame ids to texts ("USLT" for lyrics), then picture paths (one APIC each).
inline const char* Mp3TagScript = R"(
import sys, json
from mutagen.id3 import ID3, Frames, USLT, APIC
t = ID3()
for key, value in json.loads(sys.argv[2]).items():
    if key == 'USLT':
        t.add(USLT(encoding=3, lang='eng', desc='', text=value))
    elif key.startswith('W'):
        t.add(Frames[key](url=value))
    else:
        t.add(Frames[key](encoding=3, text=value))
for i, path in enumerate(sys.argv[3:]):
    t.add(APIC(encoding=0, mime='image/jpeg', type=3 if i == 0 else 4, desc='p%d' % i, data=open(path, 'rb').read()))
t.save(sys.argv[1], v2_version=3)
)";

// argv: file, JSON of attribute names to texts, then picture paths (one WM/Picture each).
inline const char* WmaTagScript = R"(
import sys, json, struct
from mutagen.asf import ASF, ASFByteArrayAttribute
f = ASF(sys.argv[1])
for key, value in json.loads(sys.argv[2]).items():
    f[key] = value
pictures = []
for path in sys.argv[3:]:
    data = open(path, 'rb').read()
    pictures.append(ASFByteArrayAttribute(struct.pack('<BI', 3, len(data)) + 'p\0'.encode('utf-16-le') + b'\0\0' + data))
if pictures:
    f['WM/Picture'] = pictures
f.save()
)";

// Prints {name: [values]}: ID3v2 frames by id (pictures as "mime|size", URLs as the URL, "version" the
// revision) for an MP3 file; attributes by name (pictures as "picture") for a WMA file.
inline const char* DumpScript = R"(
import sys, json
from mutagen import File
f = File(sys.argv[1])
out = {}
if f is not None and f.tags is not None:
    if sys.argv[1].lower().endswith('.wma'):
        for key, values in f.tags.as_dict().items():
            out[key] = ['picture' if key == 'WM/Picture' else str(v) for v in values]
    else:
        out['version'] = [str(f.tags.version[1])]
        for frame in f.tags.values():
            k = frame.FrameID
            if k == 'APIC':
                v = frame.mime + '|' + str(len(frame.data))
            elif k == 'USLT':
                v = frame.text
            elif k.startswith('W'):
                v = frame.url
            else:
                v = str(frame)
            out.setdefault(k, []).append(v)
print(json.dumps(out))
)";

inline QStringList WritePictures(const QString& stem, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = stem + QStringLiteral("-%1.jpg").arg(i);
        fixtures::WriteFile(path, taggedfiles::Picture("JPEG", 20 + i, 10 + i, QColor::fromHsv(40 * i, 200, 200)));
        paths << path;
    }
    return paths;
}

inline bool Retag(const char* script, const QString& path, const QJsonObject& values, const QStringList& pictures)
{
    const QString json = QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    return fixtures::RunPython(QString::fromUtf8(script), QStringList{path, json} + pictures) == 0;
}

// A short tone encoded by ffmpeg with the codec (libmp3lame, wmav2, aac, libvorbis...).
inline bool MakeTone(const QString& path, const QString& codec)
{
    const QString wav = path + QStringLiteral(".src.wav");
    const bool ok = fixtures::WriteToneWav(wav, 440, 0.3, 22050, 1) &&
                    fixtures::FfmpegConvert(wav, path, {QStringLiteral("-c:a"), codec});
    QFile::remove(wav);
    return ok;
}

inline QJsonObject Dump(const QString& path)
{
    QByteArray out;
    if (fixtures::RunPython(QString::fromUtf8(DumpScript), {path}, &out) != 0)
        return {};
    return QJsonDocument::fromJson(out).object();
}

inline QStringList Values(const QJsonObject& dump, const char* key)
{
    QStringList values;
    for (const QJsonValue& v : dump.value(QLatin1String(key)).toArray())
        values << v.toString();
    return values;
}

} // namespace carry
