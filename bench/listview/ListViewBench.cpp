// Rebuilding the play list view for a list of 10,000 songs: once from the side file's columns (the tags
// already at hand, as after a restart), once reading every song's tags (the files in the page cache). The
// tagged files are made once and kept under the build folder. Target: under one second with the columns
// at hand.
#include "engine/Amp3dj.h"
#include "player/PlayListView.h"
#include "player/PlayerState.h"
#include "player/frmPlayerMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSongs = 10000;
player::frmPlayerMain* g_window = nullptr;

// An ID3v2.3 text frame with a Latin-1 body.
QByteArray TextFrame(const char* id, const QByteArray& text)
{
    const QByteArray body = QByteArray(1, '\0') + text;
    QByteArray frame(id);
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((body.size() >> shift) & 0xFF);
    return frame + QByteArray(2, '\0') + body;
}

QByteArray Tag(int i)
{
    const QByteArray frames = TextFrame("TIT2", "Title " + QByteArray::number(i)) +
                              TextFrame("TALB", "Album " + QByteArray::number(i % 200)) +
                              TextFrame("TPE1", "Artist " + QByteArray::number(i % 50)) +
                              TextFrame("TBPM", QByteArray::number(80 + i % 80));
    QByteArray header("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        header += static_cast<char>((frames.size() >> shift) & 0x7F);
    return header + frames;
}

bool MakeFiles(const QString& folder)
{
    QDir().mkpath(folder);
    const QString base = folder + QStringLiteral("/base.mp3");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=440:d=0.2"),
                  QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-id3v2_version"),
                  QStringLiteral("0"), base});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return false;
    QFile audioFile(base);
    if (!audioFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray audio = audioFile.readAll();
    for (int i = 0; i < kSongs; ++i) {
        QFile song(folder + QStringLiteral("/song%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
        if (!song.open(QIODevice::WriteOnly) || song.write(Tag(i) + audio) < 0)
            return false;
    }
    QFile complete(folder + QStringLiteral("/complete"));
    return complete.open(QIODevice::WriteOnly);
}

void Rebuild(benchmark::State& state, bool fromSideFile)
{
    player::BPMMode = 1;
    for (auto _ : state) {
        if (fromSideFile) {
            state.PauseTiming();
            g_window->SideFileLoaded = -1;
            for (int i = 0; i < kSongs; ++i) {
                g_window->SideTitles << QStringLiteral("Title %1").arg(i);
                g_window->SideAlbums << QStringLiteral("Album %1").arg(i % 200);
                g_window->SideArtists << QStringLiteral("Artist %1").arg(i % 50);
                g_window->SideTempos << QString::number(80 + i % 80);
            }
            state.ResumeTiming();
        }
        g_window->FillListView(0, g_window->ListView1);
        while (g_window->ListFilling())
            QCoreApplication::processEvents();
        g_window->SideFileLoaded = 0;
    }
    if (g_window->ListRowCount() != kSongs || g_window->ListSubItem(kSongs, 2) != QStringLiteral("Title 9999"))
        state.SkipWithError("the rows are not all there");
    state.SetItemsProcessed(state.iterations() * kSongs);
}

void BM_RebuildFromSideFile(benchmark::State& state)
{
    Rebuild(state, true);
}
BENCHMARK(BM_RebuildFromSideFile)->Unit(benchmark::kMillisecond);

void BM_RebuildReadingTags(benchmark::State& state)
{
    Rebuild(state, false);
}
BENCHMARK(BM_RebuildReadingTags)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVANE_AUDIO", "null");
    QApplication app(argc, argv);
    const QString folder = QStringLiteral(KORVANE_BENCH_CACHE);
    if (!QFile::exists(folder + QStringLiteral("/complete")) && !MakeFiles(folder)) {
        std::fprintf(stderr, "could not make the tagged files (ffmpeg is needed)\n");
        return 1;
    }
    auto window = std::make_unique<player::frmPlayerMain>();
    g_window = window.get();
    for (int i = 0; i < kSongs; ++i)
        window->Amp3dj1->PlayListAdd(0, folder + QStringLiteral("/song%1.mp3").arg(i, 5, 10, QLatin1Char('0')), i);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
