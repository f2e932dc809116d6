// The converter's whole run over an album of ten 4-minute songs (WAV to MP3 192 kbit/s, MP3 to Ogg q5,
// WAV to M4A 128 kbit/s, WAV to WMA 128 kbit/s) from the converter window with N encodes at once, beside
// the same ffmpeg command lines run N at a time by xargs -P N, in the same program; N is the machine's
// cores for both. Neither side's program start is timed for the window (it is open before the run), and
// each ffmpeg's start is (about 30 ms of a run of seconds). Target: the run at 0.9 of ffmpeg's speed or
// better, that is a time ratio of 1.11 or less. Prints the load of the machine and the converter's peak
// memory.
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "common/RatioReporter.h"
#include "common/Tools.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int Songs = 10;
QString g_folder;
int g_workers = 1;

QString Stem(int i)
{
    return QStringLiteral("song%1").arg(i, 2, 10, QLatin1Char('0'));
}

QString Source(int i, const char* extension)
{
    return g_folder + QStringLiteral("/in/") + Stem(i) + QLatin1Char('.') + QLatin1String(extension);
}

bool Ffmpeg(const QStringList& arguments)
{
    return benchtools::Run(QStringLiteral("ffmpeg"),
                           QStringList{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error")} +
                               arguments);
}

bool MakeSources()
{
    for (int i = 0; i < Songs; ++i) {
        // Pink noise under a tone that differs per song, so that no two encodes are alike.
        if (!Ffmpeg({QStringLiteral("-filter_complex"),
                     QStringLiteral("anoisesrc=d=240:c=pink:a=0.3:r=44100:s=%1[a];sine=f=%2:d=240:r=44100[b];"
                                    "[a][b]amerge=inputs=2")
                         .arg(i + 1)
                         .arg(220 + 20 * i),
                     QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), Source(i, "wav")}) ||
            !Ffmpeg({QStringLiteral("-i"), Source(i, "wav"), QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                     QStringLiteral("-b:a"), QStringLiteral("192k"), Source(i, "mp3")}))
            return false;
    }
    return true;
}

QString FreshFolder(const char* name)
{
    const QString out = g_folder + QLatin1Char('/') + QLatin1String(name);
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    return out;
}

struct Album {
    converter::OutputFormat format;
    const char* input;                                             // extension of the sources
    const char* output;                                            // extension of the outputs
    std::function<void(audioconvert::NCTAudioConvert3&)> settings; // the converter's side
    QStringList codec;                                             // ffmpeg's side, the same settings
};

const Album Mp3{converter::OutputFormat::MP3,
                "wav",
                "mp3",
                [](audioconvert::NCTAudioConvert3& s) {
                    s.Mp3Settings.VbrMethod = -1;
                    s.Mp3Settings.Bitrate = 192;
                    s.Mp3Settings.Quality = 5;
                },
                {"-c:a", "libmp3lame", "-b:a", "192k", "-compression_level", "5"}};
const Album Ogg{converter::OutputFormat::OGG,
                "mp3",
                "ogg",
                [](audioconvert::NCTAudioConvert3& s) { s.SetOggFormat(44100, 2, 128, 0, 0, 500); },
                {"-c:a", "libvorbis", "-q:a", "5"}};
// The converter's AAC setting: 128 kbit/s at 44100 Hz, stereo.
const Album M4a{converter::OutputFormat::M4A,
                "wav",
                "m4a",
                [](audioconvert::NCTAudioConvert3&) {},
                {"-c:a", "aac", "-b:a", "128k", "-ar", "44100", "-ac", "2"}};
const Album Wma{converter::OutputFormat::WMA,
                "wav",
                "wma",
                [](audioconvert::NCTAudioConvert3& s) { s.SetWmaProfile(24); },
                {"-c:a", "wmav2", "-b:a", "128k"}};

void Run(benchmark::State& state, const Album& album)
{
    app::Settings().setValue(QStringLiteral("Converter/Workers"), g_workers);
    player::frmPlayerMain player;
    converter::frmDialog window(&player);
    window.Form_Load();
    QString message;
    filepick::ShowPickerMessage = [&message](QWidget*, const QString& text, const QString&, filepick::MessageIcon) {
        message = text;
    };
    converter::PlayDoneSound = 0;
    converter::NoAACTagForm = 1;
    converter::AACBitRate = 128;
    converter::AACFrequency = 44100;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = FreshFolder("run");
        player::OutputFolder = out;
        player::ChosenOutputFolder = out;
        window.lstQueue->clear();
        window.lstFullFileName->clear();
        for (int i = 0; i < Songs; ++i) {
            window.lstQueue->addItem(Stem(i) + QLatin1Char('.') + QLatin1String(album.input));
            window.lstFullFileName->addItem(Source(i, album.input));
        }
        window.lstQueue->setCurrentRow(0);
        window.TurnOn(album.format);
        album.settings(*window.AudioConvert1);
        message.clear();
        state.ResumeTiming();
        window.btnStartConversion_Click();
        app::WaitUntil([&] { return !message.isEmpty() && window.State() == converter::frmDialog::RunState::Idle; },
                       -1);
        state.PauseTiming();
        if (!message.startsWith(QLatin1String("Conversion complete")) ||
            QDir(out).entryList(QDir::Files).size() != Songs) {
            state.SkipWithError("the run did not convert every song");
            break;
        }
        state.ResumeTiming();
    }
    filepick::ShowPickerMessage = nullptr;
}

// ffmpeg once per song, N at a time.
void Commands(benchmark::State& state, const Album& album)
{
    QByteArray stems;
    for (int i = 0; i < Songs; ++i)
        stems += Stem(i).toUtf8() + '\0';
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = FreshFolder("ffmpeg");
        state.ResumeTiming();
        QProcess xargs;
        xargs.start(QStringLiteral("xargs"),
                    QStringList{QStringLiteral("-0"), QStringLiteral("-P"), QString::number(g_workers),
                                QStringLiteral("-I{}"), QStringLiteral("ffmpeg"), QStringLiteral("-y"),
                                QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                g_folder + QStringLiteral("/in/{}.") + QLatin1String(album.input)} +
                        album.codec + QStringList{out + QStringLiteral("/{}.") + QLatin1String(album.output)});
        xargs.write(stems);
        xargs.closeWriteChannel();
        if (!xargs.waitForFinished(1800000) || xargs.exitStatus() != QProcess::NormalExit || xargs.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
}

void BM_RunWavToMp3(benchmark::State& state)
{
    Run(state, Mp3);
}
void BM_FfmpegWavToMp3(benchmark::State& state)
{
    Commands(state, Mp3);
}
void BM_RunMp3ToOgg(benchmark::State& state)
{
    Run(state, Ogg);
}
void BM_FfmpegMp3ToOgg(benchmark::State& state)
{
    Commands(state, Ogg);
}
void BM_RunWavToM4a(benchmark::State& state)
{
    Run(state, M4a);
}
void BM_FfmpegWavToM4a(benchmark::State& state)
{
    Commands(state, M4a);
}
void BM_RunWavToWma(benchmark::State& state)
{
    Run(state, Wma);
}
void BM_FfmpegWavToWma(benchmark::State& state)
{
    Commands(state, Wma);
}

BENCHMARK(BM_RunWavToMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_FfmpegWavToMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_RunMp3ToOgg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_FfmpegMp3ToOgg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_RunWavToM4a)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_FfmpegWavToM4a)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_RunWavToWma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_FfmpegWavToWma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    g_folder = dir.path();
    // The program folder and the music folder of the run are the bench's own.
    qputenv("KORVANE_HOME", QFile::encodeName(g_folder + QStringLiteral("/home")));
    qputenv("KORVANE_AUDIO", "null");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QDir().mkpath(g_folder + QStringLiteral("/in"));
    QDir().mkpath(g_folder + QStringLiteral("/home"));
    app::StartFolder = g_folder + QStringLiteral("/in");
    g_workers = std::max(1, QThread::idealThreadCount());
    if (!MakeSources()) {
        std::fprintf(stderr, "Cannot make the album with ffmpeg\n");
        return 1;
    }
    std::printf("Work: %d songs of 4 minutes per format; %d encodes at once on both sides (ffmpeg: xargs -0 -P %d "
                "-I{} ffmpeg -y -v error -i IN/{}.EXT CODEC OUT/{}.EXT)\nLoad average before: %s\n",
                Songs, g_workers, g_workers, qPrintable(LoadAverage()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Load average after: %s\n", qPrintable(LoadAverage()));
    for (const RatioPair& p : {RatioPair{"BM_RunWavToMp3", "BM_FfmpegWavToMp3", "1.11"},
                               RatioPair{"BM_RunMp3ToOgg", "BM_FfmpegMp3ToOgg", "1.11"},
                               RatioPair{"BM_RunWavToM4a", "BM_FfmpegWavToM4a", "1.11"},
                               RatioPair{"BM_RunWavToWma", "BM_FfmpegWavToWma", "1.11"}}) {
        reporter.PrintRatio("Convert-run", p.ours, p.theirs, p.target);
        const double ours = reporter.seconds[p.ours];
        if (ours > 0)
            std::printf("  speed against ffmpeg: %.2f (target 0.9 or more)\n", reporter.seconds[p.theirs] / ours);
    }
    // The whole bench process: the player and converter windows, and every run's encodes at once.
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("Peak RSS of the converter's process: %ld MB\n", self.ru_maxrss / 1024);
    return 0;
}
