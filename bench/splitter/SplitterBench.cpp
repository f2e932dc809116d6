// The splitter's recorder on a 10-minute sound beside outside tools doing the same work, each side a
// whole process of its own (its start included), the two run in turns:
// - open: loading an MP3 until the whole waveform is shown (the decode into the editor's memory with its
//   peaks, the frame scan, the analysis, the first paint; no file written) beside
//   `ffmpeg -threads 1 … -f s16le /dev/null`, which decodes the same MP3 to the same PCM and writes nothing;
// - export: loading a WAV and exporting ten 1-minute splits of it as MP3 beside ten ffmpeg cuts with
//   libmp3lame at the same bit rate and encoder quality (LAME 5, ours by default);
// - copy: opening the MP3 as above and splitting it into ten 1-minute MP3s at its own rate and channels
//   (frames copied, not encoded) beside mp3splt, which scans the file's frames and cuts it at the same
//   points. Shown without a target: the open decodes the whole sound, which sets a floor that mp3splt, never
//   decoding, does not have.
// Our side is this program run again with --open-once, --export-once or --copy-once. The longest stall of
// the event loop during an open is measured once in this process.
#include "recorder/ActiveSoundRecorder.h"

#include "common/Tools.h"
#include "common/Turns.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Loads `source` into the recorder's editor as the splitter's window does and waits for the shown range
// after the analysis. `stallMs` (when given) gets the longest time the event loop was kept from running
// meanwhile: how long the window would not answer.
bool Load(recorder::ActiveSoundRecorder& r, const QString& source, double* stallMs = nullptr)
{
    QEventLoop loop;
    bool ok = false;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (stallMs)
            *stallMs = std::max(*stallMs, (now - lastTick) / 1e6);
        lastTick = now;
    });
    QObject::connect(&r, &recorder::ActiveSoundRecorder::ConvertDone, &loop, [&](int code) {
        if (code != 0)
            loop.quit();
        else
            r.Waveform.Analyze();
    });
    QObject::connect(&r, &recorder::ActiveSoundRecorder::WaveformAnalysisDone, &loop, [&] { r.Waveform.ShowRange(0, -1); });
    QObject::connect(&r, &recorder::ActiveSoundRecorder::RangeChanged, &loop, [&] {
        ok = true;
        loop.quit();
    });
    r.SetLoadMode(1);
    if (r.ConvertFile(44100, 2, 16, QString(), source) != 0)
        return false;
    clock.start();
    if (stallMs)
        ticker.start(2);
    loop.exec();
    return ok;
}

// The open as the window does it: the waveform in its place, loaded, painted.
bool OpenAndDraw(const QString& source, double* stallMs = nullptr)
{
    QWidget window;
    window.resize(796, 234);
    recorder::ActiveSoundRecorder r;
    r.Waveform.Create(&window, 0, 0, 796, 234);
    if (!Load(r, source, stallMs))
        return false;
    QImage image(window.size(), QImage::Format_RGB32);
    window.render(&image);
    return true;
}

// Ten 1-minute splits as MP3 at `rate` into `folder`, one after another, each started by the end of the
// one before, as the splitter's run does.
bool ExportTenSplits(recorder::ActiveSoundRecorder& r, int rate, const QString& folder)
{
    QEventLoop loop;
    int next = 0;
    bool failed = false;
    const auto start = [&] {
        int asked = rate;
        r.Editor.ExportRange(asked, 2, 16, next * 60000, (next + 1) * 60000,
                             folder + QStringLiteral("/piece%1.MP3").arg(next));
        ++next;
    };
    QObject::connect(&r, &recorder::ActiveSoundRecorder::ExportDone, &loop, [&](int result) {
        failed = failed || result != 0;
        if (next < 10 && !failed)
            start();
        else
            loop.quit();
    });
    start();
    loop.exec();
    return !failed;
}

// Opens `source` and writes its ten pieces into `folder`: encoded (format 2 with an MP3 bit rate) or,
// with `copy`, the MP3's own frames.
bool SplitOnce(const QString& source, const QString& folder, bool copy)
{
    recorder::ActiveSoundRecorder r;
    if (!Load(r, source))
        return false;
    r.ExportFormat = 2;
    if (!copy) {
        r.Mp3Mode = 1;
        r.Mp3Bitrate = 128000;
    }
    return ExportTenSplits(r, 44100, folder);
}

std::vector<std::string> FfmpegDecode(const QString& mp3)
{
    return {"ffmpeg", "-threads", "1", "-v", "error", "-i", mp3.toStdString(), "-ar",
            "44100",  "-ac",      "2", "-f", "s16le", "-y", "/dev/null"};
}

std::vector<std::string> Mp3splt(const QString& mp3, const QString& folder)
{
    std::vector<std::string> args{"mp3splt", "-q", "-d", folder.toStdString(), "-o", "piece@n", mp3.toStdString()};
    for (int minute = 0; minute < 10; ++minute)
        args.push_back(std::to_string(minute) + ".00");
    args.push_back("EOF");
    return args;
}

// Ten ffmpeg processes, one cut each, as one side's run.
double FfmpegTenCuts(const QString& wav, const QString& folder)
{
    double seconds = 0;
    for (int i = 0; i < 10; ++i) {
        const benchturns::ProcessRun run =
            benchturns::RunProcess({"ffmpeg", "-y", "-v", "error", "-threads", "1", "-ss", std::to_string(i * 60), "-t",
                                    "60", "-i", wav.toStdString(), "-c:a", "libmp3lame", "-compression_level", "5",
                                    "-b:a", "128k", (folder + QStringLiteral("/cut%1.mp3").arg(i)).toStdString()});
        if (!run.ok)
            return -1;
        seconds += run.seconds;
    }
    return seconds;
}

void PrintCommand(const char* side, const std::vector<std::string>& argv)
{
    std::printf("  %s:", side);
    for (const std::string& a : argv)
        std::printf(" %s", a.c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--open-once") && argc == 3)
        return OpenAndDraw(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if ((mode == QLatin1String("--copy-once") || mode == QLatin1String("--export-once")) && argc == 4)
        return SplitOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         mode == QLatin1String("--copy-once"))
                   ? 0
                   : 1;

    QTemporaryDir dir;
    QString wav;
    QString mp3;
    if (!benchtools::MakeTenMinuteSounds(dir, wav, mp3))
        return 1;
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    QDir().mkpath(ours);
    QDir().mkpath(theirs);

    const std::vector<std::string> open{self, "--open-once", mp3.toStdString()};
    std::printf("Open of a 10-minute 192 kbit/s MP3 as 44100 Hz stereo 16-bit PCM with its waveform shown:\n");
    PrintCommand("ours", open);
    PrintCommand("theirs", FfmpegDecode(mp3));
    benchturns::Pair pair = benchturns::InTurns(5, benchturns::Process(open), benchturns::Process(FfmpegDecode(mp3)));
    benchturns::Print("Splitter-LoadMp3", pair, benchtarget::Goal::AtMost, 1.3);
    double stallMs = 0;
    if (OpenAndDraw(mp3, &stallMs))
        std::printf("Longest stall of the event loop during the open: %.1f ms\n", stallMs);

    const std::vector<std::string> copy{self, "--copy-once", mp3.toStdString(), ours.toStdString()};
    std::printf("Ten 1-minute pieces of the MP3, frames copied, open and frame scan included on both sides:\n");
    PrintCommand("ours", copy);
    PrintCommand("theirs", Mp3splt(mp3, theirs));
    pair = benchturns::InTurns(5, benchturns::Process(copy), benchturns::Process(Mp3splt(mp3, theirs)));
    benchturns::PrintInformation("Splitter-CopyTenSplits", pair,
                                 "the splitter decodes the whole sound on open to show it (Splitter-LoadMp3 times "
                                 "that against ffmpeg), which mp3splt never does");

    const std::vector<std::string> exported{self, "--export-once", wav.toStdString(), ours.toStdString()};
    std::printf("Ten 1-minute pieces of the 10-minute WAV encoded as MP3 at 128 kbit/s:\n");
    PrintCommand("ours", exported);
    std::printf("  theirs: ffmpeg -y -v error -threads 1 -ss <60 i> -t 60 -i %s -c:a libmp3lame -compression_level 5 "
                "-b:a 128k cut<i>.mp3, "
                "i = 0 … 9\n",
                qPrintable(wav));
    pair = benchturns::InTurns(3, benchturns::Process(exported), [&] { return FfmpegTenCuts(wav, theirs); });
    benchturns::Print("Splitter-ExportTenSplits", pair, benchtarget::Goal::AtMost, 1.1);
    return 0;
}
