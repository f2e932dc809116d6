// The audio editor on a 10-minute sound beside the command-line tools doing the same work, each side a whole
// process of its own (its start included), the two run in turns, each side's peak memory its own:
// - open (the recorder's one pass that writes the working WAV and fills the editor's blocks, the first
//   draw) beside `ffmpeg -threads 1 -i … -f wav`;
// - each effect from a WAV to a WAV (open, the effect with its undo step kept as the window keeps it, save)
//   beside sox's norm, vol, fade, reverse, echo and tempo from and to the same files;
// - saving the sound as MP3 CBR 192, WMA 128 and M4A 128 (open, working file, the recorder's encoding)
//   beside ffmpeg encoding the same WAV alike, MP3 at LAME quality 5 as ours (target within 15 %);
// - the whole edit of a 10-minute WAV and MP3 (open, normalize, fade, reverse, save as WAV) beside sox doing
//   the same: time (target: no slower) and peak memory (target: 2.5 times the sound's PCM or less with the
//   three undo steps held); then the same edit of a 40-minute WAV (target: under 1 GB).
// A full redraw of the waveform is timed in this process (target under 16 ms).
// Our side is this program run again with --open-once, --effect-once, --save-once or --edit-once.
#include "editor/EditorSave.h"
#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"
#include "recorder/ActiveSoundRecorder.h"
#include "recorder/SoundLoad.h"
#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/WaveformView.h"

#include "common/Target.h"
#include "common/Tools.h"
#include "common/Turns.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs `start` (which starts a conversion of the recorder's, 0 when it started) and waits for its end;
// true when it ended well.
bool Converted(recorder::ActiveSoundRecorder& recorder, const std::function<bool()>& start)
{
    QEventLoop loop;
    int result = -1;
    QObject::connect(&recorder, &recorder::ActiveSoundRecorder::ConvertDone, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    if (!start())
        return false;
    loop.exec();
    return result == 0;
}

// The window's open of `source`: the recorder's one pass writes the working WAV `work` and decodes the
// sound into the wave control's blocks, which take it with its peaks.
bool OpenThroughWork(wavplayer::NCTWavPlayer& player, const QString& source, const QString& work)
{
    recorder::ActiveSoundRecorder recorder;
    if (!Converted(recorder, [&] { return recorder.ConvertFileKeepingSound(44100, 2, work, source) == 0; }))
        return false;
    const std::shared_ptr<recorder::DecodedSound> kept = recorder.TakeConvertedSound();
    if (!kept)
        return false;
    player.SetSound(std::move(kept->sound), std::move(kept->peaks));
    return true;
}

// The window's open: the conversion with the sound kept, the first draw of the whole waveform.
int OpenOnce(const QString& source, const QString& folder)
{
    wavplayer::NCTWavPlayer player;
    player.setBlockFolder(folder);
    player.resize(633, 179);
    if (!OpenThroughWork(player, source, folder + QStringLiteral("/TempN.wav")))
        return 1;
    QImage image(player.size(), QImage::Format_RGB32);
    player.view()->render(&image);
    return 0;
}

const std::map<std::string, std::function<void(wavplayer::NCTWavPlayer&)>>& Effects()
{
    static const std::map<std::string, std::function<void(wavplayer::NCTWavPlayer&)>> effects{
        {"Normalize", [](auto& p) { p.Normalize(98); }}, {"Amplify", [](auto& p) { p.Amplify(75); }},
        {"Fade", [](auto& p) { p.Fade(0, 100); }},       {"Reverse", [](auto& p) { p.Reverse(); }},
        {"Echo", [](auto& p) { p.Echo(150, 30); }},      {"Stretch", [](auto& p) { p.Stretch(120); }}};
    return effects;
}

// One effect from a WAV to a WAV: the read, the effect (its undo step's blocks waiting in `folder`, as the
// window keeps them), the save.
int EffectOnce(const std::string& effect, const QString& in, const QString& out, const QString& folder)
{
    const auto it = Effects().find(effect);
    wavplayer::NCTWavPlayer player;
    player.setBlockFolder(folder);
    if (it == Effects().end() || !player.OpenFile(in))
        return 1;
    it->second(player);
    return player.SaveFile(out) ? 0 : 1;
}

// The whole-sound save as `format` with the encoder settings the bench names: the read of the WAV, the
// working file, the recorder's encoding.
int SaveOnce(int format, const QString& in, const QString& out, const QString& folder)
{
    editor::SetMP3Defaults();
    editor::SetWMADefaults();
    editor::SetAACDefaults();
    editor::EditorMP3Mode = 1;
    editor::EditorMP3BitRate = 192000;
    editor::EditorWMAMode = 1;
    editor::EditorWMABitRate = 128000;
    editor::EditorAACBitRate = 128;
    wavplayer::NCTWavPlayer player;
    player.setBlockFolder(folder);
    if (!player.OpenFile(in))
        return 1;
    const QString work = folder + QStringLiteral("/TempEd.wav");
    recorder::ActiveSoundRecorder recorder;
    return Converted(recorder,
                     [&] {
                         return player.SaveFile(work, wavplayer::NCTWavPlayer::FileUse::WorkingCopy) &&
                                editor::StartSave(recorder, editor::RouteSave(format, false), out, work) == 0;
                     })
               ? 0
               : 1;
}

// The editor's whole edit, as its window does it: the open (the recorder's pass that writes the working WAV
// and fills the wave control's blocks), normalize, fade in over the whole sound, reverse, save as WAV. The
// history's blocks go to `folder`.
int EditOnce(const QString& source, const QString& out, const QString& folder)
{
    wavplayer::NCTWavPlayer player;
    player.setBlockFolder(folder);
    if (!OpenThroughWork(player, source, folder + QStringLiteral("/TempN.wav")))
        return 1;
    player.Normalize(98);
    player.Fade(0, 100);
    player.Reverse();
    return player.SaveFile(out) ? 0 : 1;
}

// ---- The bench ----

QString g_folder;

std::string Str(const QString& s)
{
    return s.toStdString();
}

// A fresh folder for one run of ours (its working file and history blocks), under the bench's folder.
std::string RunFolder()
{
    QTemporaryDir run(g_folder + QStringLiteral("/run-XXXXXX"));
    run.setAutoRemove(false); // the child fills it; the bench's folder goes at the end
    return Str(run.path());
}

// Our side: this program with `mode` and its arguments, a fresh run folder last.
std::function<double()> Ours(std::vector<std::string> args, benchturns::Side* side = nullptr)
{
    return [args = std::move(args), side] {
        std::vector<std::string> argv{Str(QCoreApplication::applicationFilePath())};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(RunFolder());
        return benchturns::Process(argv, side)();
    };
}

void PrintCommands(const char* what, const std::vector<std::string>& ours, const std::vector<std::string>& theirs)
{
    std::printf("%s\n  ours: bench_editor", what);
    for (const std::string& a : ours)
        std::printf(" %s", a.c_str());
    std::printf(" <folder>\n  theirs:");
    for (const std::string& a : theirs)
        std::printf(" %s", a.c_str());
    std::printf("\n");
}

// Runs a pair in turns with each side's peak memory, prints it, and returns it.
benchturns::Pair Compare(const char* name, const char* what, const std::vector<std::string>& ours,
                         const std::vector<std::string>& theirs, double target, int turns = 3)
{
    PrintCommands(what, ours, theirs);
    benchturns::Side ourPeak;
    benchturns::Side theirPeak;
    benchturns::Pair pair = benchturns::InTurns(turns, Ours(ours, &ourPeak), benchturns::Process(theirs, &theirPeak));
    pair.ours.maxRssKb = ourPeak.maxRssKb;
    pair.theirs.maxRssKb = theirPeak.maxRssKb;
    benchturns::Print(name, pair, benchtarget::Goal::AtMost, target);
    std::printf("  peak memory: ours %.0f MB, theirs %.0f MB\n", pair.ours.maxRssKb / 1024.0,
                pair.theirs.maxRssKb / 1024.0);
    return pair;
}

double FullRedrawMs(const QString& wav)
{
    wavplayer::NCTWavPlayer player;
    player.resize(633, 179);
    if (!player.OpenFile(wav))
        return -1;
    QImage image(player.size(), QImage::Format_RGB32);
    player.view()->render(&image); // the peaks are built on the first draw
    constexpr int Draws = 50;
    const double seconds = benchturns::Time([&] {
        for (int i = 0; i < Draws; ++i)
            player.view()->render(&image);
    });
    return seconds * 1000 / Draws;
}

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

void RunBench(const QString& wav, const QString& mp3)
{
    const std::string sWav = Str(wav);
    const std::string sMp3 = Str(mp3);
    const std::string outWav = Str(g_folder + QStringLiteral("/out.wav"));
    const std::string theirWav = Str(g_folder + QStringLiteral("/theirs.wav"));
    const double pcmMb = (QFileInfo(wav).size() - 44) / 1048576.0; // 44100 Hz, stereo, 16 bits

    for (const auto& [kind, source] : {std::pair{"Wav", sWav}, std::pair{"Mp3", sMp3}})
        Compare(("Editor-Open" + std::string(kind)).c_str(),
                ("Open of the 10-minute " + std::string(kind) + " until its waveform is drawn:").c_str(),
                {"--open-once", source},
                {"ffmpeg", "-threads", "1", "-v", "error", "-i", source, "-f", "wav", "-y", theirWav}, 1.3);

    const std::vector<std::pair<std::string, std::vector<std::string>>> sox{{"Normalize", {"norm", "-0.18"}},
                                                                            {"Amplify", {"vol", "0.75"}},
                                                                            {"Fade", {"fade", "t", "600"}},
                                                                            {"Reverse", {"reverse"}},
                                                                            {"Echo", {"echo", "1", "1", "150", "0.3"}},
                                                                            {"Stretch", {"tempo", "0.8333"}}};
    for (const auto& [effect, args] : sox) {
        std::vector<std::string> theirs{"sox", sWav, theirWav};
        theirs.insert(theirs.end(), args.begin(), args.end());
        Compare(("Editor-" + effect).c_str(), (effect + " of the 10-minute WAV, from a file to a file:").c_str(),
                {"--effect-once", effect, sWav, outWav}, theirs, 1.0);
    }

    const struct {
        const char* name;
        int format;
        const char* file;
        std::vector<std::string> codec;
    } saves[] = {{"Editor-SaveMp3",
                  editor::SaveMP3,
                  "save.mp3",
                  {"-c:a", "libmp3lame", "-compression_level", "5", "-b:a", "192k"}},
                 {"Editor-SaveWma", editor::SaveWMA, "save.wma", {"-c:a", "wmav2", "-b:a", "128k"}},
                 {"Editor-SaveM4a", editor::SaveM4A, "save.m4a", {"-c:a", "aac", "-b:a", "128k"}}};
    for (const auto& save : saves) {
        const std::string ours = Str(g_folder + QStringLiteral("/ours-") + QLatin1String(save.file));
        std::vector<std::string> theirs{"ffmpeg", "-threads", "1", "-y", "-v", "error", "-i", sWav};
        theirs.insert(theirs.end(), save.codec.begin(), save.codec.end());
        theirs.push_back(Str(g_folder + QStringLiteral("/theirs-") + QLatin1String(save.file)));
        Compare(save.name, (std::string("Save of the 10-minute WAV as ") + save.file + ":").c_str(),
                {"--save-once", std::to_string(save.format), sWav, ours}, theirs, 1.15);
    }

    for (const auto& [kind, source] : {std::pair{"wav", sWav}, std::pair{"mp3", sMp3}}) {
        const benchturns::Pair pair = Compare(
            ("editor-edit-" + std::string(kind) + "-vs-sox").c_str(),
            ("Edit of the 10-minute " + std::string(kind) + " (open, normalize, fade, reverse, save as WAV):").c_str(),
            {"--edit-once", source, outWav}, {"sox", source, theirWav, "norm", "-0.18", "fade", "t", "600", "reverse"},
            1.0);
        if (!pair.failed)
            benchtarget::Report(("editor-edit-" + std::string(kind) + "-peak-per-pcm").c_str(),
                                pair.ours.maxRssKb / 1024.0 / pcmMb, benchtarget::Goal::AtMost, 2.5);
    }

    const QString forty = MakeFortyMinuteWav();
    const benchturns::ProcessRun run =
        forty.isEmpty()
            ? benchturns::ProcessRun{}
            : benchturns::RunProcess(
                  {Str(QCoreApplication::applicationFilePath()), "--edit-once", Str(forty), outWav, RunFolder()}, true);
    if (!run.ok) {
        std::printf("The 40-minute edit did not run\n");
    } else {
        std::printf("Edit of a 40-minute WAV (%.0f MB of PCM): peak memory %.0f MB\n",
                    (QFileInfo(forty).size() - 44) / 1048576.0, run.maxRssKb / 1024.0);
        benchtarget::Report("editor-edit-40min-peak-mb", run.maxRssKb / 1024.0, benchtarget::Goal::AtMost, 1024);
    }
    QFile::remove(forty);
    std::printf("Full redraw: %.2f ms (target under 16 ms)\n", FullRedrawMs(wav));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<QString> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(QString::fromLocal8Bit(argv[i]));
    const QString mode = args.empty() ? QString() : args[0];
    if (mode == QLatin1String("--open-once") && args.size() == 3)
        return OpenOnce(args[1], args[2]);
    if (mode == QLatin1String("--effect-once") && args.size() == 5)
        return EffectOnce(args[1].toStdString(), args[2], args[3], args[4]);
    if (mode == QLatin1String("--save-once") && args.size() == 5)
        return SaveOnce(args[1].toInt(), args[2], args[3], args[4]);
    if (mode == QLatin1String("--edit-once") && args.size() == 4)
        return EditOnce(args[1], args[2], args[3]);

    QTemporaryDir dir;
    g_folder = dir.path();
    QString wav;
    QString mp3;
    if (!benchtools::MakeTenMinuteSounds(dir, wav, mp3))
        return 1;
    if (!benchturns::OwnPeaks())
        std::printf("No /usr/bin/time: each peak memory below is at most the bench's own\n");
    RunBench(wav, mp3);
    return 0;
}
