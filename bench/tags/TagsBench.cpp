// Reading the tags and MPEG facts of 2,000 tagged MP3 files: clsID3 against TagLib on the same files.
// The files are made once (ffmpeg and mutagen) and kept under the build folder.
#include "common/RatioReporter.h"
#include "common/Target.h"
#include "common/Tools.h"
#include "tags/clsID3.h"

#include <benchmark/benchmark.h>

#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>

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

void BM_clsID3(benchmark::State& state)
{
    double sink = 0;
    for (auto _ : state) {
        for (const QString& path : g_files) {
            clsID3 tag;
            tag.setFileName(path);
            sink += tag.Title().size() + tag.Artist().size() + tag.Album().size() + tag.Year().size() +
                    tag.TrackNumber().size() + tag.Genre().size() + tag.Comments().size() + tag.Length() + tag.BitRate();
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * g_files.size());
}
BENCHMARK(BM_clsID3)->Unit(benchmark::kMillisecond);

void BM_TagLib(benchmark::State& state)
{
    double sink = 0;
    for (auto _ : state) {
        for (const QString& path : g_files) {
            TagLib::MPEG::File file(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average);
            const TagLib::Tag* tag = file.tag();
            sink += tag->title().size() + tag->artist().size() + tag->album().size() + tag->year() + tag->track() +
                    tag->genre().size() + tag->comment().size();
            if (const TagLib::AudioProperties* audio = file.audioProperties())
                sink += audio->lengthInMilliseconds() + audio->bitrate();
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * g_files.size());
}
BENCHMARK(BM_TagLib)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const QString folder = QStringLiteral(KORVANE_BENCH_CACHE);
    if (!QFile::exists(folder + QStringLiteral("/complete")) && !MakeFiles(folder)) {
        std::fprintf(stderr, "could not make the tagged files (ffmpeg and python3-mutagen are needed)\n");
        return 1;
    }
    for (int i = 0; i < kFiles; ++i)
        g_files << folder + QStringLiteral("/song%1.mp3").arg(i, 4, 10, QLatin1Char('0'));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds["BM_clsID3"];
    const double theirs = reporter.seconds["BM_TagLib"];
    if (ours > 0 && theirs > 0) {
        std::printf("clsID3 %.0f files/s, TagLib %.0f files/s, ratio %.2f (TagLib time / our time; target: at least 1)\n",
                    kFiles / ours, kFiles / theirs, theirs / ours);
        benchtarget::Report("tags-clsID3-speed", theirs / ours, benchtarget::Goal::AtLeast, 1);
    }
    benchmark::Shutdown();
    return 0;
}
