// Rebuilding the play list view for a list of 10,000 songs: once from the side file's columns (the tags
// already at hand, as after a restart), once reading every song's tags (the files in the page cache). The
// tagged files are made once and kept under the build folder. Target: under one second with the columns
// at hand.
#include "common/TaggedSongs.h"
#include "engine/Amp3dj.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSongs = 10000;
player::frmPlayerMain* g_window = nullptr;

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
    if (!benchsongs::MakeSongs(folder, kSongs)) {
        std::fprintf(stderr, "could not make the tagged files (ffmpeg is needed)\n");
        return 1;
    }
    auto window = std::make_unique<player::frmPlayerMain>();
    g_window = window.get();
    for (int i = 0; i < kSongs; ++i)
        window->Amp3dj1->PlayListAdd(0, benchsongs::SongPath(folder, i), i);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
