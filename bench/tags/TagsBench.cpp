// Reading the tags and MPEG facts of 2,000 tagged MP3 files: clsID3 against TagLib on the same files,
// twice: the reading loop alone in this process, and as whole processes (this program started again to
// read every file with one of the two, so both pay the same start). The sides run in turns, five each.
// The files are made once (ffmpeg and mutagen) and kept under the build folder.
#include "common/Target.h"
#include "common/Tools.h"
#include "common/Turns.h"
#include "tags/clsID3.h"

#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kFiles = 2000;
QStringList g_files;

const char* kTagScript = R"PY(
import os, shutil, sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TRCK, TCON, TDRC, TYER, COMM, TBPM, APIC
folder, base, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
cover = bytes(range(256)) * 40
for i in range(count):
    path = '%s/song%04d.mp3' % (folder, i)
    shutil.copy(base, path)
    t = ID3()
    enc = 1 if i % 2 else 3
    t.add(TIT2(encoding=enc, text='Title %d \u00e9\u0436' % i)); t.add(TPE1(encoding=enc, text='Artist %d' % (i % 50)))
    t.add(TALB(encoding=enc, text='Album %d' % (i % 200))); t.add(TRCK(encoding=0, text='%d/12' % (i % 12 + 1)))
    t.add(TCON(encoding=0, text='(17)Rock')); t.add(TBPM(encoding=0, text='128'))
    t.add(COMM(encoding=enc, lang='eng', desc='', text='comment %d' % i))
    t.add(TDRC(encoding=0, text='2001') if i % 2 else TYER(encoding=0, text='2001'))
    if i % 4 == 0:
        t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='', data=cover))
    t.save(path, v2_version=3 if i % 2 else 4, v1=2)
open(folder + '/complete', 'w').write(str(count))
)PY";

bool MakeFiles(const QString& folder)
{
    QDir().mkpath(folder);
    const QString base = folder + QStringLiteral("/base.mp3");
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    return benchtools::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                          QStringLiteral("sine=f=440:d=4"), QStringLiteral("-c:a"),
                                          QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k"),
                                          QStringLiteral("-id3v2_version"), QStringLiteral("0"), base}) &&
           benchtools::Run(python, {QStringLiteral("-c"), QString::fromLatin1(kTagScript), folder, base, QString::number(kFiles)});
}

// What a reading loop took from the files, and how many of them held the tag it read.
struct Read {
    double sink = 0;
    int files = 0;
};

Read ReadOurs()
{
    Read read;
    for (const QString& path : g_files) {
        clsID3 tag;
        tag.setFileName(path);
        read.files += tag.ID3v2Exists();
        read.sink += tag.Title().size() + tag.Artist().size() + tag.Album().size() + tag.Year().size() +
                     tag.TrackNumber().size() + tag.Genre().size() + tag.Comments().size() + tag.Length() +
                     tag.BitRate();
    }
    return read;
}

Read ReadTagLib()
{
    Read read;
    for (const QString& path : g_files) {
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average);
        read.files += file.isValid() && file.hasID3v2Tag();
        const TagLib::Tag* tag = file.tag();
        read.sink += tag->title().size() + tag->artist().size() + tag->album().size() + tag->year() + tag->track() +
                     tag->genre().size() + tag->comment().size();
        if (const TagLib::AudioProperties* audio = file.audioProperties())
            read.sink += audio->lengthInMilliseconds() + audio->bitrate();
    }
    return read;
}

} // namespace

int main(int argc, char** argv)
{
    const QString folder = QStringLiteral(KORVANE_BENCH_CACHE);
    for (int i = 0; i < kFiles; ++i)
        g_files << folder + QStringLiteral("/song%1.mp3").arg(i, 4, 10, QLatin1Char('0'));
    // A whole-process side: read every file with one reader, print what was read, end. A side that found
    // fewer tags than files timed something else than the work (a missing folder reads in no time), so the
    // run fails and the pair is missed.
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        const Read read = std::strcmp(argv[2], "ours") == 0 ? ReadOurs() : ReadTagLib();
        std::printf("%.0f\n", read.sink);
        if (read.files != kFiles) {
            std::fprintf(stderr, "%s read the tags of %d of %d files in %s\n", argv[2], read.files, kFiles,
                         qPrintable(folder));
            return 1;
        }
        return 0;
    }
    if (!QFile::exists(folder + QStringLiteral("/complete")) && !MakeFiles(folder)) {
        std::fprintf(stderr, "could not make the tagged files (ffmpeg and python3-mutagen are needed)\n");
        return 1;
    }
    std::printf("Work: the tags and MPEG facts of %d MP3 files; ours clsID3, theirs TagLib\n", kFiles);
    const benchturns::Pair loop = benchturns::InTurns(
        5, [] { return benchturns::Time([] { ReadOurs(); }); }, [] { return benchturns::Time([] { ReadTagLib(); }); });
    benchturns::Print("tags-read-loop", loop, benchtarget::Goal::AtMost, 1.0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const benchturns::Pair processes = benchturns::InTurns(5, benchturns::Process({self, "--read", "ours"}),
                                                           benchturns::Process({self, "--read", "taglib"}));
    benchturns::Print("tags-read-process", processes, benchtarget::Goal::AtMost, 1.0);
    return 0;
}
