// Two decks at tempo +8 % with all 18 equalizer bands on and a crossfade running across the whole
// window, rendered offline into a 16-bit WAV, against sox doing the same work (tempo, 18 bands, mix into a
// WAV) on the same files, in turns. sox's three runs are timed less three of its own starts and exits
// (the least time of "sox --version"), so neither side counts a process start. Target: our time / sox's
// at most 1.0. Then the quality of the same tempo change: THD+N of a 1 kHz tone at -6 dBFS through the
// engine and through sox's tempo effect.
#include "engine/Amp3dj.h"
#include "media/AudioDecoder.h"

#include "media/WavWriter.h"

#include "common/ThdPlusNoise.h"
#include "common/Tools.h"
#include "common/Turns.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double OutputSeconds = 30;
constexpr double Tempo = 1.08;
const int Frequencies[18] = {80,   95,   110,  125,  187,  250,  375,  500,   750,
                             1000, 1500, 2000, 3000, 4000, 6000, 8000, 12000, 14000};
const int Gains[18] = {1, 1, 2, 2, 2, 3, 1, -1, -1, -1, 1, 1, 1, 1, 2, 4, 4, 4}; // every band does work

QString g_dir;
QString g_songs[2];

// A minute of music-like sound per deck: pink noise on one side, a tone on the other.
bool MakeSong(const QString& path, int hz)
{
    return benchtools::Run(QStringLiteral("ffmpeg"),
               {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-filter_complex"),
                QStringLiteral("anoisesrc=d=60:c=pink:a=0.3:r=44100[a];sine=f=%1:d=60:r=44100[b];[a][b]amerge=inputs=2")
                    .arg(hz),
                QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), path});
}

constexpr int kTurns = 5;

// Seconds of loading both decks and rendering the crossfade into a WAV file, or -1.
double Engine()
{
    const int frames = static_cast<int>(OutputSeconds * Amp3dj::SampleRate);
    std::vector<float> out(static_cast<size_t>(Amp3dj::BlockFrames) * 2);
    bool ok = true;
    const double seconds = benchturns::Time([&] {
        Amp3dj engine;
        for (int deck = 0; deck < 2; ++deck) {
            ok = ok && engine.LoadSound(deck, g_songs[deck]) == 0;
            engine.SetTempo(deck, static_cast<float>((Tempo - 1) * 100));
            for (int band = 0; band < 18; ++band)
                engine.SetEqualizerBand(deck, band, Frequencies[band], 4, 1);
            for (int band = 0; band < 18; ++band)
                engine.SetEqualizerBandGain(deck, band, Gains[band]);
        }
        media::WavWriter wav;
        ok = ok && wav.open(g_dir + QStringLiteral("/engine-mix.wav"), Amp3dj::SampleRate, 2, 16).ok();
        engine.Play(0);
        engine.Fader.Enabled = true;
        engine.Fader.FadeInTime = engine.Fader.FadeOutTime = static_cast<int>(OutputSeconds * 1000);
        engine.Fader.Prepare(0, 1, 0);
        engine.Fader.Start();
        for (int done = 0; ok && done < frames; done += Amp3dj::BlockFrames) { // the output's own block size
            engine.RenderOffline(Amp3dj::BlockFrames, out.data());
            ok = wav.write(out.data(), Amp3dj::BlockFrames).ok();
        }
        ok = ok && wav.finish().ok();
    });
    return ok ? seconds : -1;
}

// Seconds of the two sox chains into files and their mix, less three of sox's `start`s, or -1.
double Sox(double start)
{
    std::vector<std::string> effects = {"trim", "0", std::to_string(OutputSeconds * Tempo), "tempo",
                                        std::to_string(Tempo)};
    for (int band = 0; band < 18; ++band) {
        for (const std::string& word : {std::string("equalizer"), std::to_string(Frequencies[band]), std::string("1.41q"),
                                        std::to_string(Gains[band])})
            effects.push_back(word);
    }
    const std::string parts[2] = {(g_dir + QStringLiteral("/a.wav")).toStdString(),
                                  (g_dir + QStringLiteral("/b.wav")).toStdString()};
    bool ok = true;
    const double seconds = benchturns::Time([&] {
        for (int deck = 0; ok && deck < 2; ++deck) {
            std::vector<std::string> chain = {"sox", g_songs[deck].toStdString(), parts[deck]};
            chain.insert(chain.end(), effects.begin(), effects.end());
            ok = benchturns::RunProcess(chain).ok;
        }
        ok = ok && benchturns::RunProcess({"sox", "-m", parts[0], parts[1], (g_dir + QStringLiteral("/mix.wav")).toStdString()}).ok;
    });
    return ok && start >= 0 ? seconds - 3 * start : -1;
}

// A 1 kHz tone at -6 dBFS, 32-bit float, so that no quantization noise hides the stretcher's own.
bool MakeTone(const QString& path)
{
    return benchtools::Run(QStringLiteral("ffmpeg"),
               {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("aevalsrc=0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=44100:d=6"),
                QStringLiteral("-c:a"), QStringLiteral("pcm_f32le"), path});
}

constexpr size_t ThdSpan = 65536; // 1.5 s, from the first second on

double EngineThd(const QString& tone)
{
    Amp3dj engine;
    if (engine.LoadSound(0, tone) != 0)
        return NAN;
    engine.SetTempo(0, static_cast<float>((Tempo - 1) * 100));
    engine.Play(0);
    std::vector<float> out(static_cast<size_t>(4 * Amp3dj::SampleRate) * 2);
    engine.RenderOffline(4 * Amp3dj::SampleRate, out.data());
    return ThdPlusNoiseDb(out, Amp3dj::SampleRate, ThdSpan, Amp3dj::SampleRate);
}

double SoxThd(const QString& tone, const QString& stretched)
{
    std::vector<float> out;
    if (!benchtools::Run(QStringLiteral("sox"),
             {tone, QStringLiteral("-e"), QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"),
              stretched, QStringLiteral("tempo"), QString::number(Tempo)}) ||
        !media::DecodeAll(stretched, Amp3dj::SampleRate, 2, out).ok() ||
        out.size() < (Amp3dj::SampleRate + ThdSpan) * 2)
        return NAN;
    return ThdPlusNoiseDb(out, Amp3dj::SampleRate, ThdSpan, Amp3dj::SampleRate);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    g_songs[0] = dir.filePath(QStringLiteral("deckA.wav"));
    g_songs[1] = dir.filePath(QStringLiteral("deckB.wav"));
    if (!dir.isValid() || !MakeSong(g_songs[0], 440) || !MakeSong(g_songs[1], 660)) {
        std::fprintf(stderr, "Cannot make the test songs with ffmpeg\n");
        return 1;
    }
    const double start = benchturns::StartSeconds({"sox", "--version"});
    std::printf("engine-two-decks: %.0f s of output; ours Amp3dj load, render, 16-bit WAV; theirs sox per deck (trim, "
                "tempo, 18 equalizers) then sox -m, less three starts and exits of sox (%.1f ms each)\n",
                OutputSeconds, start * 1000);
    const benchturns::Pair pair = benchturns::InTurns(kTurns, Engine, [&] { return Sox(start); });
    if (!pair.failed) {
        std::printf("Engine: %.1f x real time, %.2f %% of one core when playing in real time; sox %.1f x real time\n",
                    OutputSeconds / pair.ours.Median(), 100 * pair.ours.Median() / OutputSeconds,
                    OutputSeconds / pair.theirs.Median());
    }
    benchturns::Print("engine-two-decks", pair, benchtarget::Goal::AtMost, 1.0);
    const QString tone = dir.filePath(QStringLiteral("tone1k.wav"));
    if (MakeTone(tone)) {
        const double ours = EngineThd(tone);
        const double theirs = SoxThd(tone, dir.filePath(QStringLiteral("tone1k-sox.wav")));
        std::printf("THD+N at tempo %+.0f %% (1 kHz, -6 dBFS): engine %.1f dB, sox %.1f dB (%s)\n", (Tempo - 1) * 100,
                    ours, theirs,
                    ours <= theirs + 3 ? "within 3 dB of sox or better" : "MORE than 3 dB worse than sox");
    }
    return 0;
}
