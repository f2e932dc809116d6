/*
 * Makes short tagged songs and reads them back with tools independent of the editor, so that a
 * test can compare what the editor wrote with an outside view. MakeSong goes from a tone WAV
 * through ffmpeg to an MP3 or WMA, then hands it to a Python script that adds the fields and the
 * pictures from a temporary folder. Dump and AudioMd5 look at a finished file from two sides, its
 * tag and its decoded sound. The name's ending picks the format on both ways, so a path must end
 * in mp3 to be tagged and read as ID3.
 */
#pragma once
// Songs for the batch tag editor's tests: 2-s MP3 and WMA files (ffmpeg) tagged by mutagen with a few
// fields and N pictures, and mutagen's view of a written file.

#include "common/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace tagfiles {

// A JPEG of the given size whose colour tells the picture apart.
inline QByteArray Jpeg(int width, int height, int shade)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A shade must lie in 0 to 255, or the colour is invalid; 20 gives (20, 235, 80).
    image.fill(QColor(shade, 255 - shade, 80));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// argv: file, kind ("mp3"/"wma"), picture count, picture folder.
inline const char* TagScript = R"(
import sys, struct
path, kind, count, folder = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
pics = [open('%s/p%d.jpg' % (folder, i), 'rb').read() for i in range(count)]
if kind == 'mp3':
    from mutagen.id3 import ID3, TIT2, TPE1, TALB, TYER, TCON, COMM, APIC, TCOP
    t = ID3()
    t.add(TIT2(encoding=3, text='Old Title'))
    t.add(TPE1(encoding=3, text='Old Artist'))
    t.add(TALB(encoding=3, text='Old Album'))
    t.add(TYER(encoding=3, text='1999'))
    t.add(TCON(encoding=3, text='Goa'))
    t.add(COMM(encoding=3, lang='eng', desc='', text='Old Comment'))
    t.add(TCOP(encoding=3, text='Old Copyright'))
    for i, data in enumerate(pics):
        t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='p%d' % i, data=data))
    t.save(path, v2_version=3)
else:
    from mutagen.asf import ASF, ASFByteArrayAttribute
    f = ASF(path)
    f['Title'] = 'Old Title'
    f['Author'] = 'Old Artist'
    f['WM/AlbumTitle'] = 'Old Album'
    f['WM/Year'] = '1999'
    f['WM/Genre'] = 'Goa'
    f['Description'] = 'Old Comment'
    f['Copyright'] = 'Old Copyright'
    def utf16z(s): return s.encode('utf-16-le') + b'\0\0'
    if pics:
        f['WM/Picture'] = [ASFByteArrayAttribute(struct.pack('<BI', 3, len(d)) + utf16z('image/jpeg') + utf16z('p%d' % i) + d) for i, d in enumerate(pics)]
    f.save()
)";

// A tagged song with `pictures` JPEG covers of 40x30 pixels.
inline bool MakeSong(const QString& path, int pictures)
{
    const QString wav = path + QStringLiteral(".wav");
    const bool mp3 = path.endsWith(QStringLiteral("mp3"), Qt::CaseInsensitive);
    // The WAV has to exist before ffmpeg runs, hence the order of the two calls. A false result
    // from either ends the work before any tagging.
    if (!fixtures::WriteToneWav(wav, 440, 2.0, 22050, 1)
        || !fixtures::FfmpegConvert(wav, path,
                                    {QStringLiteral("-c:a"), mp3 ? QStringLiteral("libmp3lame") : QStringLiteral("wmav2")}))
        return false;
    QFile::remove(wav);
    const QString folder = path + QStringLiteral(".pics");
    QDir().mkpath(folder);
    // The script opens p0.jpg, p1.jpg and so on, so the names must match. Three pictures get
    // shades 0, 20 and 40; a count of 0 writes none and the script adds none.
    for (int i = 0; i < pictures; ++i)
        fixtures::WriteFile(folder + QStringLiteral("/p%1.jpg").arg(i), Jpeg(40, 30, 20 * i));
    const bool tagged = fixtures::RunPython(QString::fromUtf8(TagScript),
                                            {path, mp3 ? QStringLiteral("mp3") : QStringLiteral("wma"),
                                             QString::number(pictures), folder})
                        == 0;
    // The script has read the pictures by now, so the folder can go before a test opens the song's
    // directory.
    QDir(folder).removeRecursively();
    return tagged;
}

// mutagen's view: "KEY=value" lines in file order; MP3 pictures as "PIC=mime|desc|hex bytes".
inline const char* DumpScript = R"(
import sys, io
path = sys.argv[1]
if path.lower().endswith('.mp3'):
    from mutagen.id3 import ID3
    t = ID3(path)
    for f in t.values():
        if f.FrameID == 'APIC':
            print('PIC=%s|%s|%s' % (f.mime, f.desc, f.data.hex()))
        elif hasattr(f, 'text'):
            print('%s=%s' % (f.FrameID, '/'.join(str(x) for x in f.text)))
else:
    from mutagen.asf import ASF
    f = ASF(path)
    for k, vs in f.items():
        for v in vs:
            if k == 'WM/Picture':
                print('PIC=picture')
            else:
                print('%s=%s' % (k, v))
)";

inline QStringList Dump(const QString& path)
{
    // A failed script yields the one line "unreadable", which holds neither a field nor a picture.
    QByteArray out;
    if (fixtures::RunPython(QString::fromUtf8(DumpScript), {path}, &out) != 0)
        return {QStringLiteral("unreadable")};
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The MD5 of the decoded audio.
inline QByteArray AudioMd5(const QString& path)
{
    QByteArray out;
    // Mapping the audio streams alone leaves cover pictures out of the sum, so a changed tag does
    // not alter it. If ffmpeg prints nothing the result is empty, which callers have to rule out
    // before comparing.
    fixtures::Run(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-map"),
                   QStringLiteral("0:a"), QStringLiteral("-f"), QStringLiteral("md5"), QStringLiteral("-")},
                  &out);
    return out.trimmed();
}

} // namespace tagfiles
