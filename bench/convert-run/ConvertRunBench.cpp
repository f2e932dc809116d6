// The converter's whole run: 20 one-minute WAVs to MP3 and 10 one-minute FLACs to M4A from the converter
// window (start, waits, decode-first pass, advance, end), beside the same ffmpeg command lines run one
// after another in the same program.
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/SharedState.h"
#include "app/Wait.h"
#include "common/RatioReporter.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "player/PlayerState.h"
#include "player/frmPlayerMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString g_folder;
QStringList g_wavs;
QStringList g_flacs;

bool Ffmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-y"), QStringLiteral("-v"),
                                                       QStringLiteral("error")} + arguments);
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

bool MakeSources()
{
    for (int i = 0; i < 20; ++i) {
        const QString wav = g_folder + QStringLiteral("/in/song%1.wav").arg(i, 2, 10, QLatin1Char('0'));
        // Pink noise under a tone that differs per file, so that no two encodes are alike.
        if (!Ffmpeg({QStringLiteral("-filter_complex"),
                     QStringLiteral("anoisesrc=d=60:c=pink:a=0.3:r=44100[a];sine=f=%1:d=60:r=44100[b];"
                                    "[a][b]amerge=inputs=2")
                         .arg(220 + 20 * i),
                     QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), wav}))
            return false;
        g_wavs << wav;
        if (i < 10) {
            const QString flac = g_folder + QStringLiteral("/in/lossless%1.flac").arg(i, 2, 10, QLatin1Char('0'));
            if (!Ffmpeg({QStringLiteral("-i"), wav, flac}))
                return false;
            g_flacs << flac;
        }
    }
    return true;
}

void Run(benchmark::State& state, converter::OutputFormat format, const QStringList& sources)
{
    player::frmPlayerMain player;
    converter::frmDialog window(&player);
    window.Form_Load();
    QString message;
    filepick::ShowPickerMessage = [&message](QWidget*, const QString& text, const QString&, filepick::MessageIcon) {
        message = text;
    };
    converter::PlayDoneSound = 0;
    converter::NoAACTagForm = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = g_folder + QStringLiteral("/run");
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        player::OutputFolder = out;
        player::ChosenOutputFolder = out;
        window.lstQueue->clear();
        window.lstFullFileName->clear();
        for (const QString& source : sources) {
            window.lstQueue->addItem(QFileInfo(source).fileName());
            window.lstFullFileName->addItem(source);
        }
        window.lstQueue->setCurrentRow(0);
        window.TurnOn(format);
        message.clear();
        state.ResumeTiming();
        window.btnStartConversion_Click();
        app::WaitUntil([&] { return !message.isEmpty() && window.State() == converter::frmDialog::RunState::Idle; },
                       -1);
        if (!message.startsWith(QLatin1String("Conversion complete")) ||
            QDir(out).entryList(QDir::Files).size() != sources.size()) {
            state.SkipWithError("the run did not convert every file");
            break;
        }
    }
    filepick::ShowPickerMessage = nullptr;
}

void Commands(benchmark::State& state, const QStringList& sources, const QStringList& codec, const char* extension)
{
    for (auto _ : state) {
        for (const QString& source : sources) {
            const QString out =
                g_folder + QStringLiteral("/ffmpeg-") + QFileInfo(source).completeBaseName() + QLatin1String(extension);
            if (!Ffmpeg(QStringList{QStringLiteral("-i"), source} + codec + QStringList{out})) {
                state.SkipWithError("ffmpeg failed");
                return;
            }
        }
    }
}

// The converter's MP3 target at its start: 128 kbit/s constant, LAME quality 5.
const QStringList Mp3Codec{QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                           QStringLiteral("128k"), QStringLiteral("-compression_level"), QStringLiteral("5")};
// The AAC encoder's default: 128 kbit/s at 44100 Hz, stereo.
const QStringList AacCodec{QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                           QStringLiteral("128k"), QStringLiteral("-ar"), QStringLiteral("44100"),
                           QStringLiteral("-ac"), QStringLiteral("2")};

void BM_RunWavToMp3(benchmark::State& state)
{
    Run(state, converter::OutputFormat::MP3, g_wavs);
}
void BM_FfmpegWavToMp3(benchmark::State& state)
{
    Commands(state, g_wavs, Mp3Codec, ".mp3");
}
void BM_RunFlacToM4a(benchmark::State& state)
{
    Run(state, converter::OutputFormat::M4A, g_flacs);
}
void BM_FfmpegFlacToM4a(benchmark::State& state)
{
    Commands(state, g_flacs, AacCodec, ".m4a");
}

BENCHMARK(BM_RunWavToMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_FfmpegWavToMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_RunFlacToM4a)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_FfmpegFlacToM4a)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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
    if (!MakeSources()) {
        std::fprintf(stderr, "Cannot make the test files with ffmpeg\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioPair& p : {RatioPair{"BM_RunWavToMp3", "BM_FfmpegWavToMp3", "1.05"},
                               RatioPair{"BM_RunFlacToM4a", "BM_FfmpegFlacToM4a", "1.2"}})
        reporter.PrintRatio("Convert-run", p.ours, p.theirs, p.target);
    return 0;
}
