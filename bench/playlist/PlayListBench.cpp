// Adding 2,000 songs to the play list the way a user does: the picker holds them all, its Done hands them
// over, and AddFileToPlayList puts them into the engine's list and rebuilds the list view, reading every
// song's tags (the files in the page cache). Without tempo mode, and in tempo mode with the tempos in the
// tags (so no song needs an analysis). Target: under 5 s without tempo analysis.
#include "common/TaggedSongs.h"

#include "app/SharedState.h"
#include "app/Wait.h"
#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "filepick/frmSelectFilesNew.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSongs = 2000;
player::frmPlayerMain* g_window = nullptr;
QString g_folder;

void AddThroughPicker(benchmark::State& state, int bpmMode)
{
    app::FileTypeFilters.fill(1);
    filepick::IgnoreSmallFiles = 0;
    filepick::AddSongsMode = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_window->ClearAllLists(0, g_window->ListView1);
        player::BPMMode = bpmMode;
        // The tempos rise somewhere in the list: the order question would wait for an answer.
        player::SkipBeatMatchPrompts = -1;
        filepick::LastPickerFolder = g_folder;
        frmSelectFilesNew picker;
        picker.show();
        picker.AddAll();
        app::WaitUntil([&] { return !picker.isBusy(); }, 60000);
        state.ResumeTiming();

        picker.Done();
        app::WaitUntil([&] { return !picker.isVisible(); }, 60000);
        bool added = false;
        g_window->AddFileToPlayList(0, g_window->ListView1, [&] { added = true; });
        app::WaitUntil([&] { return added; }, 120000);
    }
    if (g_window->Amp3dj1->PlayListCount(0) != kSongs || g_window->ListRowCount() != kSongs ||
        g_window->ListSubItem(kSongs, 2) != QStringLiteral("Title %1").arg(kSongs - 1))
        state.SkipWithError("the songs are not all in the list");
    state.SetItemsProcessed(state.iterations() * kSongs);
}

void BM_AddThroughPicker(benchmark::State& state)
{
    AddThroughPicker(state, 0);
}
BENCHMARK(BM_AddThroughPicker)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddThroughPickerReadingTempos(benchmark::State& state)
{
    AddThroughPicker(state, 1);
}
BENCHMARK(BM_AddThroughPickerReadingTempos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVANE_AUDIO", "null");
    QApplication app(argc, argv);
    g_folder = QStringLiteral(KORVANE_BENCH_CACHE);
    if (!benchsongs::MakeSongs(g_folder, kSongs)) {
        std::fprintf(stderr, "could not make the tagged songs (ffmpeg is needed)\n");
        return 1;
    }
    auto window = std::make_unique<player::frmPlayerMain>();
    g_window = window.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
