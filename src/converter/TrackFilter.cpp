/*
 * Filters one ripped track in place by driving a wave control through selections. Run opens the
 * file, lets CropEnds cut the quiet ends, applies the chosen level changes and fades, then saves
 * and closes. The silence scans sample single positions through probe, which moves the control's
 * selection start, so the crops put it back to 0 afterwards. The callbacks report progress and may
 * be left unset.
 */
#include "converter/TrackFilter.h"

#include "converter/ConverterSettings.h"

#include "app/RuntimeText.h"
#include "wavplayer/NCTWavPlayer.h"

#include <cmath>
#include <cstdlib>

namespace converter {

namespace {

int Setting(FilterStep step)
{
    switch (step) {
    case FilterStep::Normalise:
        return FilterNormalise;
    case FilterStep::Amplify:
        return FilterAmplify;
    case FilterStep::FadeIn:
        return FilterFadeIn;
    case FilterStep::FadeOut:
        return FilterFadeOut;
    case FilterStep::CropStart:
        return FilterCropStart;
    case FilterStep::CropEnd:
        return FilterCropEnd;
    }
    return 0;
}

} // namespace

// Exactly 1 counts as chosen here; a step value outside the six reads as 0 and so as not chosen.
bool FilterChosen(FilterStep step)
{
    return Setting(step) == 1;
}

bool AnyFilterChosen()
{
    for (int i = 0; i < FilterStepCount; ++i)
        if (FilterChosen(static_cast<FilterStep>(i)))
            return true;
    return false;
}

// An empty std::function throws when called, so each callback is tested before use.
void TrackFilter::step(const char* name)
{
    if (StepStarted)
        StepStarted(QString::fromLatin1(name));
}

// Reads the amplitude at one position by moving the selection start there. The absolute value
// makes a swing to -900 as loud as one to 900.
int TrackFilter::probe(long long position)
{
    if (Yield)
        Yield();
    m_Wave.setSelectionStart(position);
    return std::abs(m_Wave.SampleAt());
}

bool TrackFilter::Run(const QString& path)
{
    step("Analysing ...");
    // A track that cannot be opened is neither filtered nor written over.
    if (!m_Wave.OpenFile(path))
        return false;
    // The crops run before the level changes and fades, so that a fade lies on the audio that is
    // kept; cropping later would cut into it.
    CropEnds();
    if (FilterChosen(FilterStep::Normalise)) {
        step("Normalise");
        m_Wave.Normalize(NormalisePercent);
        if (StepDone)
            StepDone(FilterStep::Normalise);
    }
    if (FilterChosen(FilterStep::Amplify)) {
        step("Amplify");
        m_Wave.Amplify(AmplifyPercent);
        if (StepDone)
            StepDone(FilterStep::Amplify);
    }
    if (FilterChosen(FilterStep::FadeIn)) {
        step("Fade In");
        FadeIn(FilterFadeInSecs);
        if (StepDone)
            StepDone(FilterStep::FadeIn);
    }
    if (FilterChosen(FilterStep::FadeOut)) {
        step("Fade Out");
        FadeOut(FilterFadeOutSecs);
        if (StepDone)
            StepDone(FilterStep::FadeOut);
    }
    step("Updating");
    const bool saved = m_Wave.SaveFile(path);
    m_Wave.Close();
    return saved;
}

void TrackFilter::CropEnds()
{
    if (FilterCropStart != 0)
        cropStart();
    if (FilterCropEnd != 0)
        cropEnd();
    m_Wave.setSelectionStart(0);
}

// Looks for the first loud probe in coarse steps through the first half, then refines backwards in
// fine steps. With loud probes at 6000 and 5800 and a quiet one at 5600, the walk stops at 5600
// and samples 0 to 5400 are cut, which leaves a margin before the sound. A track loud at 0 ends
// with a negative position and keeps its start.
void TrackFilter::cropStart()
{
    step("Remove silence from start");
    long long p = 0;
    bool loud = false;
    for (;;) {
        if (probe(p) > LoudLevel) {
            loud = true;
            break;
        }
        p += CoarseStep;
        if (p > m_Wave.SampleCount() / 2)
            break;
    }
    // A quiet first half is a soft opening, not silence: only a loud probe marks where the silence ends.
    if (loud) {
        while (p >= 0 && probe(p) >= LoudLevel)
            p -= FineStep;
        const long long end = p - FineStep;
        if (end > 0) {
            m_Wave.setSelectionStart(0);
            m_Wave.setSelectionEnd(end);
            m_Wave.setSelectionActive(true);
            m_Wave.Cut();
            m_Wave.setSelectionStart(0);
        }
    }
    if (StepDone)
        StepDone(FilterStep::CropStart);
}

// Scans backwards from the end in coarse steps and cuts from the first loud probe on. With 100000
// samples and the first loud probe at 98200, the range 98200 to 100000 goes. The length is read
// here, after any crop at the start has shortened the wave.
void TrackFilter::cropEnd()
{
    step("Remove silence from end");
    const long long n = m_Wave.SampleCount();
    long long p = n;
    bool loud = false;
    for (;;) {
        if (probe(p) > LoudLevel) {
            loud = true;
            break;
        }
        p -= CoarseStep;
        if (p < n / 2)
            break;
    }
    // With no loud probe in the second half, the scan turns round just below the middle and goes
    // forward in fine steps. If that finds nothing either, p passes n and nothing is cut.
    if (!loud) {
        for (;;) {
            if (probe(p) > LoudLevel)
                break;
            p += FineStep;
            if (p > n)
                break;
        }
    }
    if (p < n) {
        m_Wave.setSelectionStart(p);
        m_Wave.setSelectionEnd(n);
        m_Wave.setSelectionActive(true);
        m_Wave.Cut();
        m_Wave.setSelectionStart(0);
    }
    if (StepDone)
        StepDone(FilterStep::CropEnd);
}

long long TrackFilter::SamplesPerSecond() const
{
    const long long n = m_Wave.SampleCount();
    const long long seconds = static_cast<long long>(std::floor(static_cast<float>(m_Wave.SamplesToSeconds(n))));
    // Guards the division below; the fades then get length 0 and skip the Fade call.
    if (seconds < 1)
        return 0;
    // Dividing by whole seconds gives more than the true rate when the length is not a whole
    // number of seconds: 100000 samples lasting 2.27 seconds count as 50000 per second.
    return static_cast<long long>(app::RoundHalfEven(static_cast<double>(n) / static_cast<double>(seconds)));
}

void TrackFilter::FadeIn(int seconds)
{
    // A fade longer than the wave covers the whole wave; an empty one changes nothing.
    const long long length =
        std::min(SamplesPerSecond() * std::max(seconds, 0), static_cast<long long>(m_Wave.SampleCount()));
    m_Wave.setSelectionActive(false);
    m_Wave.setSelectionStart(0);
    m_Wave.setSelectionEnd(length);
    m_Wave.setSelectionActive(true);
    if (length > 0)
        m_Wave.Fade(0, 100);
    m_Wave.setSelectionActive(false);
}

void TrackFilter::FadeOut(int seconds)
{
    const long long n = m_Wave.SampleCount();
    // The cap at n keeps the selection start, n - length, from going below 0.
    const long long length = std::min(SamplesPerSecond() * std::max(seconds, 0), n);
    m_Wave.setSelectionActive(false);
    m_Wave.setSelectionEnd(n);
    m_Wave.setSelectionStart(n - length);
    m_Wave.setSelectionActive(true);
    if (length > 0)
        m_Wave.Fade(100, 0);
    m_Wave.setSelectionActive(false);
}

} // namespace converter
