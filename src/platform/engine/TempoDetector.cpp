#include "engine/TempoDetector.h"

#include "engine/EngineTypes.h"
#include "media/AudioDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr int Chunk = 8192;
// Onset frames of 256 samples (5.8 ms at the engine's rate): fine enough for a
// tempo within 0.1 BPM once many beats are combined.
constexpr int Hop = 256;
constexpr double FrameRate = static_cast<double>(Rate) / Hop;
constexpr double MinBpm = 50;
constexpr double MaxBpm = 200;
constexpr double BpmStep = 0.05;
// Beats combined per candidate: every multiple of the beat period up to this
// lag.
constexpr double CombSeconds = 12;
// Half of the shortest song analysed: two beats at the slowest tempo and a
// little more.
constexpr double MinimumSeconds = 3;
// A song whose best pulse repeats with less than this share of its onset energy
// has no tempo.
constexpr double MinimumStrength = 0.05;
// The slowest pulse looked at: about a bar of four at 120 BPM.
constexpr double SlowestPulse = 25;
// Points between the beats that repeat at least this share as strongly as the
// beats make them beats.
constexpr double Subdivision = 0.85;

// A second-order filter (the usual audio-cookbook forms), run sample by sample.
class Biquad {
public:
    static Biquad LowPass(double hz) { return Make(hz, false); }
    static Biquad HighPass(double hz) { return Make(hz, true); }

    float run(float x)
    {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return static_cast<float>(y);
    }

private:
    static Biquad Make(double hz, bool high)
    {
        const double w = 2 * M_PI * hz / Rate;
        const double alpha = std::sin(w) / (2 * M_SQRT1_2);
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        Biquad f;
        f.m_b0 = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
        f.m_b1 = (high ? -(1 + c) : 1 - c) / a0;
        f.m_b2 = f.m_b0;
        f.m_a1 = -2 * c / a0;
        f.m_a2 = (1 - alpha) / a0;
        return f;
    }

    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// The energy of three bands (bass drum, the middle, hats and cymbals) per onset
// frame, fed with mono samples at the engine's rate.
class BandEnergies {
public:
    static constexpr int Bands = 3;

    void add(const float* samples, qint64 count)
    {
        for (qint64 i = 0; i < count; ++i) {
            const float x = samples[i];
            const float low = m_low.run(x);
            const float mid = m_midLow.run(m_midHigh.run(x));
            const float high = m_high.run(x);
            m_sum[0] += low * low;
            m_sum[1] += mid * mid;
            m_sum[2] += high * high;
            if (++m_filled == Hop) {
                for (int b = 0; b < Bands; ++b) {
                    m_energy[b].push_back(m_sum[b] / Hop);
                    m_sum[b] = 0;
                }
                m_filled = 0;
            }
        }
    }

    const std::vector<double>& band(int b) const { return m_energy[b]; }

private:
    Biquad m_low = Biquad::LowPass(150);
    Biquad m_midHigh = Biquad::HighPass(150);
    Biquad m_midLow = Biquad::LowPass(3000);
    Biquad m_high = Biquad::HighPass(5000);
    std::array<double, Bands> m_sum{};
    int m_filled = 0;
    std::array<std::vector<double>, Bands> m_energy;
};

// How much each onset frame starts something: the rise of each band's loudness
// (in log terms, so that the level of the song does not matter), the bass and
// middle weighted over the hats and cymbals, whose eighths and sixteenths would
// otherwise count as much as the beat. Less its local average, so that a steady
// rise of the sound is no beat.
std::vector<double> OnsetStrength(const BandEnergies& energies)
{
    constexpr std::array<double, BandEnergies::Bands> weights = {1.0, 0.7, 0.2};
    const std::size_t frames = energies.band(0).size();
    std::vector<double> onset(frames, 0.0);
    for (int b = 0; b < BandEnergies::Bands; ++b) {
        const std::vector<double>& e = energies.band(b);
        double mean = 0;
        for (double v : e)
            mean += v;
        mean /= std::max<std::size_t>(1, e.size());
        if (!(mean > 0))
            continue;
        // Loudness 40 dB below the band's average is silence, so noise in the quiet
        // does not flicker.
        const double floor = mean * 1e-4;
        double previous = std::log10(e[0] + floor);
        for (std::size_t n = 1; n < frames; ++n) {
            const double level = std::log10(e[n] + floor);
            onset[n] += weights[static_cast<std::size_t>(b)] * std::max(0.0, level - previous);
            previous = level;
        }
    }
    const std::size_t half = static_cast<std::size_t>(0.15 * FrameRate);
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t n = 0; n < frames; ++n)
        prefix[n + 1] = prefix[n] + onset[n];
    std::vector<double> strength(frames, 0.0);
    for (std::size_t n = 0; n < frames; ++n) {
        const std::size_t from = n > half ? n - half : 0;
        const std::size_t to = std::min(frames, n + half + 1);
        const double local = (prefix[to] - prefix[from]) / static_cast<double>(to - from);
        strength[n] = std::max(0.0, onset[n] - local);
    }
    return strength;
}

// The strength less its mean, so that lags where nothing repeats correlate to
// 0.
std::vector<double> Centred(std::vector<double> x)
{
    double total = 0;
    for (double v : x)
        total += v;
    const double mean = x.empty() ? 0 : total / static_cast<double>(x.size());
    for (double& v : x)
        v -= mean;
    return x;
}

// The autocorrelation of the onset strength per lag, each lag's sum divided by
// the pairs it holds.
std::vector<double> Autocorrelation(const std::vector<double>& x, std::size_t lags)
{
    std::vector<double> a(lags, 0.0);
    const std::size_t n = x.size();
    for (std::size_t lag = 0; lag < lags && lag < n; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i + lag < n; ++i)
            sum += x[i] * x[i + lag];
        a[lag] = sum / static_cast<double>(n - lag);
    }
    // Spread over a few lags: a beat period between two whole frames puts half of
    // each beat's peak on either side.
    std::vector<double> smooth(lags, 0.0);
    constexpr std::array<double, 5> kernel = {1.0 / 9, 2.0 / 9, 3.0 / 9, 2.0 / 9, 1.0 / 9};
    for (std::size_t lag = 0; lag < lags; ++lag)
        for (std::size_t k = 0; k < kernel.size(); ++k) {
            const std::size_t from =
                std::min(lags - 1, static_cast<std::size_t>(std::abs(static_cast<long>(lag + k) - 2)));
            smooth[lag] += kernel[k] * a[from];
        }
    return smooth;
}

class Periodicity {
public:
    explicit Periodicity(std::vector<double> a) : m_a(std::move(a)) {}

    // The mean correlation at the multiples of the beat period, shifted by a
    // fraction of it. Loose: the strongest correlation within a frame and a half
    // of each point, for played notes that are not exactly on the grid.
    double comb(double bpm, double shift = 0, bool loose = false) const
    {
        const double period = 60.0 * FrameRate / bpm;
        const auto beats = static_cast<int>(static_cast<double>(m_a.size() - 4) / period);
        if (beats < 2)
            return 0;
        double sum = 0;
        for (int k = 1; k <= beats; ++k) {
            const double lag = (k - shift) * period;
            sum += loose ? std::max({at(lag - 1.5), at(lag - 0.75), at(lag), at(lag + 0.75), at(lag + 1.5)}) : at(lag);
        }
        return sum / beats;
    }

    // The tempo near bpm (within 3 %) whose beats line up best.
    double refine(double bpm) const
    {
        double best = bpm;
        double score = comb(bpm);
        for (double b = bpm * 0.97; b <= bpm * 1.03; b += BpmStep) {
            const double c = comb(b);
            if (c > score) {
                score = c;
                best = b;
            }
        }
        return best;
    }

    // How strongly the points halfway between the beats repeat, against the beats
    // themselves; and the weaker of the two third points.
    double halves(double bpm) const { return share(comb(bpm, 0.5, true), comb(bpm, 0, true)); }
    double thirds(double bpm) const
    {
        const double beats = comb(bpm, 0, true);
        return std::min(share(comb(bpm, 1.0 / 3, true), beats), share(comb(bpm, 2.0 / 3, true), beats));
    }

    double zeroLag() const { return m_a[0]; }

private:
    static double share(double part, double whole) { return whole > 0 ? part / whole : 0; }

    double at(double lag) const
    {
        const auto i = static_cast<std::size_t>(lag);
        if (i + 1 >= m_a.size())
            return 0;
        const double f = lag - static_cast<double>(i);
        return m_a[i] * (1 - f) + m_a[i + 1] * f;
    }

    std::vector<double> m_a;
};

float TempoOf(const BandEnergies& energies)
{
    const std::vector<double> strength = OnsetStrength(energies);
    // Lags up to half the song, so that every lag is seen often enough.
    const std::size_t lags = std::min(static_cast<std::size_t>(CombSeconds * FrameRate), strength.size() / 2);
    if (lags < static_cast<std::size_t>(MinimumSeconds * FrameRate))
        return 0;
    const Periodicity p(Autocorrelation(Centred(strength), lags));
    if (!(p.zeroLag() > 0))
        return 0;
    // The pulse that repeats best; then down to the slowest pulse it is a
    // multiple of, and up again while the points between the beats repeat nearly
    // as strongly as the beats: a click every beat makes every second or third
    // beat a pulse too, and the beat is the fastest of them.
    double best = 0;
    double bestScore = 0;
    for (double bpm = MinBpm; bpm <= MaxBpm; bpm += BpmStep) {
        const double score = p.comb(bpm);
        if (score > bestScore) {
            bestScore = score;
            best = bpm;
        }
    }
    if (bestScore < MinimumStrength * p.zeroLag())
        return 0;
    double tempo = best;
    while (tempo / 2 >= SlowestPulse)
        tempo = p.refine(tempo / 2);
    for (;;) {
        const double twice = p.refine(tempo * 2);
        const double thrice = p.refine(tempo * 3);
        if (thrice <= MaxBpm && p.thirds(tempo) >= Subdivision)
            tempo = thrice;
        else if (twice <= MaxBpm && p.halves(tempo) >= Subdivision)
            tempo = twice;
        else
            break;
    }
    while (tempo < MinBpm)
        tempo = p.refine(tempo * 2);
    return static_cast<float>(std::round(p.refine(tempo) * 100) / 100);
}

} // namespace

float DetectTempo(const QString& path, const std::function<bool()>& cancelled)
{
    media::AudioDecoder decoder;
    if (!decoder.open(path, Rate, 1).ok())
        return 0;
    BandEnergies energies;
    std::vector<float> buffer(Chunk);
    const qint64 limit = static_cast<qint64>(TempoSpanSeconds * Rate);
    qint64 done = 0;
    while (done < limit && !cancelled()) {
        const qint64 n = decoder.read(buffer.data(), std::min<qint64>(Chunk, limit - done));
        if (n <= 0)
            break;
        energies.add(buffer.data(), n);
        done += n;
    }
    return cancelled() ? 0 : TempoOf(energies);
}

float DetectTempo(const std::vector<float>& stereo, const std::function<bool()>& cancelled)
{
    BandEnergies energies;
    std::vector<float> buffer(Chunk);
    const qint64 frames =
        std::min<qint64>(static_cast<qint64>(stereo.size() / 2), static_cast<qint64>(TempoSpanSeconds * Rate));
    for (qint64 done = 0; done < frames && !cancelled();) {
        const int n = static_cast<int>(std::min<qint64>(Chunk, frames - done));
        for (int i = 0; i < n; ++i)
            buffer[i] = 0.5f * (stereo[(done + i) * 2] + stereo[(done + i) * 2 + 1]);
        energies.add(buffer.data(), n);
        done += n;
    }
    return cancelled() ? 0 : TempoOf(energies);
}

} // namespace engine
