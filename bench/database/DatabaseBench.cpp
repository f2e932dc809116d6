// The song database on 10,000 tagged MP3 files in 100 folders: a first update into an empty table, a
// repeat update that finds nothing new, a filter click (query, count, grid), and stepping through every
// match of a substring that 1 % of the songs hold. Figures are per 1,000 files.
#include "common/RatioReporter.h"
#include "common/TaggedSongs.h"
#include "common/Target.h"
#include "common/Turns.h"
#include "database/DatabaseState.h"
#include "database/FrmGeneral.h"
#include "database/frmDatabase.h"
#include "filepick/FolderList.h"
#include "filepick/SkinButton.h"
#include "player/window/frmPlayerMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kFolders = 100;
constexpr int kPerFolder = 100;
// 100 * 100 / 1000.0 = 10.0, the divisor that turns the time of one pass over all the songs into
// time per 1,000 files.
constexpr double kThousands = kFolders * kPerFolder / 1000.0;
const QString g_root = QStringLiteral(KORVANE_BENCH_CACHE "/songs");
std::unique_ptr<player::frmPlayerMain> g_player;
std::unique_ptr<database::frmDatabase> g_window;

// Answers the picker with the song folder and every other modal window with OK.
void AnswerModals()
{
    QWidget* modal = QApplication::activeModalWidget();
    // The database window itself is left alone, or the QDialog branch below could close it in the
    // middle of a run.
    if (!modal || !modal->isVisible() || modal == g_window.get())
        return;
    // The picker is tried before the general case because it needs its folder and the subfolder
    // box set before OK is clicked.
    if (auto* picker = qobject_cast<database::FrmGeneral*>(modal)) {
        picker->Dir1->setPath(g_root);
        picker->chkSubs->setChecked(true);
        picker->cmdOK->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->accept();
    }
}

// Clicks Update, then pumps events until its button is no longer hidden, which marks the end of
// the update. The wait sleeps between events; main's 1 ms timer keeps waking it, so the button is
// tested again even when nothing else happens.
void RunUpdate()
{
    g_window->cmdUpdate_Click();
    while (g_window->cmdUpdate->isHidden())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_FirstUpdate(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying the table stays off the clock, and doing it in each iteration makes the second
        // one a first update too.
        g_window->table().DeleteAll();
        g_window->OrderData();
        state.ResumeTiming();
        RunUpdate();
    }
    if (g_window->RecordTotal != kFolders * kPerFolder)
        state.SkipWithError("not every file was added");
}
BENCHMARK(BM_FirstUpdate)->Unit(benchmark::kMillisecond)->Iterations(2);

// Relies on BM_FirstUpdate having filled the table: benchmarks run in the order they are
// registered, so keep this one after it.
void BM_RepeatUpdate(benchmark::State& state)
{
    for (auto _ : state)
        RunUpdate();
}
BENCHMARK(BM_RepeatUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FilterClick(benchmark::State& state)
{
    // The click that brings the MP3 songs back is timed: the one that takes them away lists nothing.
    for (auto _ : state) {
        state.PauseTiming();
        g_window->chkFilter[2]->setChecked(false);
        // setChecked does not emit clicked, so the handler is called by hand.
        g_window->chkFilter_Click();
        state.ResumeTiming();
        g_window->chkFilter[2]->setChecked(true);
        g_window->chkFilter_Click();
        QApplication::processEvents(); // the grid draws its rows
    }
}
BENCHMARK(BM_FilterClick)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StepThroughMatches(benchmark::State& state)
{
    int matches = 0;
    for (auto _ : state) {
        // The search is timed together with the steps through its rows.
        const QList<int> rows = g_window->SearchRows(2, QStringLiteral("title 57"));
        for (const int row : rows)
            g_window->setCurrentRow(row);
        matches = static_cast<int>(rows.size());
    }
    // One match per folder on average: 100 of 10,000 songs.
    if (matches != kFolders)
        state.SkipWithError("the substring should match 1 % of the songs");
}
BENCHMARK(BM_StepThroughMatches)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when QApplication is constructed, so this comes first; a value the
    // user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVANE_AUDIO", "null");
    QTemporaryDir home; // the catalogue and the player's files stay out of the user's program folder
    qputenv("KORVANE_HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    for (int f = 0; f < kFolders; ++f) {
        // The number is padded to three digits: folder 7 becomes /F007.
        if (!benchsongs::MakeSongs(g_root + QStringLiteral("/F%1").arg(f, 3, 10, QLatin1Char('0')), kPerFolder)) {
            std::fprintf(stderr, "could not make the songs (ffmpeg)\n");
            return 1;
        }
    }
    g_player = std::make_unique<player::frmPlayerMain>();
    g_window = std::make_unique<database::frmDatabase>(*g_player, home.filePath(QStringLiteral("songs.sqlite")));
    database::DatabaseOrderColumn = 2;
    g_window->SetFilter();
    // A modal dialog runs its own event loop, in which this timer still fires; that is how a box
    // opened inside cmdUpdate_Click gets its answer while the click has yet to return.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &AnswerModals);
    answer.start(1);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each name is the key looked up in reporter.seconds, so a renamed benchmark must be renamed
    // here too. Targets are seconds per 1,000 files.
    const struct {
        const char* name;
        const char* what;
        double target;
        double scale;
    } figures[] = {
        {"BM_FirstUpdate", "first update", 1.0, kThousands},
        {"BM_RepeatUpdate", "repeat update", 0.1, kThousands},
        {"BM_FilterClick", "filter click", 0.02, kThousands},
        {"BM_StepThroughMatches", "stepping through a 1 % substring's matches", 0.02, kThousands},
    };
    std::printf("\n");
    for (const auto& f : figures) {
        // For example, 2.5 s for a first update is 2,500 ms / 10 = 250 ms per 1,000 files.
        const double ms = reporter.seconds[f.name] * 1000 / f.scale;
        std::printf("%s: %.1f ms per 1,000 files (target %.0f ms or less; load %.1f)\n", f.what, ms, f.target * 1000,
                    benchturns::Load());
        // Adding 3 skips "BM_", giving names such as database-FirstUpdate-ms-per-1000.
        benchtarget::Report((std::string("database-") + (f.name + 3) + "-ms-per-1000").c_str(), ms,
                            benchtarget::Goal::AtMost, f.target * 1000);
    }
    // Both windows must go while the QApplication still exists, and the database window first,
    // since it was built on a reference to the player.
    g_window.reset();
    g_player.reset();
    benchmark::Shutdown();
    return 0;
}
