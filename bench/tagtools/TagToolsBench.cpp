// The batch tag editor's Update All on 2,000 tagged MP3 files, each with a 300 x 300 JPEG cover: year,
// album, artist, comment, genre, composer and entry 1's cover (at its own size) from entry 1 on, those
// fields and the cover ticked in the leave-out dialog, against a mutagen script writing the same frames
// and picture (ID3v2.3). The files are copied fresh for every run.
#include "common/RatioReporter.h"
#include "common/Tools.h"
#include "common/TaggedSongs.h"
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
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kFiles = 2000;
const QString g_songs = QStringLiteral(KORVANE_BENCH_CACHE "/songs");
const QString g_work = QStringLiteral(KORVANE_BENCH_CACHE "/work");
const QString g_cover = QStringLiteral(KORVANE_BENCH_CACHE "/cover.jpg");

const char* kCoverScript = R"PY(
import sys
from mutagen.id3 import ID3, APIC
folder, count, cover = sys.argv[1], int(sys.argv[2]), open(sys.argv[3], 'rb').read()
for i in range(count):
    path = '%s/song%05d.mp3' % (folder, i)
    t = ID3(path)
    t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='', data=cover))
    t.save(path, v2_version=3)
)PY";

const char* kUpdateScript = R"PY(
import glob, sys
from mutagen.id3 import ID3, TYER, TALB, TPE1, COMM, TCON, TCOM, APIC
folder, cover = sys.argv[1], open(sys.argv[2], 'rb').read()
for path in sorted(glob.glob(folder + '/*.mp3')):
    t = ID3(path)
    t.add(TYER(encoding=0, text='2026')); t.add(TALB(encoding=0, text='New Album'))
    t.add(TPE1(encoding=0, text='New Artist')); t.delall('COMM')
    t.add(COMM(encoding=0, lang='eng', desc='', text='New Comment'))
    t.add(TCON(encoding=0, text='Rock')); t.add(TCOM(encoding=0, text='New Composer'))
    t.delall('APIC'); t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='Cover Comment.', data=cover))
    t.save(path, v2_version=3)
)PY";

// The system interpreter carries mutagen; a user-level python3 earlier on PATH may not.
QString Python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

QByteArray Jpeg(int size, const QColor& colour)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The songs with their covers, made once under the build folder.
bool MakeSongs()
{
    const QString covered = g_songs + QStringLiteral("/covered");
    if (QFile::exists(covered))
        return true;
    QFile file(g_cover);
    if (!benchsongs::MakeSongs(g_songs, kFiles, 0.2, true) || !file.open(QIODevice::WriteOnly) ||
        file.write(Jpeg(300, Qt::darkRed)) < 0)
        return false;
    file.close();
    if (!benchtools::Run(Python(), {QStringLiteral("-c"), QString::fromLatin1(kCoverScript), g_songs, QString::number(kFiles), g_cover}))
        return false;
    QFile done(covered);
    return done.open(QIODevice::WriteOnly);
}

// A fresh copy of the songs in the work folder.
bool CopySongs()
{
    QDir(g_work).removeRecursively();
    QDir().mkpath(g_work);
    for (int i = 0; i < kFiles; ++i) {
        if (!QFile::copy(benchsongs::SongPath(g_songs, i), benchsongs::SongPath(g_work, i)))
            return false;
    }
    return true;
}

// In the leave-out dialog ticks the fields the script writes and the cover, then confirms the start.
QTimer* AnswerDialogs()
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        QWidget* window = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            std::fprintf(stderr, "%s\n", qPrintable(box->text()));
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->objectName() == "frmUpdateAll") {
            for (const char* name : {"chkYear", "chkAlbum", "chkArtist", "chkComment", "chkGenre", "chkComposer",
                                     "chkCoverImage"})
                dialog->findChild<QCheckBox*>(QLatin1String(name))->setChecked(true);
            dialog->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
        }
    });
    timer->start(1);
    return timer;
}

void BM_UpdateAll(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!CopySongs()) {
            state.SkipWithError("could not copy the songs");
            return;
        }
        tagtools::frmID3 window;
        window.Dir1->setPath(g_work);
        window.AddAll();
        if (window.List1->count() != kFiles) {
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
        window.CoverSize = 0; // the cover at its own size, as the script writes it
        window.CopyCover();   // entry 1's cover on the new side
        QTimer* answering = AnswerDialogs();
        state.ResumeTiming();
        window.UpdateAll();
        state.PauseTiming();
        delete answering;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateAll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_MutagenScript(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!CopySongs()) {
            state.SkipWithError("could not copy the songs");
            return;
        }
        state.ResumeTiming();
        if (!benchtools::Run(Python(), {QStringLiteral("-c"), QString::fromLatin1(kUpdateScript), g_work, g_cover}))
            state.SkipWithError("the mutagen script failed");
    }
}
BENCHMARK(BM_MutagenScript)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the editor's settings stay out of the user's
    qputenv("KORVANE_HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    if (!MakeSongs()) {
        std::fprintf(stderr, "could not make the songs (ffmpeg, python3-mutagen)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double editor = reporter.seconds["BM_UpdateAll"];
    const double script = reporter.seconds["BM_MutagenScript"];
    if (editor > 0 && script > 0)
        std::printf("\nUpdate All: %.2f s; mutagen script: %.2f s; ratio %.2f (target 2 or less)\n", editor, script,
                    editor / script);
    QDir(g_work).removeRecursively();
    benchmark::Shutdown();
    return 0;
}
