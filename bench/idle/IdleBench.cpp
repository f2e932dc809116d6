// The player's CPU use while it waits and while it plays, and how soon a press is heard: the window started
// as the program starts it (offscreen) with a 20-song default list, then 20 s with nothing playing and
// 20 s with deck A playing, each measured with getrusage over the whole process (every thread). Two
// passes in one run: on the silent sink (first sound: the first block the output takes from the deck),
// then on a private PulseAudio server with a null sink reached through PortAudio's default device (first
// sound: the first sound in a recording of the sink's monitor). On the sound server the time to the first
// sound is taken three ways, three times each: Play on the sleeping output, Play on the running output
// (the deck was stopped 200 ms before), and Resume after a 2 s pause. Targets: idle at most 0.3 % of one
// core on the silent sink and 0.5 % on the sound server, playing at most 5 % on the silent sink (on the
// sound server the sound library's own threads add to it), every first sound at most 50 ms. "--timers"
// also lists the timers running in each phase.
#include "common/SoundServer.h"
#include "common/StartUpBoxes.h"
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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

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

// Percent of one core used by the process while the event loop runs for `seconds`, less what a recording
// of the sound server takes in the same process.
double MeasureCpu(int seconds, soundserver::MonitorCapture* capture)
{
    const auto used = [&] { return CpuSeconds() - (capture ? capture->cpuSeconds() : 0); };
    const double before = used();
    RunFor(seconds * 1000);
    return (used() - before) * 100.0 / seconds;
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

struct Figures {
    double idle = -1, playing = -1;
    double firstSoundMs = -1; // Play on the sleeping output (the median on the sound server)
    double runningMs = -1, resumeMs = -1;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Deck A's first sound after `press`, in ms: the first sound in the monitor's recording after the press.
double HeardAfter(const soundserver::MonitorCapture& capture, const std::function<void()>& press)
{
    const auto at = soundserver::Clock::now();
    press();
    if (!app::WaitUntil([&] { return capture.firstSoundAfter(at) >= 0; }, 5000))
        return 1e6;
    return soundserver::Ms(at, capture.timeOf(capture.firstSoundAfter(at)));
}

// One pass over a fresh window; `capture` is null on the silent sink. False when the window or deck A
// did not start.
bool Measure(bool listTimers, soundserver::MonitorCapture* capture, Figures& figures)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &benchtools::AnswerStartUpBoxes);
    answer.start(50);
    player::frmPlayerMain window;
    window.Form_Load();
    if (!app::WaitUntil([&] { return window.ListRowCount() == kSongs && !window.ListEditBusy(); }, 60000)) {
        std::fprintf(stderr, "the default list did not load\n");
        return false;
    }
    if (capture && window.Amp3dj1->NoOutputDevice()) {
        std::fprintf(stderr, "the output did not reach the sound server\n");
        return false;
    }
    // Let the start-up's own delayed steps run out before measuring.
    RunFor(12000);
    answer.stop();

    if (listTimers)
        ListTimers("idle");
    figures.idle = MeasureCpu(kSeconds, capture);

    const bool slept = window.Amp3dj1->OutputSleeping();
    window.ListView1->selectRow(1);
    window.NameOnDeck(0);
    const auto pressPlay = [&] { window.btnPlay_MouseUp(1, 0, 0, 0); };
    if (capture) {
        std::vector<double> asleep, running, resumed;
        for (int round = 0; round < 3; ++round) {
            if (!app::WaitUntil([&] { return window.Amp3dj1->OutputSleeping(); }, 10000))
                return false;
            asleep.push_back(HeardAfter(*capture, pressPlay));
            RunFor(300);
            pressPlay(); // stops the deck, which forgets its song
            RunFor(200);
            window.NameOnDeck(0);
            running.push_back(HeardAfter(*capture, pressPlay));
            RunFor(300);
            window.btnPause_MouseDown(1, 0, 0, 0);
            RunFor(2000);
            resumed.push_back(HeardAfter(*capture, [&] { window.btnPause_MouseDown(1, 0, 0, 0); }));
            RunFor(300);
            if (round < 2) {
                pressPlay();
                RunFor(200); // the stop's events, which clear the deck's name, come first
                window.NameOnDeck(0);
            }
        }
        figures.firstSoundMs = Median(asleep);
        figures.runningMs = Median(running);
        figures.resumeMs = Median(resumed);
        std::printf("sound server, first sound (ms) of each press: play on the sleeping output %.0f %.0f %.0f, "
                    "play on the running output %.0f %.0f %.0f, resume after 2 s %.0f %.0f %.0f\n",
                    asleep[0], asleep[1], asleep[2], running[0], running[1], running[2], resumed[0], resumed[1],
                    resumed[2]);
    } else {
        QElapsedTimer sinceClick;
        qint64 startedEventMs = -1;
        QObject::connect(window.Amp3dj1, &Amp3dj::PlayStarted, [&](int player) {
            if (player == 0 && startedEventMs < 0)
                startedEventMs = sinceClick.elapsed();
        });
        sinceClick.start();
        pressPlay();
        const qint64 handledMs = sinceClick.elapsed();
        // The first sound is the first block the output takes from the deck: its position moves then.
        while (window.Amp3dj1->PositionPercent(0) <= 0 && sinceClick.elapsed() < 5000)
            QThread::usleep(200);
        figures.firstSoundMs = double(sinceClick.elapsed());
        if (!app::WaitUntil([&] { return startedEventMs >= 0; }, 5000)) {
            std::fprintf(stderr, "deck A did not start\n");
            return false;
        }
        std::printf("silent sink, first sound after Play: %.0f ms, output %s before; the press took %lld ms, its "
                    "PlayStarted event came after %lld ms\n",
                    figures.firstSoundMs, slept ? "asleep" : "still running", handledMs, startedEventMs);
    }
    if (window.Amp3dj1->PlayerStatus(0) != Amp3dj::StatusPlaying) {
        std::fprintf(stderr, "deck A did not start\n");
        return false;
    }
    RunFor(1000);
    if (listTimers)
        ListTimers("playing");
    figures.playing = MeasureCpu(kSeconds, capture);
    window.Amp3dj1->Stop(0);
    return true;
}

double LoadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool listTimers = argc > 1 && std::strcmp(argv[1], "--timers") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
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

    Figures silent, server;
    qputenv("KORVANE_AUDIO", "null");
    const double silentLoad = LoadAverage();
    if (!Measure(listTimers, nullptr, silent))
        return 1;
    qunsetenv("KORVANE_AUDIO");
    if (!soundserver::Available()) {
        std::fprintf(stderr, "pulseaudio, parec and pactl are needed for the sound-server pass "
                             "(tools/install-deps.sh installs them)\n");
        return 1;
    }
    soundserver::Server pulse;
    soundserver::MonitorCapture capture;
    if (!pulse.start() || !capture.start()) {
        std::fprintf(stderr, "the private sound server did not start\n");
        return 1;
    }
    const double serverLoad = LoadAverage();
    if (!Measure(listTimers, &capture, server))
        return 1;

    std::printf("work: the player window with a %d-song list, %d s idle then %d s playing deck A; load average "
                "%.1f (silent sink) and %.1f (sound server) at the start of each pass\n",
                kSongs, kSeconds, kSeconds, silentLoad, serverLoad);
    std::printf("                         silent sink   sound server\n");
    std::printf("idle, %% of one core       %8.2f       %8.2f   (targets <= 0.3, <= 0.5)\n", silent.idle, server.idle);
    std::printf("playing, %% of one core    %8.2f       %8.2f   (target <= 5 on the silent sink)\n", silent.playing,
                server.playing);
    std::printf("first sound, ms: Play, output asleep   %5.0f  %8.0f   (target <= 50)\n", silent.firstSoundMs,
                server.firstSoundMs);
    std::printf("first sound, ms: Play, output running      -   %8.0f   (target <= 50)\n", server.runningMs);
    std::printf("first sound, ms: Resume after 2 s          -   %8.0f   (target <= 50)\n", server.resumeMs);
    benchtarget::Report("idle-cpu-percent", silent.idle, benchtarget::Goal::AtMost, 0.3);
    benchtarget::Report("playing-cpu-percent", silent.playing, benchtarget::Goal::AtMost, 5);
    benchtarget::Report("first-sound-ms", silent.firstSoundMs, benchtarget::Goal::AtMost, 50);
    benchtarget::Report("server-idle-cpu-percent", server.idle, benchtarget::Goal::AtMost, 0.5);
    benchtarget::Report("server-first-sound-asleep-ms", server.firstSoundMs, benchtarget::Goal::AtMost, 50);
    benchtarget::Report("server-first-sound-running-ms", server.runningMs, benchtarget::Goal::AtMost, 50);
    benchtarget::Report("server-first-sound-resume-ms", server.resumeMs, benchtarget::Goal::AtMost, 50);
    return 0;
}
