#pragma once
// Small M4A and WMA files made by ffmpeg from a short tone and tagged by mutagen, plus test pictures.

#include "common/Fixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace taggedfiles {

// A picture of the given size and colour, encoded as "JPEG", "PNG" or "BMP".
inline QByteArray Picture(const char* format, int width = 24, int height = 16, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A mono tone of the given length encoded with the codec ("aac" or "wmav2").
inline bool MakeAudio(const QString& path, const QString& codec, double seconds = 0.5)
{
    const QString wav = path + QStringLiteral(".wav");
    return fixtures::WriteToneWav(wav, 440, seconds, 8000, 1)
           && fixtures::FfmpegConvert(wav, path, {QStringLiteral("-c:a"), codec, QStringLiteral("-b:a"), QStringLiteral("32k")});
}

// argv: file, JSON of item names to values, cover path or "", cover data type (13 JPEG, 14 PNG...).
// "trkn" is "track/total"; mutagen writes no "gnre" item, so a "gnre" number is added by hand at the
// end of "ilst" (ffmpeg puts "moov" after "mdat", so no chunk offset moves).
inline const char* M4AScript = R"(
import sys, json, struct
from mutagen.mp4 import MP4, MP4Cover
f = MP4(sys.argv[1])
items = json.loads(sys.argv[2])
gnre = items.pop('gnre', None)
for key, value in items.items():
    if key == 'trkn':
        f[key] = [tuple(int(n) for n in value.split('/'))]
    else:
        f[key] = value
if sys.argv[3]:
    f['covr'] = [MP4Cover(open(sys.argv[3], 'rb').read(), imageformat=int(sys.argv[4]))]
f.save()
if gnre is not None:
    b = bytearray(open(sys.argv[1], 'rb').read())
    item = struct.pack('>I4sI4sIIH', 26, b'gnre', 18, b'data', 0, 0, int(gnre))
    def find(start, end, name):
        p = start
        while p + 8 <= end:
            size, typ = struct.unpack('>I4s', b[p:p+8])
            if typ == name:
                return p, size
            p += size
        raise SystemExit('no ' + name.decode())
    chain = []
    start, end = 0, len(b)
    for name in [b'moov', b'udta', b'meta', b'ilst']:
        p, size = find(start, end, name)
        chain.append(p)
        start, end = p + (12 if name == b'meta' else 8), p + size
    b[end:end] = item
    for p in chain:
        b[p:p+4] = struct.pack('>I', struct.unpack('>I', b[p:p+4])[0] + len(item))
    open(sys.argv[1], 'wb').write(b)
)";

// argv: file, JSON of attribute names to text values (a number for "WM/TrackNumber" is stored as a
// DWORD), picture path or "", MIME type, description.
inline const char* WMAScript = R"(
import sys, json, struct
from mutagen.asf import ASF, ASFByteArrayAttribute, ASFDWordAttribute
f = ASF(sys.argv[1])
for key, value in json.loads(sys.argv[2]).items():
    f[key] = [ASFDWordAttribute(value)] if isinstance(value, int) else value
if sys.argv[3]:
    data = open(sys.argv[3], 'rb').read()
    def utf16z(s): return s.encode('utf-16-le') + b'\0\0'
    f['WM/Picture'] = [ASFByteArrayAttribute(struct.pack('<BI', 3, len(data)) + utf16z(sys.argv[4]) + utf16z(sys.argv[5]) + data)]
f.save()
)";

inline bool Tag(const char* script, const QString& path, const QJsonObject& items, const QByteArray& picture,
                const QStringList& more)
{
    const QString picturePath = path + QStringLiteral(".picture");
    if (!picture.isEmpty() && !fixtures::WriteFile(picturePath, picture))
        return false;
    QByteArray out;
    const QString json = QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
    return fixtures::RunPython(QString::fromUtf8(script),
                               QStringList{path, json, picture.isEmpty() ? QString() : picturePath} + more, &out)
           == 0;
}

// An AAC file in an M4A container with the given items and cover.
inline bool MakeM4A(const QString& path, const QJsonObject& items, const QByteArray& cover = {}, int coverType = 13,
                    double seconds = 0.5)
{
    return MakeAudio(path, QStringLiteral("aac"), seconds)
           && Tag(M4AScript, path, items, cover, {QString::number(coverType)});
}

// A WMA file with the given attributes and picture.
inline bool MakeWMA(const QString& path, const QJsonObject& attributes, const QByteArray& picture = {},
                    const QString& mime = QStringLiteral("image/jpeg"), const QString& description = QStringLiteral("Cover"),
                    double seconds = 0.5)
{
    return MakeAudio(path, QStringLiteral("wmav2"), seconds)
           && Tag(WMAScript, path, attributes, picture, {mime, description});
}

// argv: file, JSON with the "TBPM" text, picture path or "". A fixed set of ID3v2.3 frames, a private frame that no
// reader knows, and a JPEG picture when given.
inline const char* MP3Script = R"(
import sys, json
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, TCON, TRCK, USLT, APIC, TBPM, COMM, PRIV
t = ID3()
t.add(TIT2(encoding=3, text='Ünïcode Тема'))
t.add(TPE1(encoding=3, text='Artist'))
t.add(TALB(encoding=3, text='Album'))
t.add(TDRC(encoding=3, text='2004'))
t.add(TCON(encoding=3, text='(17)'))
t.add(TRCK(encoding=3, text='5/12'))
t.add(USLT(encoding=3, lang='eng', desc='', text='Words'))
t.add(TBPM(encoding=3, text=json.loads(sys.argv[2])['TBPM']))
t.add(COMM(encoding=3, lang='eng', desc='', text='Note'))
t.add(PRIV(owner='keep.me', data=b'\x01\x02'))
if sys.argv[3]:
    t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='', data=open(sys.argv[3], 'rb').read()))
t.save(sys.argv[1], v2_version=3)
)";

// An MP3 file (LAME) with the frames of MP3Script.
inline bool MakeMP3(const QString& path, const QString& tempo, const QByteArray& picture = {})
{
    const QString wav = path + QStringLiteral(".wav");
    return fixtures::WriteToneWav(wav, 440, 0.3, 8000, 1)
           && fixtures::FfmpegConvert(wav, path, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")})
           && Tag(MP3Script, path, {{QStringLiteral("TBPM"), tempo}}, picture, {});
}

} // namespace taggedfiles
