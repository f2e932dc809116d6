// The batch tag editor's Update All on 250, 1,000 and 4,000 real-size MP3 songs (3.1 MB of audio each,
// an ID3v2.3 tag with a JPEG cover, one of 64 different covers, as mutagen writes it), once with covers of
// about 40 KB and once with covers of about 250 KB: seven fields (year, album, artist, comment, genre,
// composer, copyright), entry 1's cover with the cover size off, and the ID3v1 block every write of ours
// carries. Against it a mutagen script writes the same frames, the same picture bytes and the ID3v1 block
// into the same songs. The sides run in turns (ours, the script's; five times each, three at 4,000
// songs), and each song set is put back to its first bytes and synced before every turn, so both start
// from the same bytes. Both are timed without their process start (ours around the call, the script its
// own loop after its imports). After every turn a check reads the first, a middle and the last song with
// mutagen and fails the turn unless every field, the picture's bytes and the ID3v1 block are as written.
// Besides the ratio of medians, our time per song at 4,000 songs against 250 shows that the cost per song
// stays flat. The songs' material is made once under the build folder; the songs are removed at the end.
#include "app/SharedState.h"
#include "common/Target.h"
#include "common/Tools.h"
#include "common/Turns.h"
#include "filepick/FolderList.h"
#include "tagtools/TagToolsState.h"
#include "tagtools/frmID3.h"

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
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCovers = 64;
constexpr int kMostSongs = 4000;
const QString g_cache = QStringLiteral(KORVANE_BENCH_CACHE);
const QString g_work = QStringLiteral(KORVANE_BENCH_CACHE "/work");     // the songs of the run being timed
const QString g_parked = QStringLiteral(KORVANE_BENCH_CACHE "/parked"); // the rest, on the same disk
QByteArray g_audio;

// A set of covers: their edge in pixels, chosen so that our JPEG of the picture at its own size (the
// cover size off) comes to about the size in the name.
struct CoverSet {
    const char* name;
    int edge;
};
const CoverSet kSets[] = {{"40k", 450}, {"250k", 1380}};

QList<QByteArray> g_tags; // the set's ID3v2.3 tags, one per cover, as mutagen wrote them in front of the audio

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

// argv: folder, cover. What Update All writes: the seven fields (the year as TYER in a revision 3 tag,
// which mutagen keeps as TDRC), the one picture as ours stores it, and the ID3v1 block. Prints the
// seconds of its loop on the clock and on the processor.
const char* kUpdateScript = R"PY(
import glob, sys, time
from mutagen.id3 import ID3, TDRC, TALB, TPE1, COMM, TCON, TCOM, TCOP, APIC
folder, cover = sys.argv[1], open(sys.argv[2], 'rb').read()
start, cpu = time.perf_counter(), time.process_time()
for path in sorted(glob.glob(folder + '/*.mp3')):
    t = ID3(path)
    t.add(TDRC(encoding=0, text='2026')); t.add(TALB(encoding=0, text='New Album'))
    t.add(TPE1(encoding=0, text='New Artist'))
    t.add(COMM(encoding=0, lang='eng', desc='', text='New Comment'))
    t.add(TCON(encoding=0, text='Rock')); t.add(TCOM(encoding=0, text='New Composer'))
    t.add(TCOP(encoding=0, text='New Copyright'))
    t.delall('APIC'); t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='Cover Comment.', data=cover))
    t.save(path, v2_version=3, v1=2)
print(time.perf_counter() - start, time.process_time() - cpu)
)PY";

// argv: cover, songs. Prints "ok", or what the first song that is not as written holds instead.
const char* kCheckScript = R"PY(
import sys
from mutagen.id3 import ID3
cover = open(sys.argv[1], 'rb').read()
for path in sys.argv[2:]:
    t = ID3(path)
    if t.version[:2] != (2, 3):
        sys.exit('%s: revision %s' % (path, t.version))
    for key, value in [('TDRC', '2026'), ('TALB', 'New Album'), ('TPE1', 'New Artist'), ('COMM::eng', 'New Comment'),
                       ('TCON', 'Rock'), ('TCOM', 'New Composer'), ('TCOP', 'New Copyright')]:
        if key not in t or str(t[key].text[0]) != value:
            sys.exit('%s: %s is %r' % (path, key, str(t[key].text[0]) if key in t else None))
    pictures = t.getall('APIC')
    if len(pictures) != 1 or pictures[0].data != cover or pictures[0].type != 3:
        sys.exit('%s: %d pictures, not the cover' % (path, len(pictures)))
    with open(path, 'rb') as song:
        song.seek(-128, 2)
        v1 = song.read(128)
    if v1[:3] != b'TAG' or not v1[63:93].startswith(b'New Album') or v1[93:97] != b'2026' or v1[127] != 17:
        sys.exit('%s: ID3v1 block %r' % (path, v1))
print('ok')
)PY";

// The system interpreter carries mutagen; a user-level python3 earlier on PATH may not.
QString Python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

QString SetFolder(const CoverSet& set) { return g_cache + QLatin1Char('/') + QLatin1String(set.name); }

QString CoverPath(const CoverSet& set, int i)
{
    return SetFolder(set) + QStringLiteral("/cover%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
}

// The picture bytes Update All writes, which the script writes too.
QString WrittenCoverPath(const CoverSet& set) { return SetFolder(set) + QStringLiteral("/written.jpg"); }

// An edge x edge picture with some detail, different for each i.
QByteArray Cover(int i, int edge)
{
    QImage image(edge, edge, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(i + 1));
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(i * 5 % 360, 120, 200));
    for (int n = 0; n < 400 * edge / 600; ++n) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000u));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(edge), random.bounded(edge)), random.bounded(4, 40),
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

QString BasePath() { return g_cache + QStringLiteral("/base.mp3"); }

// The audio, made once under the build folder.
bool MakeAudio()
{
    QDir().mkpath(g_cache);
    // 3 min 15 s of noise and tone at 128 kbit/s: 3.1 MB.
    if (!QFile::exists(BasePath()) &&
        !benchtools::Run(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                          QStringLiteral("-filter_complex"),
                          QStringLiteral("anoisesrc=d=195:c=pink:a=0.1[a];sine=f=440:d=195[b];[a][b]amerge=inputs=2"),
                          QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                          QStringLiteral("128k"), QStringLiteral("-id3v2_version"), QStringLiteral("0"), BasePath()}))
        return false;
    g_audio = ReadAll(BasePath());
    return g_audio.size() > 3000000;
}

// The set's covers and tags, made once under the build folder; then g_tags holds the set's tags.
bool MakeCovers(const CoverSet& set)
{
    const QString folder = SetFolder(set);
    const QString done = folder + QStringLiteral("/made");
    if (!QFile::exists(done)) {
        QDir().mkpath(folder);
        for (int i = 0; i < kCovers; ++i) {
            QFile cover(CoverPath(set, i));
            if (!cover.open(QIODevice::WriteOnly) || cover.write(Cover(i, set.edge)) < 0)
                return false;
        }
        if (!benchtools::Run(Python(), {QStringLiteral("-c"), QString::fromLatin1(kTagScript), BasePath(), folder,
                                        QString::number(kCovers), folder}))
            return false;
        QFile mark(done);
        if (!mark.open(QIODevice::WriteOnly))
            return false;
    }
    g_tags.clear();
    for (int i = 0; i < kCovers; ++i)
        g_tags << ReadAll(folder + QStringLiteral("/tag%1.id3").arg(i, 2, 10, QLatin1Char('0')));
    return !g_tags.contains(QByteArray());
}

// Processor seconds of each side's turns: on a machine shared with other work the clock also counts
// the waits for the disk and for a core.
std::vector<double> g_ourCpu, g_theirCpu;

double CpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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

// The first, a middle and the last song hold what Update All writes, as mutagen reads them.
bool Written(const CoverSet& set, int count)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(Python(), {QStringLiteral("-c"), QString::fromLatin1(kCheckScript), WrittenCoverPath(set),
                            g_work + SongName(0), g_work + SongName(count / 2), g_work + SongName(count - 1)});
    python.waitForFinished();
    const QString said = QString::fromUtf8(python.readAll()).trimmed();
    if (said != QLatin1String("ok"))
        std::fprintf(stderr, "not as written: %s\n", qPrintable(said));
    return said == QLatin1String("ok");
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

// The queued window with the new side filled in, as a user leaves it before the click on Update All.
struct Prepared {
    std::unique_ptr<tagtools::frmID3> window;
    bool ok = false;
};

Prepared Prepare(int count)
{
    Prepared prepared{std::make_unique<tagtools::frmID3>()};
    tagtools::frmID3& window = *prepared.window;
    window.Dir1->setPath(g_work);
    window.AddAll();
    if (window.List1->count() != count)
        return prepared;
    window.List1->setCurrentRow(0);
    window.QueueClick();
    window.txtYear[1]->setText(QStringLiteral("2026"));
    window.txtAlbum[1]->setText(QStringLiteral("New Album"));
    window.txtArtist[1]->setText(QStringLiteral("New Artist"));
    window.txtComment[1]->setText(QStringLiteral("New Comment"));
    window.cboGenre[1]->setEditText(QStringLiteral("Rock"));
    window.txtComposer[1]->setText(QStringLiteral("New Composer"));
    window.txtCopyright[1]->setText(QStringLiteral("New Copyright"));
    app::CoverSize = 0; // the cover at its own size
    window.CopyCover();
    prepared.ok = true;
    return prepared;
}

// The picture bytes Update All writes: our JPEG of song 0's cover at its own size.
bool KeepWrittenCover(const CoverSet& set)
{
    if (!Songs(1))
        return false;
    const Prepared prepared = Prepare(1);
    QFile::remove(WrittenCoverPath(set));
    return prepared.ok && QFile::copy(prepared.window->TemPicPath(1), WrittenCoverPath(set));
}

// One turn of ours: the seconds of Update All, or -1 when it failed or wrote anything else.
double OurTurn(const CoverSet& set, int count)
{
    if (!Songs(count))
        return -1;
    Prepared prepared = Prepare(count);
    if (!prepared.ok)
        return -1;
    QTimer* answering = AnswerDialogs();
    QElapsedTimer clock;
    clock.start();
    const double cpu = CpuSeconds();
    prepared.window->UpdateAll();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    g_ourCpu.push_back(CpuSeconds() - cpu);
    delete answering;
    prepared.window.reset();
    return Written(set, count) ? seconds : -1;
}

// One turn of the script's: the seconds of its loop, or -1 when it failed or wrote anything else.
double TheirTurn(const CoverSet& set, int count)
{
    if (!Songs(count))
        return -1;
    QProcess python;
    python.start(Python(), {QStringLiteral("-c"), QString::fromLatin1(kUpdateScript), g_work, WrittenCoverPath(set)});
    const QList<QByteArray> times = python.waitForFinished(3600000) && python.exitCode() == 0
                                        ? python.readAllStandardOutput().trimmed().split(' ')
                                        : QList<QByteArray>();
    bool timed = times.size() == 2;
    const double seconds = timed ? times[0].toDouble(&timed) : -1;
    if (timed)
        g_theirCpu.push_back(times[1].toDouble());
    return timed && Written(set, count) ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The editor's settings stay out of the user's; static, so that the folder goes after this run's own
    // working folder inside it.
    static QTemporaryDir home;
    qputenv("KORVANE_HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    const auto cleanUp = qScopeGuard([] {
        QDir(g_work).removeRecursively();
        QDir(g_parked).removeRecursively();
    });
    if (!MakeAudio() || !MakeCovers(kSets[0]) || !MakeSongs()) {
        std::fprintf(stderr, "could not make the songs (ffmpeg, python3-mutagen, %.1f GB of disk)\n",
                     kMostSongs * 3.2e6 / 1e9);
        return 1;
    }
    std::printf("Work: Update All of 7 fields, a cover and the ID3v1 block into 250, 1,000 and 4,000 songs of %.1f MB\n"
                "Ours: frmID3::UpdateAll in this process; theirs: %s -c <mutagen script>, its loop timed\n",
                g_audio.size() / 1e6, qPrintable(Python()));
    for (const CoverSet& set : kSets) {
        if (!MakeCovers(set) || !KeepWrittenCover(set)) {
            std::fprintf(stderr, "could not make the %s covers\n", set.name);
            return 1;
        }
        std::printf("Covers of %s: the songs' %lld bytes (cover 0), written %lld bytes\n", set.name,
                    static_cast<long long>(ReadAll(CoverPath(set, 0)).size()),
                    static_cast<long long>(ReadAll(WrittenCoverPath(set)).size()));
        std::map<int, double> perSong;
        for (const int count : {250, 1000, kMostSongs}) {
            g_ourCpu.clear();
            g_theirCpu.clear();
            const benchturns::Pair pair = benchturns::InTurns(
                count < kMostSongs ? 5 : 3, [&] { return OurTurn(set, count); }, [&] { return TheirTurn(set, count); });
            const std::string name = "tagtools-update-all-" + std::to_string(count) + "-" + set.name;
            benchturns::Print(name.c_str(), pair, benchtarget::Goal::AtMost, 1.0);
            if (!pair.failed)
                std::printf("  per song: ours %.2f ms, the script %.2f ms; processor per song: ours %.2f ms, the "
                            "script %.2f ms\n",
                            pair.ours.Median() * 1000 / count, pair.theirs.Median() * 1000 / count,
                            Median(g_ourCpu) * 1000 / count, Median(g_theirCpu) * 1000 / count);
            perSong[count] = pair.failed ? -1 : pair.ours.Median() / count;
        }
        // Times per song, 4,000 songs against 250: at most 1.5 is flat enough.
        const double growth = perSong[250] > 0 && perSong[kMostSongs] > 0 ? perSong[kMostSongs] / perSong[250] : -1;
        benchtarget::Report((std::string("tagtools-per-song-4000-vs-250-") + set.name).c_str(), growth,
                            benchtarget::Goal::AtMost, 1.5);
    }
    return 0;
}
