// Dropouts on a loaded machine: the player window plays one 5-minute song on a private sound server (a
// null sink reached through PortAudio's default device) while as many busy processes as the machine has
// cores run; at the same time, under the same load, a second process of this program plays the same sound
// into a second null sink as the smallest PortAudio player would (ReferencePlayer.h). Each sink's monitor is recorded
// and every stretch of silence longer than 20 ms inside the song is counted. Target: ours no more than the reference's.
//
//   bench_dropouts [seconds]                     (300 when absent)
//   bench_dropouts --reference <file.wav>        the reference player alone
#include "ReferencePlayer.h"
#include "common/SoundServer.h"
#include "common/StartUpBoxes.h"
#include "common/Target.h"
#include "common/Tools.h"

#include "app/Wait.h"
#include "engine/Amp3dj.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListView.h"
#include "player/window/frmPlayerMain.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr double GapMs = 20;

double LoadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The song and its decode for the reference player: pink noise on the left, a tone on the right, so that
// no stretch of it is silent.
bool MakeSong(const QString& folder, int seconds, QString& mp3, QString& wav)
{
    mp3 = folder + QStringLiteral("/song-%1.mp3").arg(seconds);
    wav = folder + QStringLiteral("/song-%1.wav").arg(seconds);
    if (QFile::exists(mp3) && QFile::exists(wav))
        return true;
    QDir().mkpath(folder);
    const QString graph =
        QStringLiteral("anoisesrc=d=%1:c=pink:a=0.3:r=44100[a];sine=f=440:d=%1:r=44100[b];[a][b]amerge=inputs=2")
            .arg(seconds);
    return benchtools::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-v"),
                                                      QStringLiteral("error"), QStringLiteral("-filter_complex"), graph,
                                                      QStringLiteral("-b:a"), QStringLiteral("192k"), mp3}) &&
           benchtools::Run(QStringLiteral("ffmpeg"),
                           {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                            mp3, QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), wav});
}

void Report(const char* who, const std::vector<soundserver::MonitorCapture::Gap>& gaps,
            soundserver::Clock::time_point from)
{
    double total = 0;
    for (const auto& gap : gaps)
        total += gap.ms;
    std::printf("%-10s %3zu gaps > %.0f ms, %.0f ms in all", who, gaps.size(), GapMs, total);
    for (size_t i = 0; i < gaps.size() && i < 12; ++i)
        std::printf("%s%.0f ms at %.1f s", i ? ", " : ": ", gaps[i].ms, soundserver::Ms(from, gaps[i].at) / 1000);
    std::printf("%s\n", gaps.size() > 12 ? ", ..." : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--reference") == 0)
        return PlayReference(argv[2], 0);
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("KORVANE_AUDIO");
    QTemporaryDir home;
    qputenv("KORVANE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    if (!soundserver::Available()) {
        std::fprintf(stderr, "pulseaudio, parec and pactl are needed (tools/install-deps.sh installs them)\n");
        return 1;
    }
    QString mp3, wav;
    if (!MakeSong(QStringLiteral(KORVANE_BENCH_CACHE), seconds + 5, mp3, wav)) {
        std::fprintf(stderr, "could not make the song (ffmpeg is needed)\n");
        return 1;
    }
    soundserver::Server server;
    if (!server.start(2)) {
        std::fprintf(stderr, "the private sound server did not start\n");
        return 1;
    }
    soundserver::MonitorCapture ours, reference;
    if (!ours.start(QStringLiteral("sink0"), seconds + 120) ||
        !reference.start(QStringLiteral("sink1"), seconds + 120)) {
        std::fprintf(stderr, "the sinks' monitors cannot be recorded\n");
        return 1;
    }

    QFile list(player::DefaultListFile());
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.write(mp3.toUtf8() + "\r\n" + mp3.toUtf8() + "\r\n");
    list.close();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &benchtools::AnswerStartUpBoxes);
    answer.start(50);
    player::frmPlayerMain window;
    window.Form_Load();
    if (!app::WaitUntil([&] { return window.ListRowCount() == 2 && !window.ListEditBusy(); }, 60000) ||
        window.Amp3dj1->NoOutputDevice()) {
        std::fprintf(stderr, "the window did not start on the sound server\n");
        return 1;
    }
    app::WaitUntil([] { return false; }, 3000); // the start-up's own delayed steps
    answer.stop();

    const double loadBefore = LoadAverage();
    std::vector<std::unique_ptr<QProcess>> busy;
    for (int i = 0; i < QThread::idealThreadCount(); ++i) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    }
    app::WaitUntil([] { return false; }, 2000);

    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SINK"), QStringLiteral("sink1"));
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto start = soundserver::Clock::now();
    player.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--reference"), wav});
    window.ListView1->selectRow(0);
    window.NameOnDeck(0);
    window.btnPlay_MouseUp(1, 0, 0, 0);
    app::WaitUntil([] { return false; }, seconds * 1000);
    const double loadAfter = LoadAverage();
    const auto end = soundserver::Clock::now() - std::chrono::milliseconds(500);
    window.Amp3dj1->Stop(0);
    if (!player.waitForFinished(20000)) // its own underruns made it run longer than the song
        player.kill();
    player.waitForFinished(5000);
    for (auto& process : busy) {
        process->kill();
        process->waitForFinished(5000);
    }
    ours.stop();
    reference.stop();

    const auto ourGaps = ours.gaps(start, end, GapMs);
    const auto referenceGaps = reference.gaps(start, end, GapMs);
    std::printf("work: %d s of one song (MP3, 192 kbit/s) by the player window and by the reference player at "
                "once, each into its own null sink, with %d busy processes; load average %.1f before them, "
                "%.1f at the end\n",
                seconds, QThread::idealThreadCount(), loadBefore, loadAfter);
    Report("ours", ourGaps, start);
    Report("reference", referenceGaps, start);
    benchtarget::Report("dropout-gaps-ours", double(ourGaps.size()), benchtarget::Goal::AtMost,
                        double(referenceGaps.size()));
    return 0;
}
