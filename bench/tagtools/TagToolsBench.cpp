// The batch tag editor's Update All on 1,000 and on 4,000 real-size MP3 songs (3.1 MB of audio each, an
// ID3v2.3 tag with a 600 x 600 JPEG cover of about 67 KB, one of 64 different covers, as mutagen writes it),
// writing seven fields (year, album, artist, comment, genre, composer, copyright) and entry 1's cover with
// the cover size off, against a mutagen script writing the same frames and picture into the same songs.
// One set of 4,000 songs is made once per run and synced; before each side's turn every song gets its
// first tag back (where the file kept its size only the tag's bytes, else the whole song) and the disk is
// synced again, so both start from the same bytes. Both are timed without their process start (the script
// times its own loop, after its imports), three times each; the best run of each counts. Both the clock
// and the processor time are given: on a machine shared with other work the clock swings with the load. The songs' material is made once under the build
// folder; the songs are removed at the end.
#include "app/SharedState.h"
#include "common/Target.h"
#include "common/Tools.h"
#include "filepick/FolderList.h"
#include "tagtools/TagToolsState.h"
#include "tagtools/frmID3.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr int kCovers = 64;
constexpr int kMostSongs = 4000;
const QString g_cache = QStringLiteral(KORVANE_BENCH_CACHE);
const QString g_work = QStringLiteral(KORVANE_BENCH_CACHE "/work");     // the songs of the run being timed
const QString g_parked = QStringLiteral(KORVANE_BENCH_CACHE "/parked"); // the rest, on the same disk
QByteArray g_audio;
// The best of each benchmark's runs, by its name: on a machine shared with other work the slower runs
// measure the other work.
std::map<std::string, double> g_seconds;
std::map<std::string, double> g_cpu; // processor seconds

void Keep(const std::string& name, double seconds, double cpu)
{
    if (!g_seconds.count(name) || seconds < g_seconds[name]) {
        g_seconds[name] = seconds;
        g_cpu[name] = cpu;
    }
}

double CpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
QList<QByteArray> g_tags; // one ID3v2.3 tag per cover, as mutagen wrote it in front of the audio

// argv: base song, cover folder, count, tag folder. Each tag as mutagen writes it into a real-size song
// (its padding follows the song's size).
const char* kTagScript = R"PY(
import os, shutil, struct, sys
from mutagen.id3 import ID3, TIT2, TALB, TPE1, TYER, TCON, COMM, TRCK, APIC
base, covers, count, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
song = out + '/tagging.mp3'
for i in range(count):
    shutil.copyfile(base, song)
    t = ID3()
    t.add(TIT2(encoding=1, text='Title %d' % i)); t.add(TALB(encoding=1, text='Album %d' % i))
    t.add(TPE1(encoding=1, text='Artist %d' % i)); t.add(TYER(encoding=0, text=str(1960 + i)))
    t.add(TCON(encoding=0, text='(17)')); t.add(TRCK(encoding=0, text='%d/12' % (i % 12 + 1)))
    t.add(COMM(encoding=1, lang='eng', desc='', text='comment %d' % i))
    t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='Front', data=open('%s/cover%02d.jpg' % (covers, i), 'rb').read()))
    t.save(song, v2_version=3)
    head = open(song, 'rb').read(10)
    size = 10 + ((head[6] << 21) | (head[7] << 14) | (head[8] << 7) | head[9])
    open('%s/tag%02d.id3' % (out, i), 'wb').write(open(song, 'rb').read(size))
os.remove(song)
)PY";

// argv: folder, cover. Prints the seconds of its loop, on the clock and on the processor.
const char* kUpdateScript = R"PY(
import glob, sys, time
from mutagen.id3 import ID3, TYER, TALB, TPE1, COMM, TCON, TCOM, TCOP, APIC
folder, cover = sys.argv[1], open(sys.argv[2], 'rb').read()
start, cpu = time.perf_counter(), time.process_time()
for path in sorted(glob.glob(folder + '/*.mp3')):
    t = ID3(path)
    t.add(TYER(encoding=0, text='2026')); t.add(TALB(encoding=0, text='New Album'))
    t.add(TPE1(encoding=0, text='New Artist')); t.delall('COMM')
    t.add(COMM(encoding=0, lang='eng', desc='', text='New Comment'))
    t.add(TCON(encoding=0, text='Rock')); t.add(TCOM(encoding=0, text='New Composer'))
    t.add(TCOP(encoding=0, text='New Copyright'))
    t.delall('APIC'); t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='Front', data=cover))
    t.save(path, v2_version=3)
print(time.perf_counter() - start, time.process_time() - cpu)
)PY";

// argv: song. Prints its album and its cover's size.
const char* kCheckScript = R"PY(
import sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
print(t['TALB'].text[0], t['TCOP'].text[0], len(t.getall('APIC')[0].data))
)PY";

// The system interpreter carries mutagen; a user-level python3 earlier on PATH may not.
QString Python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

QString CoverPath(int i)
{
    return g_cache + QStringLiteral("/cover%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
}

// A 600 x 600 picture with some detail, different for each i: about 67 KB as a JPEG.
QByteArray Cover(int i)
{
    QImage image(600, 600, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(i + 1));
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(i * 5 % 360, 120, 200));
    for (int n = 0; n < 400; ++n) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000u));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(600), random.bounded(600)), random.bounded(4, 40),
                            random.bounded(4, 40));
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The audio, the covers and the tags, made once under the build folder.
bool MakeMaterial()
{
    QDir().mkpath(g_cache);
    const QString base = g_cache + QStringLiteral("/base.mp3");
    const QString done = g_cache + QStringLiteral("/tags-made-67k");
    if (!QFile::exists(done)) {
        for (int i = 0; i < kCovers; ++i) {
            QFile cover(CoverPath(i));
            if (!cover.open(QIODevice::WriteOnly) || cover.write(Cover(i)) < 0)
                return false;
        }
        // 3 min 15 s of noise and tone at 128 kbit/s: 3.1 MB.
        if (!benchtools::Run(
                QStringLiteral("ffmpeg"),
                {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-filter_complex"),
                 QStringLiteral("anoisesrc=d=195:c=pink:a=0.1[a];sine=f=440:d=195[b];[a][b]amerge=inputs=2"),
                 QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k"),
                 QStringLiteral("-id3v2_version"), QStringLiteral("0"), base}) ||
            !benchtools::Run(Python(), {QStringLiteral("-c"), QString::fromLatin1(kTagScript), base, g_cache,
                                        QString::number(kCovers), g_cache}))
            return false;
        QFile mark(done);
        if (!mark.open(QIODevice::WriteOnly))
            return false;
    }
    g_audio = ReadAll(base);
    for (int i = 0; i < kCovers; ++i)
        g_tags << ReadAll(g_cache + QStringLiteral("/tag%1.id3").arg(i, 2, 10, QLatin1Char('0')));
    return g_audio.size() > 3000000 && !g_tags.contains(QByteArray());
}

QString SongName(int i) { return QStringLiteral("/song%1.mp3").arg(i, 5, 10, QLatin1Char('0')); }

bool SyncDisk()
{
    const int folder = ::open(QFile::encodeName(g_cache).constData(), O_RDONLY | O_DIRECTORY);
    const bool synced = folder >= 0 && ::syncfs(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    return synced;
}

// The 4,000 songs, all parked, written through to the disk so that neither side pays for them.
bool MakeSongs()
{
    QDir(g_work).removeRecursively();
    QDir(g_parked).removeRecursively();
    QDir().mkpath(g_work);
    QDir().mkpath(g_parked);
    for (int i = 0; i < kMostSongs; ++i) {
        QFile song(g_parked + SongName(i));
        const QByteArray& tag = g_tags[i % kCovers];
        if (!song.open(QIODevice::WriteOnly) || song.write(tag) != tag.size() || song.write(g_audio) != g_audio.size())
            return false;
    }
    return SyncDisk();
}

// Song i back as it was made: only its tag where the file kept the tag's size (a tag written in place,
// an end block added), else the whole song. Then its first 256 KB and its last 64 KB are read, so that
// every song's tags, first audio frames and end blocks are in memory for either side, whichever goes first.
bool Reset(const QString& path, int i)
{
    const QByteArray& tag = g_tags[i % kCovers];
    QFile song(path);
    if (!song.open(QIODevice::ReadWrite))
        return false;
    const bool sameRoom = song.read(10) == tag.first(10) && song.size() >= tag.size() + g_audio.size();
    const bool reset = sameRoom ? song.seek(0) && song.write(tag) == tag.size() && song.resize(tag.size() + g_audio.size())
                                : song.resize(0) && song.write(tag) == tag.size() && song.write(g_audio) == g_audio.size();
    return reset && song.seek(0) && song.read(256 * 1024).size() == 256 * 1024 && song.seek(song.size() - 64 * 1024) &&
           song.read(64 * 1024).size() == 64 * 1024;
}

// The first count songs in the work folder, the rest parked, every one as it was made, and the disk synced.
bool Songs(int count)
{
    for (int i = 0; i < kMostSongs; ++i) {
        const QString in = g_work + SongName(i), out = g_parked + SongName(i);
        const QString& from = i < count ? out : in;
        const QString& to = i < count ? in : out;
        if (QFile::exists(from) && !QFile::rename(from, to))
            return false;
        if (i < count && !Reset(to, i))
            return false;
    }
    return SyncDisk();
}

// The last song as mutagen reads it: the album and copyright written, and the cover's size.
QString Written(int count)
{
    QProcess python;
    python.start(Python(), {QStringLiteral("-c"), QString::fromLatin1(kCheckScript), g_work + SongName(count - 1)});
    python.waitForFinished();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// In the leave-out dialog ticks the fields the script writes and the cover, then confirms the start.
QTimer* AnswerDialogs()
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        QWidget* window = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            if (!box->text().startsWith(QLatin1String("All files")))
                std::fprintf(stderr, "%s\n", qPrintable(box->text())); // anything but the confirmation
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->objectName() == "frmUpdateAll") {
            for (const char* name : {"chkYear", "chkAlbum", "chkArtist", "chkComment", "chkGenre", "chkComposer",
                                     "chkCopyright", "chkCoverImage"})
                dialog->findChild<QCheckBox*>(QLatin1String(name))->setChecked(true);
            dialog->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
        }
    });
    timer->start(1);
    return timer;
}

const QString kExpected = QStringLiteral("New Album New Copyright ");

// The run's time, kept where the last song reads as written.
void Finish(benchmark::State& state, const std::string& name, int count, double seconds, double cpu)
{
    state.SetIterationTime(seconds);
    const QString written = Written(count);
    if (written == kExpected + QString::number(ReadAll(CoverPath(0)).size()))
        Keep(name, seconds, cpu);
    else
        state.SkipWithError(qPrintable(QStringLiteral("the last song reads ") + written));
}

void UpdateAll(benchmark::State& state, int count)
{
    for (auto _ : state) {
        if (!Songs(count)) {
            state.SkipWithError("could not write the songs");
            return;
        }
        tagtools::frmID3 window;
        window.Dir1->setPath(g_work);
        window.AddAll();
        if (window.List1->count() != count) {
            state.SkipWithError("not every file was queued");
            return;
        }
        window.List1->setCurrentRow(0);
        window.QueueClick();
        window.txtYear[1]->setText(QStringLiteral("2026"));
        window.txtAlbum[1]->setText(QStringLiteral("New Album"));
        window.txtArtist[1]->setText(QStringLiteral("New Artist"));
        window.txtComment[1]->setText(QStringLiteral("New Comment"));
        window.cboGenre[1]->setEditText(QStringLiteral("Rock"));
        window.txtComposer[1]->setText(QStringLiteral("New Composer"));
        window.txtCopyright[1]->setText(QStringLiteral("New Copyright"));
        app::CoverSize = 0; // the cover as entry 1 holds it, as the script writes it
        window.CopyCover();
        QTimer* answering = AnswerDialogs();
        QElapsedTimer clock;
        clock.start();
        const double cpu = CpuSeconds();
        window.UpdateAll();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const double processor = CpuSeconds() - cpu;
        delete answering;
        Finish(state, "UpdateAll_" + std::to_string(count), count, seconds, processor);
    }
}

void MutagenScript(benchmark::State& state, int count)
{
    for (auto _ : state) {
        if (!Songs(count)) {
            state.SkipWithError("could not write the songs");
            return;
        }
        QProcess python;
        python.start(Python(), {QStringLiteral("-c"), QString::fromLatin1(kUpdateScript), g_work, CoverPath(0)});
        const QList<QByteArray> times = python.waitForFinished(3600000) && python.exitCode() == 0
                                            ? python.readAllStandardOutput().trimmed().split(' ')
                                            : QList<QByteArray>();
        bool timed = times.size() == 2;
        const double seconds = timed ? times[0].toDouble(&timed) : 0;
        if (!timed) {
            state.SkipWithError("the mutagen script failed");
            return;
        }
        Finish(state, "MutagenScript_" + std::to_string(count), count, seconds, times[1].toDouble());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the editor's settings stay out of the user's
    qputenv("KORVANE_HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    if (!MakeMaterial() || !MakeSongs()) {
        std::fprintf(stderr, "could not make the songs (ffmpeg, python3-mutagen, %.1f GB of disk)\n",
                     kMostSongs * 3.2e6 / 1e9);
        QDir(g_work).removeRecursively();
        QDir(g_parked).removeRecursively();
        return 1;
    }
    std::printf("Work: Update All of 7 fields and a %lld-byte cover into 1,000 and 4,000 songs of %.1f MB\n"
                "Ours: frmID3::UpdateAll in this process; theirs: %s -c <mutagen script>, its loop timed\n",
                static_cast<long long>(ReadAll(CoverPath(0)).size()), g_audio.size() / 1e6, qPrintable(Python()));
    for (const int count : {1000, 4000}) {
        const std::string size = std::to_string(count);
        benchmark::RegisterBenchmark(("UpdateAll_" + size).c_str(), UpdateAll, count)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("MutagenScript_" + size).c_str(), MutagenScript, count)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QDir(g_work).removeRecursively();
    QDir(g_parked).removeRecursively();
    for (const char* size : {"1000", "4000"}) {
        const double editor = g_seconds[std::string("UpdateAll_") + size];
        const double script = g_seconds[std::string("MutagenScript_") + size];
        const double editorCpu = g_cpu[std::string("UpdateAll_") + size];
        const double scriptCpu = g_cpu[std::string("MutagenScript_") + size];
        if (editor > 0 && script > 0 && editorCpu > 0 && scriptCpu > 0) {
            std::printf("%s songs: Update All %.2f s (processor %.2f s); mutagen script %.2f s (processor %.2f s); "
                        "speed %.2fx the script's, by processor time %.2fx\n",
                        size, editor, editorCpu, script, scriptCpu, script / editor, scriptCpu / editorCpu);
            // Times ours / theirs: at most 1.0 is at least the script's speed.
            benchtarget::Report((std::string("tagtools-update-all-") + size).c_str(), editor / script,
                                benchtarget::Goal::AtMost, 1.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
