// The player's CPU use while it waits and while it plays: the window started as the program starts it
// (offscreen, null sound sink) with a 20-song default list, then 20 s with nothing playing and 20 s with
// deck A playing, each measured with getrusage over the whole process (every thread). Targets: idle at
// most 0.3 %, playing at most 5 % of one core. Between the two, the time from pressing Play on the
// sleeping output to the deck's first sound (its PlayStarted event): at most 50 ms. "--timers" also
// lists the timers running in each phase.
#include "common/TaggedSongs.h"
#include "common/Target.h"

#include "app/Wait.h"
#include "engine/Amp3dj.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListView.h"
#include "player/window/frmPlayerMain.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kSongs = 20;
constexpr int kSeconds = 20;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Percent of one core used by the process while the event loop runs for `seconds`.
double MeasureCpu(int seconds)
{
    const double before = CpuSeconds();
    RunFor(seconds * 1000);
    return (CpuSeconds() - before) * 100.0 / seconds;
}

void ListTimers(const char* phase)
{
    std::printf("timers running while %s:\n", phase);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (const QTimer* timer : top->findChildren<QTimer*>()) {
            if (timer->isActive())
                std::printf("  %s %d ms\n", qPrintable(timer->objectName()), timer->interval());
        }
    }
}

// Answers every modal box of the first start (update question, music folder, tips) as Cancel would.
void AnswerStartUpBoxes()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(1);
        else
            modal->close();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool listTimers = argc > 1 && std::strcmp(argv[1], "--timers") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVANE_AUDIO", "null");
    QTemporaryDir home;
    qputenv("KORVANE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);

    const QString songs = QStringLiteral(KORVANE_BENCH_CACHE);
    if (!benchsongs::MakeSongs(songs, kSongs, kSeconds + 20)) {
        std::fprintf(stderr, "could not make the songs (ffmpeg is needed)\n");
        return 1;
    }
    QFile list(player::DefaultListFile());
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < kSongs; ++i)
        list.write(benchsongs::SongPath(songs, i).toUtf8() + "\r\n");
    list.close();

    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &AnswerStartUpBoxes);
    answer.start(50);
    player::frmPlayerMain window;
    window.Form_Load();
    if (!app::WaitUntil([&] { return window.ListRowCount() == kSongs && !window.ListEditBusy(); }, 60000)) {
        std::fprintf(stderr, "the default list did not load\n");
        return 1;
    }
    // Let the start-up's own delayed steps run out before measuring.
    RunFor(12000);
    answer.stop();

    if (listTimers)
        ListTimers("idle");
    const double idle = MeasureCpu(kSeconds);

    const bool slept = window.Amp3dj1->OutputSleeping();
    window.ListView1->selectRow(1);
    window.NameOnDeck(0);
    QElapsedTimer sinceClick;
    qint64 startedEventMs = -1;
    QObject::connect(window.Amp3dj1, &Amp3dj::PlayStarted, [&](int player) {
        if (player == 0 && startedEventMs < 0)
            startedEventMs = sinceClick.elapsed();
    });
    sinceClick.start();
    window.btnPlay_MouseUp(1, 0, 0, 0);
    const qint64 handledMs = sinceClick.elapsed();
    // The first sound is the first block the output takes from the deck: its position moves then.
    while (window.Amp3dj1->PositionPercent(0) <= 0 && sinceClick.elapsed() < 5000)
        QThread::usleep(200);
    const qint64 firstSoundMs = sinceClick.elapsed();
    if (window.Amp3dj1->PlayerStatus(0) != Amp3dj::StatusPlaying ||
        !app::WaitUntil([&] { return startedEventMs >= 0; }, 5000)) {
        std::fprintf(stderr, "deck A did not start\n");
        return 1;
    }
    RunFor(1000);
    if (listTimers)
        ListTimers("playing");
    const double playing = MeasureCpu(kSeconds);

    std::printf("work: the player window with a %d-song list, %d s idle then %d s playing deck A (null sink)\n",
                kSongs, kSeconds, kSeconds);
    std::printf("idle:    %5.2f %% of one core (target <= 0.3 %%)\n", idle);
    std::printf("playing: %5.2f %% of one core (target <= 5 %%)\n", playing);
    std::printf("first sound after Play: %lld ms, output %s before (target <= 50 ms); the press took %lld ms, "
                "its PlayStarted event came after %lld ms\n",
                firstSoundMs, slept ? "asleep" : "still running", handledMs, startedEventMs);
    benchtarget::Report("idle-cpu-percent", idle, benchtarget::Goal::AtMost, 0.3);
    benchtarget::Report("playing-cpu-percent", playing, benchtarget::Goal::AtMost, 5);
    benchtarget::Report("first-sound-ms", double(firstSoundMs), benchtarget::Goal::AtMost, 50);
    window.Amp3dj1->Stop(0);
    return 0;
}
