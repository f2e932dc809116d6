// Files tagged by mutagen, eyeD3 and id3v2 read the same through clsID3 as through mutagen.
#include "tags/TagFixtures.h"

#include "tags/clsID3.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tagfix;

namespace {

const char* kScript = R"PY(
import json, shutil, struct, subprocess, sys, zlib
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCOM, TBPM, TYER, TDRC, TRCK, TPOS, TCON, COMM, USLT, WOAR, APIC
folder, base = sys.argv[1], sys.argv[2]
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(b'\x00\xff\xff\xff')) + chunk(b'IEND', b''))

def copy(name):
    path = folder + '/' + name
    shutil.copy(base, path)
    return path

def tag(name, version, enc, words):
    t = ID3()
    t.add(TIT2(encoding=enc, text=words[0])); t.add(TPE1(encoding=enc, text=words[1]))
    t.add(TALB(encoding=0, text='Album \u00e9')); t.add(TCOM(encoding=enc, text=words[2]))
    t.add(TBPM(encoding=0, text='128.5')); t.add(TRCK(encoding=0, text='3/12')); t.add(TPOS(encoding=0, text='1'))
    t.add(TCON(encoding=0, text='(17)Rock'))
    t.add(TYER(encoding=0, text='1999') if version == 3 else TDRC(encoding=0, text='2004-05-06'))
    t.add(COMM(encoding=enc, lang='eng', desc='', text=words[3]))
    t.add(COMM(encoding=enc, lang='eng', desc='other', text='ignored'))
    t.add(USLT(encoding=enc, lang='eng', desc='', text=words[4] + '\nline 2'))
    t.add(WOAR(url='http://a.example/')); t.add(WOAR(url='http://b.example/'))
    t.add(APIC(encoding=enc, mime='image/png', type=3, desc=words[5], data=png))
    t.add(APIC(encoding=0, mime='image/jpeg', type=4, desc='', data=png[:100]))
    t.save(copy(name), v2_version=version)

tag('m23.mp3', 3, 1, ['\u0401\u043b\u043a\u0430', '\u0418\u0441\u043f', 'Comp', '\u041a\u043e\u043c', '\u0421\u0442\u0440', 'Front'])
tag('m24.mp3', 4, 3, ['\u3086\u304d \U0001F3B5', '\u6b4c\u624b', '\u4f5c\u66f2', '\u30b3\u30e1', '\u6b4c\u8a5e', '\u8868'])
tag('m24be.mp3', 4, 2, ['Be \u00e9', 'Art', 'Comp', 'Com', 'Lyr', 'Desc'])

with open(folder + '/lyrics.txt', 'w') as f:
    f.write('eyeD3 lyrics\nsecond')
with open(folder + '/cover.png', 'wb') as f:
    f.write(png)
common = ['-Q', '-t', 'Title \u00e9 \u0416', '-a', 'Eye Artist', '-A', 'Eye Album', '-n', '4', '-N', '9', '-G', 'Rock',
          '-c', 'eyeD3 comment', '--add-lyrics', folder + '/lyrics.txt', '--url-frame', 'WOAR:http://eyed3.example/',
          '--add-image', folder + '/cover.png:FRONT_COVER:Desc']
subprocess.run(['eyeD3', '--encoding', 'utf16', '--to-v2.3', '-Y', '2003'] + common + [copy('e23.mp3')], check=True, stdout=subprocess.DEVNULL)
subprocess.run(['eyeD3', '--encoding', 'utf8', '--to-v2.4', '-Y', '2005'] + common + [copy('e24.mp3')], check=True, stdout=subprocess.DEVNULL)
subprocess.run(['id3v2', '-t', 'Tool Title', '-a', 'Tool Artist', '-A', 'Tool Album', '-y', '2001', '-T', '3/10', '-g', '17',
                '-c', 'tool comment', copy('t23.mp3')], check=True, stdout=subprocess.DEVNULL)

def last_text(t, fid):
    frames = t.getall(fid)
    return str(frames[-1].text[0]) if frames and frames[-1].text else ''

def undescribed(t, fid):
    texts = [f.text if fid == 'USLT' else f.text[0] for f in t.getall(fid) if f.desc == '']
    return str(texts[-1]) if texts else ''

def split(text):
    pieces = text.split('/') if text else []
    return (pieces[0] if pieces else '', pieces[1] if len(pieces) == 2 else '')

out = {}
for name in ['m23.mp3', 'm24.mp3', 'm24be.mp3', 'e23.mp3', 'e24.mp3', 't23.mp3']:
    t = ID3(folder + '/' + name, translate=False)
    genre, genre_id = last_text(t, 'TCON'), 255
    if genre.startswith('(') and ')' in genre:
        code, genre = genre[1:genre.index(')')], genre[genre.index(')') + 1:]
        genre_id = int(code) if code.isdigit() else genre_id
    year = last_text(t, 'TYER') or last_text(t, 'TDRC').split('-')[0]
    track, tracks = split(last_text(t, 'TRCK'))
    disc, discs = split(last_text(t, 'TPOS'))
    out[name] = {
        'revision': t.version[1], 'Title': last_text(t, 'TIT2'), 'Artist': last_text(t, 'TPE1'),
        'Album': last_text(t, 'TALB'), 'Composer': last_text(t, 'TCOM'), 'BeatsPerMinute': last_text(t, 'TBPM'),
        'Year': year, 'TrackNumber': track, 'TracksTotal': tracks, 'DiscNumber': disc, 'DiscsTotal': discs,
        'Genre': genre, 'GenreID': genre_id, 'Comments': undescribed(t, 'COMM'), 'Lyrics': undescribed(t, 'USLT'),
        'ArtistURL': [f.url for f in t.getall('WOAR')],
        'Pictures': [[f.mime, f.type, f.desc, f.data.hex()] for f in t.getall('APIC')],
    }
print(json.dumps(out))
)PY";

// Rebuilds the script's [mime, type, description, hex data] rows from stored items laid out as
// MIME type, NUL, type byte, UTF-8 description, NUL, image bytes. Both NULs have to be there,
// since their positions are used without a check.
QJsonArray Pictures(const MultiFrameData& list)
{
    QJsonArray pictures;
    // Items are numbered from 1, so the last one is Count() itself.
    for (int i = 1; i <= list.Count(); ++i) {
        const QByteArray item = list.Item(i);
        const qsizetype mimeEnd = item.indexOf('\0');
        // The search starts behind the type byte, because a picture of type 0 would otherwise look
        // like the end of the description. For image/png the first NUL is at 9, the type at 10 and
        // the description begins at 11.
        const qsizetype descriptionEnd = item.indexOf('\0', mimeEnd + 2);
        // The cast keeps types above 127 positive where char is signed. The data goes in as
        // lower-case hex, the form Python's hex() gives, since JSON cannot hold raw bytes.
        pictures.append(QJsonArray{QString::fromLatin1(item.left(mimeEnd)), static_cast<quint8>(item[mimeEnd + 1]),
                                   QString::fromUtf8(item.mid(mimeEnd + 2, descriptionEnd - mimeEnd - 2)),
                                   QString::fromLatin1(item.mid(descriptionEnd + 1).toHex())});
    }
    return pictures;
}

} // namespace

TEST(MutagenCrossCheck, FieldsEqualWhatMutagenReads)
{
    // The script copies this file before each tagging run, so the six cases start from the same
    // audio.
    const QString base = WriteTemp(QStringLiteral("cross-base.mp3"), Mp3Audio());
    QByteArray output;
    ASSERT_EQ(fixtures::RunPython(QString::fromLatin1(kScript), {fixtures::TempDir(), base}, &output), 0);
    const QJsonObject files = QJsonDocument::fromJson(output).object();
    // Output that does not parse gives an empty object, and the loop below would then pass without
    // comparing anything.
    ASSERT_EQ(files.size(), 6);
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject want = it.value().toObject();
        clsID3 tag;
        tag.setFileName(fixtures::TempPath(it.key()));
        // Names the file in each failure message below, which otherwise would show the field
        // alone.
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(tag.ID3RevisionV2(), want[QStringLiteral("revision")].toInt());
        // Each name doubles as the key in the script's JSON and has to be spelled the same there.
        // A missing key reads as an empty string, so a misspelt one would go unnoticed for a field
        // that is empty.
        const struct {
            const char* name;
            QString value;
        } fields[] = {
            {"Title", tag.Title()},           {"Artist", tag.Artist()},           {"Album", tag.Album()},
            {"Composer", tag.Composer()},     {"BeatsPerMinute", tag.BeatsPerMinute()}, {"Year", tag.Year()},
            {"TrackNumber", tag.TrackNumber()}, {"TracksTotal", tag.TracksTotal()}, {"DiscNumber", tag.DiscNumber()},
            {"DiscsTotal", tag.DiscsTotal()}, {"Genre", tag.Genre()},             {"Comments", tag.Comments()},
            {"Lyrics", tag.Lyrics()},
        };
        // Values are compared as text, so a tempo of 128.5 has to come back with its fraction and
        // track 3/12 as the separate strings 3 and 12.
        for (const auto& field : fields)
            EXPECT_EQ(field.value, want[QLatin1String(field.name)].toString()) << field.name;
        // 17 for the mutagen files, whose genre is written as (17)Rock.
        EXPECT_EQ(tag.GenreID(), want[QStringLiteral("GenreID")].toInt());
        QJsonArray urls;
        // Arrays compare in order, so the two WOAR frames of a mutagen file have to come back in
        // the order mutagen lists them, not merely both be present.
        for (int i = 1; i <= tag.ArtistURL()->Count(); ++i)
            urls.append(QString::fromLatin1(tag.ArtistURL()->Item(i)));
        EXPECT_EQ(urls, want[QStringLiteral("ArtistURL")].toArray());
        // Covers the type 4 picture too, whose data is a PNG cut to 100 bytes under a JPEG label:
        // label and bytes have to come through as stored, without being corrected from the
        // content.
        EXPECT_EQ(Pictures(*tag.AttachedPictures()), want[QStringLiteral("Pictures")].toArray());
    }
}
