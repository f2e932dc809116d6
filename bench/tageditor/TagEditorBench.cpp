// The tag editor's folder list on 5,000 tagged MP3 files: a fill against bare clsID3 reads of the same
// files (in turns, three each, both in this process), then header sorts of the 5,000 rows by Title,
// Duration and Comments.
#include "app/SharedState.h"
#include "common/RatioReporter.h"
#include "common/Target.h"
#include "common/TaggedSongs.h"
#include "common/Turns.h"
#include "tageditor/frmMain.h"
#include "tags/clsID3.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kFiles = 5000;
const QString g_folder = QStringLiteral(KORVANE_BENCH_CACHE "/songs");
std::unique_ptr<tageditor::frmMain> g_window;

double BareReads()
{
    double sink = 0;
    clsID3 tag;
    for (int i = 0; i < kFiles; ++i) {
        tag.setFileName(benchsongs::SongPath(g_folder, i));
        sink += tag.Title().size() + tag.Artist().size() + tag.Album().size() + tag.Genre().size() +
                tag.TrackNumber().size() + tag.TracksTotal().size() + tag.Year().size() + tag.Comments().size() +
                tag.Length() + tag.BitRate() + tag.GenreID() + tag.Encoding();
    }
    return sink;
}

// The seconds of one fill, or -1 when not every file was listed.
double Fill()
{
    const double seconds = benchturns::Time([] { g_window->FillFolderList(g_folder); });
    return g_window->ListView1->topLevelItemCount() == kFiles ? seconds : -1;
}

// A header click: each run flips the order, so every run sorts for real.
void Sort(benchmark::State& state, int column)
{
    for (auto _ : state)
        g_window->SortListView(column);
}
void BM_SortTitle(benchmark::State& state)
{
    Sort(state, 2);
}
void BM_SortDuration(benchmark::State& state)
{
    Sort(state, 9);
}
void BM_SortComments(benchmark::State& state)
{
    Sort(state, 11);
}
BENCHMARK(BM_SortTitle)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortDuration)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortComments)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the editor's saved layout stays out of the user's settings
    qputenv("KORVANE_HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    if (!benchsongs::MakeSongs(g_folder, kFiles, 0.2, true)) {
        std::fprintf(stderr, "could not make the songs (ffmpeg)\n");
        return 1;
    }
    app::TagEditorExtension = QStringLiteral(".mp3");
    g_window = std::make_unique<tageditor::frmMain>();
    const benchturns::Pair fill = benchturns::InTurns(3, &Fill, [] { return benchturns::Time([] { BareReads(); }); });
    if (!fill.failed)
        std::printf("fill: %.1f ms per 1,000 files; bare clsID3 reads: %.1f ms per 1,000 files\n",
                    fill.ours.Median() * 1000 / (kFiles / 1000.0), fill.theirs.Median() * 1000 / (kFiles / 1000.0));
    benchturns::Print("tageditor-fill", fill, benchtarget::Goal::AtMost, 1.3);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"BM_SortTitle", "BM_SortDuration", "BM_SortComments"}) {
        std::printf("%s: %.3f s per 5,000-row sort (target under 0.2 s; load %.1f)\n", name, reporter.seconds[name],
                    benchturns::Load());
        benchtarget::Report((std::string("tageditor-") + (name + 3) + "-s").c_str(), reporter.seconds[name],
                            benchtarget::Goal::AtMost, 0.2);
    }
    g_window.reset();
    benchmark::Shutdown();
    return 0;
}
