/*
 * Makes audio files with known tags and pictures, and reads files back so that a test can compare
 * what went in with what came out. A source starts as a tone encoded by ffmpeg, from MakeTone or
 * the test itself; Retag then runs one of the tag scripts on it. Reading goes two ways: ReadBack
 * gives the same keys for every format, while Dump gives the format's own frame or attribute
 * names, from which Values picks one. The scripts are Python text run through fixtures::RunPython,
 * and nothing is kept between calls except the files on disk.
 */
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

// argv: file, JSON {title, artist, albumartist, track, total, lyrics}, picture path.
inline const char* TagSourceScript = R"(
import sys, json, base64, struct
from mutagen import File
from mutagen.flac import Picture
v = json.loads(sys.argv[2])
pic = open(sys.argv[3], 'rb').read()
path = sys.argv[1]
ext = path.rsplit('.', 1)[1].lower()
f = File(path)
if ext in ('flac', 'ogg'):
    f['title'] = v['title']; f['artist'] = v['artist']; f['albumartist'] = v['albumartist']
    f['tracknumber'] = v['track']; f['tracktotal'] = v['total']; f['lyrics'] = v['lyrics']
    p = Picture(); p.type = 3; p.mime = 'image/png'; p.desc = 'front'; p.data = pic
    if ext == 'flac':
        f.add_picture(p)
    else:
        f['metadata_block_picture'] = [base64.b64encode(p.write()).decode()]
elif ext in ('mp3', 'wav'):
    from mutagen.id3 import ID3, TIT2, TPE1, TPE2, TRCK, USLT, APIC
    if ext == 'wav':
        if f.tags is None:
            f.add_tags()
        t = f.tags
    else:
        t = ID3()
    t.add(TIT2(encoding=3, text=v['title'])); t.add(TPE1(encoding=3, text=v['artist']))
    t.add(TPE2(encoding=3, text=v['albumartist'])); t.add(TRCK(encoding=3, text=v['track'] + '/' + v['total']))
    t.add(USLT(encoding=3, lang='eng', desc='', text=v['lyrics']))
    t.add(APIC(encoding=0, mime='image/png', type=3, desc='front', data=pic))
    if ext == 'mp3':
        t.save(path, v2_version=3)
        f = None
elif ext == 'm4a':
    from mutagen.mp4 import MP4Cover
    f['\xa9nam'] = v['title']; f['\xa9ART'] = v['artist']; f['aART'] = v['albumartist']
    f['trkn'] = [(int(v['track']), int(v['total']))]; f['\xa9lyr'] = v['lyrics']
    f['covr'] = [MP4Cover(pic, MP4Cover.FORMAT_PNG)]
elif ext == 'wma':
    from mutagen.asf import ASFByteArrayAttribute
    f['Title'] = v['title']; f['Author'] = v['artist']; f['WM/AlbumArtist'] = v['albumartist']
    f['WM/TrackNumber'] = v['track']; f['WM/Lyrics'] = v['lyrics']
    mime = 'image/png\0'.encode('utf-16-le'); desc = 'front\0'.encode('utf-16-le')
    f['WM/Picture'] = [ASFByteArrayAttribute(struct.pack('<BI', 3, len(pic)) + mime + desc + pic)]
if f is not None:
    f.save()
)";

// Prints, one line per file named, {title, artist, albumartist, track, total, lyrics, cover (sha1 of the
// first picture's bytes), covermime and coverdesc (its MIME type and description; none in MP4)}.
inline const char* ReadBackScript = R"(
import sys, json, base64, hashlib, struct
from mutagen import File
from mutagen.flac import Picture
def first(v):
    return str(v[0]) if isinstance(v, list) and v else (str(v) if v is not None else '')
def read(path):
    ext = path.rsplit('.', 1)[1].lower()
    f = File(path)
    out = {}
    def cover(data, mime='', desc=''):
        out['cover'] = hashlib.sha1(bytes(data)).hexdigest()
        out['covermime'] = mime; out['coverdesc'] = desc
    if ext in ('mp3', 'wav'):
        t = f.tags
        get = lambda k: str(t[k]) if k in t else ''
        out['title'] = get('TIT2'); out['artist'] = get('TPE1'); out['albumartist'] = get('TPE2')
        trck = get('TRCK').split('/')
        out['track'] = trck[0]; out['total'] = trck[1] if len(trck) > 1 else ''
        uslt = t.getall('USLT'); out['lyrics'] = uslt[0].text if uslt else ''
        apic = t.getall('APIC')
        if apic: cover(apic[0].data, apic[0].mime, apic[0].desc)
    elif ext == 'wma':
        t = f.tags
        get = lambda k: first(t[k]) if k in t else ''
        out['title'] = get('Title'); out['artist'] = get('Author'); out['albumartist'] = get('WM/AlbumArtist')
        out['track'] = get('WM/TrackNumber'); out['total'] = ''; out['lyrics'] = get('WM/Lyrics')
        if 'WM/Picture' in t:
            b = t['WM/Picture'][0].value
            size = struct.unpack_from('<I', b, 1)[0]
            texts = b[5:len(b) - size].decode('utf-16-le').split('\0')
            cover(b[len(b) - size:], texts[0], texts[1])
    elif ext in ('m4a', 'mp4'):
        t = f.tags
        get = lambda k: first(t[k]) if k in t else ''
        out['title'] = get('\xa9nam'); out['artist'] = get('\xa9ART'); out['albumartist'] = get('aART')
        trkn = t.get('trkn', [(0, 0)])[0]
        out['track'] = str(trkn[0]); out['total'] = str(trkn[1]) if trkn[1] else ''
        out['lyrics'] = get('\xa9lyr')
        if 'covr' in t: cover(t['covr'][0])
    else:
        get = lambda k: first(f[k]) if k in f else ''
        out['title'] = get('title'); out['artist'] = get('artist'); out['albumartist'] = get('albumartist')
        out['track'] = get('tracknumber'); out['total'] = get('tracktotal'); out['lyrics'] = get('lyrics')
        pics = f.pictures if ext == 'flac' else [Picture(base64.b64decode(x)) for x in f.get('metadata_block_picture', [])]
        if pics: cover(pics[0].data, pics[0].mime, pics[0].desc)
    return out
for path in sys.argv[1:]:
    print(json.dumps(read(path)))
)";

// What ReadBackScript reads from each file, in the order given; empty objects when mutagen fails.
inline QList<QJsonObject> ReadBack(const QStringList& paths)
{
    // The script prints one JSON object per path. json.dumps escapes line breaks inside values, so
    // lyrics of several lines still take one output line and splitting at '\n' cannot cut an
    // object in two. The piece after the last line break is empty and is skipped. Output counts
    // only when the exit code is 0: an exception at the third file also discards the two objects
    // already printed.
    QByteArray out;
    QList<QJsonObject> read;
    if (fixtures::RunPython(QString::fromUtf8(ReadBackScript), paths, &out) == 0)
        for (const QByteArray& line : out.split('\n'))
            if (!line.trimmed().isEmpty())
                read << QJsonDocument::fromJson(line).object();
    // Fills up to one object per path, so callers may index the result by the path's position
    // without checking its size. A missing key in an empty object reads as an empty string, so a
    // failed read shows up as a wrong value rather than an index out of range.
    while (read.size() < paths.size())
        read << QJsonObject();
    return read;
}

// Writes count small JPEG files named stem-0.jpg, stem-1.jpg and so on, and returns their paths in
// that order. The order matters to Mp3TagScript, which gives the first picture type 3 and the
// others type 4.
inline QStringList WritePictures(const QString& stem, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = stem + QStringLiteral("-%1.jpg").arg(i);
        // Each picture has its own size and colour, so a test can tell which one it got back:
        // number 2 is 22 by 12 with hue 80. QColor takes hues up to 359, so count can be at most 9
        // before 40 * i reaches 360.
        fixtures::WriteFile(path, taggedfiles::Picture("JPEG", 20 + i, 10 + i, QColor::fromHsv(40 * i, 200, 200)));
        paths << path;
    }
    return paths;
}

// Works with any script here that takes the file, the JSON and then the pictures, in that order.
// The keys of values depend on the script: frame ids for Mp3TagScript, attribute names for
// WmaTagScript, plain names such as "title" for TagSourceScript. The last one opens its third
// argument without a check, so it needs at least one picture; the other two accept an empty list.
// Mp3TagScript starts from an empty tag, while WmaTagScript adds to what the file already has.
inline bool Retag(const char* script, const QString& path, const QJsonObject& values, const QStringList& pictures)
{
    const QString json = QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    // A Python exception ends the script with a code other than 0, so a tag that mutagen refuses
    // gives false.
    return fixtures::RunPython(QString::fromUtf8(script), QStringList{path, json} + pictures) == 0;
}

// A short tone encoded by ffmpeg with the codec (libmp3lame, wmav2, aac, libvorbis...).
inline bool MakeTone(const QString& path, const QString& codec)
{
    // The name is the target's with a suffix added, so tones made for different targets do not
    // share a temporary file.
    const QString wav = path + QStringLiteral(".src.wav");
    // ffmpeg runs only if the WAV was written. It takes the container from the extension of path,
    // which therefore has to suit the codec.
    const bool ok = fixtures::WriteToneWav(wav, 440, 0.3, 22050, 1) &&
                    fixtures::FfmpegConvert(wav, path, {QStringLiteral("-c:a"), codec});
    // Done before returning on success and failure alike, so the WAV does not stay beside the file
    // under test.
    QFile::remove(wav);
    return ok;
}

// DumpScript prints {} for a file without tags, and a failed run also gives an empty object, so an
// empty result alone does not tell the two apart.
inline QJsonObject Dump(const QString& path)
{
    QByteArray out;
    if (fixtures::RunPython(QString::fromUtf8(DumpScript), {path}, &out) != 0)
        return {};
    return QJsonDocument::fromJson(out).object();
}

// The first picture ffprobe finds attached to an audio file: "codec,width,height"; empty without one.
inline QString AttachedPicture(const QString& path)
{
    QByteArray out;
    // ffprobe lists an attached picture as a video stream, so v:0 is the first picture. The option
    // p=0 drops the section name from the line, leaving for example "mjpeg,20,10" for the first
    // file of WritePictures. Without a picture there is no such stream and stdout stays empty.
    fixtures::Run(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                   QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,width,height"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                   path},
                  &out);
    return QString::fromUtf8(out).trimmed();
}

// Takes the object made by Dump, where each name holds a list because a frame or attribute can
// occur more than once. A name that is not there gives an empty list, so a test can check for
// absence the same way as for values.
inline QStringList Values(const QJsonObject& dump, const char* key)
{
    QStringList values;
    for (const QJsonValue& v : dump.value(QLatin1String(key)).toArray())
        values << v.toString();
    return values;
}

} // namespace carry
