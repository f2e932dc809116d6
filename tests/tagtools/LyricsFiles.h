#pragma once
// Songs for the lyrics editor's tests: short AAC files in M4A and MP4 containers, WMA and MP3 files
// (ffmpeg), tagged by mutagen, and python's own view of what the editor wrote.

#include "common/Fixtures.h"

#include "app/AppFolder.h"
#include "app/Settings.h"
#include "app/SharedState.h"
#include "player/state/PlayerState.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace lyricsfiles {

// A folder of the test's own, and nothing left over from another test: no passed song or search words,
// no chosen file, no favourites file. The lyrics site is a closed port here, so no page leaves the machine.
class LyricsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fixtures::TempPath(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        player::LyricsSongFile.clear();
        player::LyricsSearchText.clear();
        app::LyricsDialogFile.clear();
        QFile::remove(app::ProgramFile(QStringLiteral("Favs.aws")));
        app::Settings().setValue(QStringLiteral("Web/LyricsSite"), QStringLiteral("127.0.0.1:9"));
    }
    QString Path(const QString& name) const { return folder + QLatin1Char('/') + name; }

    QString folder;
};

// A 1-s song of the type of path's extension; an M4A/MP4 is AAC, a WMA is WMA v2, an MP3 is LAME.
inline bool MakeSong(const QString& path, double seconds = 1.0)
{
    const QString wav = path + QStringLiteral(".wav");
    const QString type = path.section(QLatin1Char('.'), -1).toLower();
    const QString codec = type == QLatin1String("wma")   ? QStringLiteral("wmav2")
                          : type == QLatin1String("mp3") ? QStringLiteral("libmp3lame")
                                                         : QStringLiteral("aac");
    const bool made = fixtures::WriteToneWav(wav, 440, seconds, 22050, 1)
                      && fixtures::FfmpegConvert(wav, path, {QStringLiteral("-c:a"), codec});
    QFile::remove(wav);
    return made;
}

// argv: original, written file, file holding the text as UTF-8. Exit 0 when the written file ends with
// the lyrics block, built here with struct, and holds the text as its standard "©lyr" item too (an empty
// text: the original and the block alone).
inline const char* BlockScript = R"(
import sys, struct
from mutagen.mp4 import MP4
orig = open(sys.argv[1], 'rb').read()
new = open(sys.argv[2], 'rb').read()
text = open(sys.argv[3], 'rb').read()
block = struct.pack('>I4sI4sII', 0, b'\xa9lyr', 0, b'data', 1, 0) + text + struct.pack('>I4s', 0, b'free') + bytes(2040)
if text:
    ok = new.endswith(block) and MP4(sys.argv[2]).tags['\xa9lyr'][0].encode() == text
else:
    ok = new == orig + block
sys.exit(0 if ok else 1)
)";

inline bool HasLyricsItemAndBlock(const QString& original, const QString& written, const QString& text)
{
    const QString textFile = written + QStringLiteral(".txt");
    fixtures::WriteFile(textFile, text.toUtf8());
    return fixtures::RunPython(QString::fromUtf8(BlockScript), {original, written, textFile}) == 0;
}

// argv: file, bytes of the text (hex). Appends a block as an older version wrote it, in the ANSI code page.
inline const char* AnsiBlockScript = R"(
import sys, struct
text = bytes.fromhex(sys.argv[2])
with open(sys.argv[1], 'ab') as f:
    f.write(struct.pack('>I4sI4sII', 0, b'\xa9lyr', 0, b'data', 1, 0) + text + struct.pack('>I4s', 0, b'free') + bytes(2040))
)";

inline bool AppendAnsiBlock(const QString& path, const QByteArray& text)
{
    return fixtures::RunPython(QString::fromUtf8(AnsiBlockScript), {path, QString::fromLatin1(text.toHex())}) == 0;
}

// argv: file, then name=value pairs; values are UTF-8 text, stored in the given order.
inline const char* AsfScript = R"(
import sys
from mutagen.asf import ASF
f = ASF(sys.argv[1])
for pair in sys.argv[2:]:
    name, value = pair.split('=', 1)
    f[name] = value
f.save()
)";

inline bool TagWma(const QString& path, const QStringList& pairs)
{
    return fixtures::RunPython(QString::fromUtf8(AsfScript), QStringList{path} + pairs) == 0;
}

// mutagen's value of one WMA attribute, or "<none>".
inline QString AsfValue(const QString& path, const QString& name)
{
    QByteArray out;
    fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.asf import ASF\nf = ASF(sys.argv[1])\n"
                                       "v = f.get(sys.argv[2])\nsys.stdout.buffer.write((str(v[0]) if v else "
                                       "'<none>').encode('utf-8'))\n"),
                        {path, name}, &out);
    return QString::fromUtf8(out);
}

// An MP3 with title, artist, comment, a picture and lyrics (ID3v2.3).
inline const char* Mp3Script = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, COMM, USLT, APIC
t = ID3()
t.add(TIT2(encoding=3, text='Old Title'))
t.add(TPE1(encoding=3, text='Old Artist'))
t.add(COMM(encoding=3, lang='eng', desc='', text='Old Comment'))
t.add(APIC(encoding=0, mime='image/png', type=3, desc='front', data=b'\x89PNG\r\n\x1a\n' + bytes(40)))
if sys.argv[2]:
    t.add(USLT(encoding=3, lang='eng', desc='', text=sys.argv[2]))
t.save(sys.argv[1], v2_version=3)
)";

inline bool TagMp3(const QString& path, const QString& lyrics)
{
    return fixtures::RunPython(QString::fromUtf8(Mp3Script), {path, lyrics}) == 0;
}

// mutagen's view of an MP3's tag: "ID=text" per frame, the lyrics as "USLT=text", pictures by size.
inline QStringList Mp3Frames(const QString& path)
{
    QByteArray out;
    fixtures::RunPython(QStringLiteral(R"(
import sys
from mutagen.id3 import ID3
for f in ID3(sys.argv[1]).values():
    if f.FrameID == 'APIC':
        line = 'APIC=%s %d' % (f.desc, len(f.data))
    elif f.FrameID == 'USLT':
        line = 'USLT=' + f.text
    elif hasattr(f, 'text'):
        line = '%s=%s' % (f.HashKey, '/'.join(str(x) for x in f.text))
    else:
        continue
    sys.stdout.buffer.write((line.replace('\n', '|') + '\n').encode('utf-8'))
)"),
                        {path}, &out);
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace lyricsfiles
