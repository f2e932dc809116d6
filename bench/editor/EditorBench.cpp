// The audio editor's open and effects on a 10-minute sound, beside the command-line tools doing the same
// work in the same run: open (recorder conversion to the working WAV, load, first draw) beside
// `ffmpeg -i … -f wav`, and each effect beside sox's norm, vol, fade, reverse, echo and tempo.
// A full redraw of the waveform is timed on its own (target under 16 ms). Saving the 10-minute sound as
// MP3 CBR 192, WMA 128 and M4A 128 (working file, then the recorder's encoding) beside the ffmpeg command
// line encoding the same WAV alike (target within 15 %).
// The whole edit of a 10-minute WAV and MP3 (open through the recorder's conversion, normalize, fade,
// reverse, save as WAV), each run in a process of its own, beside sox doing the same from and to files:
// time (target: no slower) and peak memory (target: 2.5 times the sound's PCM or less with the three undo
// steps held); then the same edit of a 40-minute WAV (target: under 1 GB).
#include "editor/EditorSave.h"
#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"
#include "recorder/ActiveSoundRecorder.h"
#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/WaveformView.h"

#include "common/RatioReporter.h"
#include "common/Target.h"
#include "common/Tools.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

QString g_folder;
QString g_wav;
QString g_mp3;
QString g_work; // the WAV the effects and sox work on (44100/2/16)

// Runs a program to its end with its output dropped; its peak resident memory in kB goes to `peakKb`.
// True when it exited with 0.
bool RunMeasured(const QString& program, const QStringList& arguments, long& peakKb)
{
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString& a : arguments)
        words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The editor's whole edit, as its window does it, in this process: the recorder converts `source` to the
// working WAV, the wave control opens it (on its worker), normalizes, fades in over the whole sound,
// reverses and saves as WAV. The history's blocks go to `folder`.
int EditOnce(const QString& source, const QString& out, const QString& folder)
{
    recorder::ActiveSoundRecorder recorder;
    wavplayer::NCTWavPlayer player;
    player.setBlockFolder(folder);
    const QString work = folder + QStringLiteral("/TempN.wav");
    QEventLoop loop;
    int result = -1;
    QObject::connect(&recorder, &recorder::ActiveSoundRecorder::ConvertDone, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    recorder.ConvertFile(44100, 2, 16, work, source);
    loop.exec();
    if (result != 0)
        return 1;
    bool opened = false;
    QObject::connect(&player, &wavplayer::NCTWavPlayer::OpenDone, &loop, [&](bool ok) {
        opened = ok;
        loop.quit();
    });
    player.OpenFileAsync(work);
    loop.exec();
    if (!opened)
        return 1;
    player.Normalize(98);
    player.Fade(0, 100);
    player.Reverse();
    return player.SaveFile(out) ? 0 : 1;
}

std::map<std::string, long> g_peakKb; // the largest peak of each benchmark's runs

void Measured(benchmark::State& state, const std::string& name, const QString& program,
              const std::function<QStringList()>& arguments)
{
    long& peak = g_peakKb[name];
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList args = arguments();
        state.ResumeTiming();
        long kb = 0;
        if (!RunMeasured(program, args, kb)) {
            state.SkipWithError("the edit failed");
            return;
        }
        peak = std::max(peak, kb);
    }
}

void EditorEdit(benchmark::State& state, const std::string& name, const QString& source)
{
    Measured(state, name, QCoreApplication::applicationFilePath(), [&] {
        QTemporaryDir work(g_folder + QStringLiteral("/edit-XXXXXX"));
        work.setAutoRemove(false); // the child fills it; the bench's folder goes at the end
        return QStringList{QStringLiteral("--edit-once"), source, g_folder + QStringLiteral("/edited.wav"),
                           work.path()};
    });
}

void SoxEdit(benchmark::State& state, const std::string& name, const QString& source)
{
    Measured(state, name, QStringLiteral("sox"), [&] {
        return QStringList{source, g_folder + QStringLiteral("/sox-edited.wav"), QStringLiteral("norm"),
                           QStringLiteral("-0.18"), QStringLiteral("fade"), QStringLiteral("t"),
                           QStringLiteral("600"), QStringLiteral("reverse")};
    });
}

void BM_EditWav(benchmark::State& s)
{
    EditorEdit(s, "BM_EditWav", g_wav);
}
void BM_SoxEditWav(benchmark::State& s)
{
    SoxEdit(s, "BM_SoxEditWav", g_wav);
}
void BM_EditMp3(benchmark::State& s)
{
    EditorEdit(s, "BM_EditMp3", g_mp3);
}
void BM_SoxEditMp3(benchmark::State& s)
{
    SoxEdit(s, "BM_SoxEditMp3", g_mp3);
}

void Open(benchmark::State& state, const QString& source)
{
    const QString work = g_folder + QStringLiteral("/TempN.wav");
    for (auto _ : state) {
        recorder::ActiveSoundRecorder recorder;
        wavplayer::NCTWavPlayer player;
        player.resize(633, 179);
        QEventLoop loop;
        int result = -1;
        QObject::connect(&recorder, &recorder::ActiveSoundRecorder::ConvertDone, &loop, [&](int r) {
            result = r;
            loop.quit();
        });
        recorder.ConvertFile(44100, 2, 16, work, source);
        loop.exec();
        if (result != 0 || !player.OpenFile(work)) {
            state.SkipWithError("the open failed");
            return;
        }
        QImage image(player.size(), QImage::Format_RGB32);
        player.view()->render(&image);
    }
}

void Ffmpeg(benchmark::State& state, const QString& source)
{
    const QString out = g_folder + QStringLiteral("/ffmpeg.wav");
    for (auto _ : state)
        if (!benchtools::Run(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), source,
                  QStringLiteral("-f"), QStringLiteral("wav"), out})) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
}

void Effect(benchmark::State& state, const std::function<void(wavplayer::NCTWavPlayer&)>& effect)
{
    wavplayer::NCTWavPlayer player;
    if (!player.OpenFile(g_work)) {
        state.SkipWithError("cannot open the sound");
        return;
    }
    for (auto _ : state) {
        effect(player);
        state.PauseTiming();
        player.Undo();
        state.ResumeTiming();
    }
}

void Sox(benchmark::State& state, const QStringList& effect)
{
    const QString out = g_folder + QStringLiteral("/sox.wav");
    for (auto _ : state)
        if (!benchtools::Run(QStringLiteral("sox"), QStringList{g_work, out} + effect)) {
            state.SkipWithError("sox failed");
            return;
        }
}

void BM_OpenWav(benchmark::State& s)
{
    Open(s, g_wav);
}
void BM_FfmpegWav(benchmark::State& s)
{
    Ffmpeg(s, g_wav);
}
void BM_OpenMp3(benchmark::State& s)
{
    Open(s, g_mp3);
}
void BM_FfmpegMp3(benchmark::State& s)
{
    Ffmpeg(s, g_mp3);
}
void BM_Normalize(benchmark::State& s)
{
    Effect(s, [](auto& p) { p.Normalize(98); });
}
void BM_SoxNorm(benchmark::State& s)
{
    Sox(s, {QStringLiteral("norm"), QStringLiteral("-0.18")});
}
void BM_Amplify(benchmark::State& s)
{
    Effect(s, [](auto& p) { p.Amplify(75); });
}
void BM_SoxVol(benchmark::State& s)
{
    Sox(s, {QStringLiteral("vol"), QStringLiteral("0.75")});
}
void BM_Fade(benchmark::State& s)
{
    Effect(s, [](auto& p) { p.Fade(0, 100); });
}
void BM_SoxFade(benchmark::State& s)
{
    Sox(s, {QStringLiteral("fade"), QStringLiteral("t"), QStringLiteral("600")});
}
void BM_Reverse(benchmark::State& s)
{
    Effect(s, [](auto& p) { p.Reverse(); });
}
void BM_SoxReverse(benchmark::State& s)
{
    Sox(s, {QStringLiteral("reverse")});
}
void BM_Echo(benchmark::State& s)
{
    Effect(s, [](auto& p) { p.Echo(150, 30); });
}
void BM_SoxEcho(benchmark::State& s)
{
    Sox(s, {QStringLiteral("echo"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("150"),
            QStringLiteral("0.3")});
}
void BM_Stretch(benchmark::State& s)
{
    Effect(s, [](auto& p) { p.Stretch(120); });
}
void BM_SoxTempo(benchmark::State& s)
{
    Sox(s, {QStringLiteral("tempo"), QStringLiteral("0.8333")});
}

// The editor's whole-sound save of `format` with the encoder settings set by `settings`.
void Save(benchmark::State& state, int format, const QString& name, const std::function<void()>& settings)
{
    wavplayer::NCTWavPlayer player;
    if (!player.OpenFile(g_work)) {
        state.SkipWithError("cannot open the sound");
        return;
    }
    editor::SetMP3Defaults();
    editor::SetWMADefaults();
    editor::SetAACDefaults();
    settings();
    const QString work = g_folder + QStringLiteral("/TempEd.wav");
    const QString target = g_folder + QLatin1Char('/') + name;
    for (auto _ : state) {
        recorder::ActiveSoundRecorder recorder;
        QEventLoop loop;
        int result = -1;
        QObject::connect(&recorder, &recorder::ActiveSoundRecorder::ConvertDone, &loop, [&](int r) {
            result = r;
            loop.quit();
        });
        if (!player.SaveFile(work) ||
            editor::StartSave(recorder, editor::RouteSave(format, false), target, work) != 0) {
            state.SkipWithError("the save did not start");
            return;
        }
        loop.exec();
        if (result != 0) {
            state.SkipWithError("the save failed");
            return;
        }
    }
}

void FfmpegEncode(benchmark::State& state, const QStringList& codec, const QString& name)
{
    const QString out = g_folder + QStringLiteral("/ffmpeg-") + name;
    for (auto _ : state)
        if (!benchtools::Run(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-y"), QStringLiteral("-v"),
                                                       QStringLiteral("error"), QStringLiteral("-i"), g_work} +
                                               codec + QStringList{out})) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
}

void BM_SaveMp3(benchmark::State& s)
{
    Save(s, editor::SaveMP3, QStringLiteral("save.mp3"), [] {
        editor::EditorMP3Mode = 1;
        editor::EditorMP3BitRate = 192000;
    });
}
void BM_FfmpegMp3Cbr(benchmark::State& s)
{
    FfmpegEncode(s, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k")},
                 QStringLiteral("save.mp3"));
}
void BM_SaveWma(benchmark::State& s)
{
    Save(s, editor::SaveWMA, QStringLiteral("save.wma"), [] {
        editor::EditorWMAMode = 1;
        editor::EditorWMABitRate = 128000;
    });
}
void BM_FfmpegWma(benchmark::State& s)
{
    FfmpegEncode(s, {QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-b:a"), QStringLiteral("128k")},
                 QStringLiteral("save.wma"));
}
void BM_SaveM4a(benchmark::State& s)
{
    Save(s, editor::SaveM4A, QStringLiteral("save.m4a"), [] { editor::EditorAACBitRate = 128; });
}
void BM_FfmpegM4a(benchmark::State& s)
{
    FfmpegEncode(s, {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("128k")},
                 QStringLiteral("save.m4a"));
}

void BM_FullRedraw(benchmark::State& state)
{
    wavplayer::NCTWavPlayer player;
    player.resize(633, 179);
    if (!player.OpenFile(g_work)) {
        state.SkipWithError("cannot open the sound");
        return;
    }
    QImage image(player.size(), QImage::Format_RGB32);
    for (auto _ : state)
        player.view()->render(&image);
}

#define EDITOR_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)
#define EDIT_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)
EDIT_BENCH(BM_EditWav);
EDIT_BENCH(BM_SoxEditWav);
EDIT_BENCH(BM_EditMp3);
EDIT_BENCH(BM_SoxEditMp3);
EDITOR_BENCH(BM_OpenWav);
EDITOR_BENCH(BM_FfmpegWav);
EDITOR_BENCH(BM_OpenMp3);
EDITOR_BENCH(BM_FfmpegMp3);
EDITOR_BENCH(BM_Normalize);
EDITOR_BENCH(BM_SoxNorm);
EDITOR_BENCH(BM_Amplify);
EDITOR_BENCH(BM_SoxVol);
EDITOR_BENCH(BM_Fade);
EDITOR_BENCH(BM_SoxFade);
EDITOR_BENCH(BM_Reverse);
EDITOR_BENCH(BM_SoxReverse);
EDITOR_BENCH(BM_Echo);
EDITOR_BENCH(BM_SoxEcho);
EDITOR_BENCH(BM_Stretch);
EDITOR_BENCH(BM_SoxTempo);
EDITOR_BENCH(BM_FullRedraw);
EDITOR_BENCH(BM_SaveMp3);
EDITOR_BENCH(BM_FfmpegMp3Cbr);
EDITOR_BENCH(BM_SaveWma);
EDITOR_BENCH(BM_FfmpegWma);
EDITOR_BENCH(BM_SaveM4a);
EDITOR_BENCH(BM_FfmpegM4a);

// The 40-minute sound, made on demand (it takes 0.4 GB of disk beside its edits).
QString MakeFortyMinuteWav()
{
    const QString wav = g_folder + QStringLiteral("/forty-minutes.wav");
    const QString graph = QStringLiteral("anoisesrc=d=2400:c=pink:a=0.2:r=44100[a];sine=f=440:d=2400:r=44100[b];"
                                         "[a][b]amerge=inputs=2");
    return benchtools::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-v"),
                                                      QStringLiteral("error"), QStringLiteral("-filter_complex"),
                                                      graph, QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), wav})
               ? wav
               : QString();
}

void PrintEditSummary(RatioReporter& reporter)
{
    const double pcmMb = (QFileInfo(g_wav).size() - 44) / 1048576.0; // 44100 Hz, stereo, 16 bits
    for (const char* kind : {"Wav", "Mp3"}) {
        const std::string ours = std::string("BM_Edit") + kind;
        const std::string sox = std::string("BM_SoxEdit") + kind;
        const double our = reporter.seconds[ours];
        const double their = reporter.seconds[sox];
        if (our <= 0 || their <= 0) {
            std::printf("The edit of the 10-minute %s did not run\n", kind);
            continue;
        }
        std::printf("Edit of the 10-minute %s (open, normalize, fade, reverse, save as WAV; each a process of "
                    "its own): `bench_editor --edit-once in out folder` %.2f s, "
                    "`sox in out norm -0.18 fade t 600 reverse` %.2f s\n",
                    kind, our, their);
        const std::string lower = kind == std::string("Wav") ? "wav" : "mp3";
        benchtarget::Report(("editor-edit-" + lower + "-speed-vs-sox").c_str(), their / our,
                            benchtarget::Goal::AtLeast, 1.0);
        const double peakMb = g_peakKb[ours] / 1024.0;
        // a spawned child's peak starts from the bench's own memory at the spawn, so sox's figure is a bound
        std::printf("  peak memory with three undo steps: editor %.0f MB for %.0f MB of PCM; sox at most %.0f MB\n",
                    peakMb, pcmMb, g_peakKb[sox] / 1024.0);
        benchtarget::Report(("editor-edit-" + lower + "-peak-per-pcm").c_str(), peakMb / pcmMb,
                            benchtarget::Goal::AtMost, 2.5);
    }
    const QString forty = MakeFortyMinuteWav();
    QTemporaryDir work(g_folder + QStringLiteral("/edit-XXXXXX"));
    long kb = 0;
    if (forty.isEmpty() ||
        !RunMeasured(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--edit-once"), forty, g_folder + QStringLiteral("/edited.wav"), work.path()}, kb)) {
        std::printf("The 40-minute edit did not run\n");
        return;
    }
    std::printf("Edit of a 40-minute WAV (%.0f MB of PCM): peak memory %.0f MB\n",
                (QFileInfo(forty).size() - 44) / 1048576.0, kb / 1024.0);
    benchtarget::Report("editor-edit-40min-peak-mb", kb / 1024.0, benchtarget::Goal::AtMost, 1024);
    QFile::remove(forty);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && QLatin1String(argv[1]) == QLatin1String("--edit-once"))
        return EditOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    if (!benchtools::MakeTenMinuteSounds(dir, g_wav, g_mp3))
        return 1;
    g_work = g_wav;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const RatioPair pairs[] = {{"BM_OpenWav", "BM_FfmpegWav", "1.3"}, {"BM_OpenMp3", "BM_FfmpegMp3", "1.3"},
                 {"BM_Normalize", "BM_SoxNorm", "1.0"}, {"BM_Amplify", "BM_SoxVol", "1.0"},
                 {"BM_Fade", "BM_SoxFade", "1.0"},      {"BM_Reverse", "BM_SoxReverse", "1.0"},
                 {"BM_Echo", "BM_SoxEcho", "1.0"},      {"BM_Stretch", "BM_SoxTempo", "1.0"},
                 {"BM_SaveMp3", "BM_FfmpegMp3Cbr", "1.15"}, {"BM_SaveWma", "BM_FfmpegWma", "1.15"},
                 {"BM_SaveM4a", "BM_FfmpegM4a", "1.15"}};
    for (const RatioPair& p : pairs)
        reporter.PrintRatio("Editor", p.ours, p.theirs, p.target);
    PrintEditSummary(reporter);
    std::printf("Full redraw: %.2f ms (target under 16 ms)\n", reporter.seconds["BM_FullRedraw"] * 1000);
    return 0;
}
