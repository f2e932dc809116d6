#pragma once
// The filter chain on one ripped CD track: the silent start and end cut away, the level normalised or
// raised, a fade in and a fade out, on the wave control, then the track saved over itself. A track that
// cannot be opened is left as it is. GUI thread only.

#include <QString>

#include <functional>

namespace wavplayer {
class NCTWavPlayer;
}

namespace converter {

// The six steps by position: 0 normalise, 1 amplify, 2 fade in, 3 fade out, 4 crop start, 5 crop end.
enum class FilterStep { Normalise = 0, Amplify, FadeIn, FadeOut, CropStart, CropEnd };
inline constexpr int FilterStepCount = 6;

// True when a step is chosen (a setting is 1): the run then filters each ripped track.
bool AnyFilterChosen();
bool FilterChosen(FilterStep step);

class TrackFilter {
public:
    // A probe is loud above this absolute amplitude.
    static constexpr int LoudLevel = 700;
    static constexpr int CoarseStep = 600;
    static constexpr int FineStep = 200;
    // The levels the chain uses; the stored normalise and amplify levels are not read.
    static constexpr int NormalisePercent = 98;
    static constexpr int AmplifyPercent = 125;

    explicit TrackFilter(wavplayer::NCTWavPlayer& wave) : m_Wave(wave) {}

    // Told the name of each step as it starts ("Analysing ...", "Normalise", ...).
    std::function<void(const QString&)> StepStarted;
    // Told each chosen step once it is done.
    std::function<void(FilterStep)> StepDone;
    // Called before every probe of the silence scans, so that a window keeps painting.
    std::function<void()> Yield;

    // Opens the file, runs every chosen step, saves over the file and closes it. False, and the file
    // untouched, when it cannot be opened or saved.
    bool Run(const QString& path);
    // The start and end crops, each when chosen, on the wave already open.
    void CropEnds();
    // Samples per second as the fades count them: N over the wave's whole seconds, a half to even; 0
    // for a wave shorter than a second.
    long long SamplesPerSecond() const;
    void FadeIn(int seconds);
    void FadeOut(int seconds);

private:
    int probe(long long position);
    void cropStart();
    void cropEnd();
    void step(const char* name);

    wavplayer::NCTWavPlayer& m_Wave;
};

} // namespace converter
