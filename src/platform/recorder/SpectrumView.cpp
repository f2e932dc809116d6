/*
 * A timer drives the view: each tick while it is visible, analyse turns the samples at the play
 * cursor into band levels and falling peaks, and paintEvent only draws what those two arrays hold.
 * The view covers its host, follows its size through an event filter and lets the mouse through.
 * The player is kept by reference, so it must outlive the view.
 */
#include "recorder/SpectrumView.h"

#include "wavplayer/NCTWavPlayer.h"

#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace recorder {

namespace {
constexpr int FftSize = 1024;
constexpr int Bands = 24;
constexpr int FrameMs = 50;
constexpr float FloorDb = -60;
// Taken off per tick: a full peak needs 50 ticks of 50 ms, about 2.5 seconds, to fall to nothing.
constexpr float PeakFall = 0.02f;
} // namespace

SpectrumView::SpectrumView(QWidget* host, const wavplayer::NCTWavPlayer& player)
    : QWidget(host), m_player(player), m_bins(FftSize / 2 + 1), m_in(FftSize), m_window(FftSize),
      m_levels(Bands, 0.0f), m_peaks(Bands, 0.0f)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(host->rect());
    host->installEventFilter(this);
    m_fft = kiss_fftr_alloc(FftSize, 0, nullptr, nullptr);
    // A Hann window fades the block to zero at both ends, so that its cut edges do not smear
    // energy over all bins.
    for (int i = 0; i < FftSize; ++i)
        m_window[static_cast<size_t>(i)] = 0.5f * (1 - std::cos(2 * float(M_PI) * i / (FftSize - 1)));
    m_timer = startTimer(FrameMs);
}

SpectrumView::~SpectrumView()
{
    kiss_fftr_free(m_fft);
}

void SpectrumView::setStyle(int mode, int scale, int peaks)
{
    m_mode = mode;
    m_scale = scale;
    m_showPeaks = peaks;
    update();
}

bool SpectrumView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SpectrumView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer || !isVisible())
        return;
    // Asked before analyse, so that the tick on which the last bar reaches zero is still painted;
    // after that a resting view stops redrawing.
    const bool wasQuiet = std::all_of(m_levels.begin(), m_levels.end(), [](float v) { return v <= 0; }) &&
                          std::all_of(m_peaks.begin(), m_peaks.end(), [](float v) { return v <= 0; });
    analyse();
    if (m_player.isPlaying() || !wasQuiet)
        update();
}

void SpectrumView::analyse()
{
    const wavplayer::WaveSound& sound = m_player.sound();
    if (!m_player.isPlaying() || !sound.isOpen()) {
        // at rest the bars fall back to nothing
        for (float& v : m_levels)
            v = std::max(0.0f, v - 0.1f);
        for (float& v : m_peaks)
            v = std::max(0.0f, v - PeakFall);
        return;
    }
    const int channels = sound.channels();
    // Near the end the start is pulled back to keep a full block; a sound shorter than FftSize
    // starts at 0 and is filled up with silence.
    const long long at = std::clamp<long long>(m_player.CursorPosition(), 0, std::max(0LL, sound.frames() - FftSize));
    const long long have = std::min<long long>(FftSize, sound.frames() - at);
    const wavplayer::Samples window = sound.copy(at, have);
    for (int i = 0; i < FftSize; ++i) {
        float v = 0;
        if (i < have) {
            // The interleaved channels are averaged into one value of about -1 to 1.
            for (int c = 0; c < channels; ++c)
                v += window[static_cast<size_t>(i * channels + c)];
            v /= 32768.0f * channels;
        }
        m_in[static_cast<size_t>(i)] = v * m_window[static_cast<size_t>(i)];
    }
    kiss_fftr(m_fft, m_in.data(), m_bins.data());
    // bands spaced evenly on a logarithmic frequency axis, from bin 1 to the top
    const int bins = FftSize / 2;
    for (int b = 0; b < Bands; ++b) {
        // Band b starts at bin 512^(b/24). The lowest bands are narrower than a bin, so each is
        // given at least one: bands 0 to 2 all read bin 1, while band 23 takes 394 to 511.
        const int lo = std::max(1, static_cast<int>(std::pow(bins, float(b) / Bands)));
        const int hi = std::max(lo + 1, static_cast<int>(std::pow(bins, float(b + 1) / Bands)));
        float peak = 0;
        for (int k = lo; k < std::min(hi, bins + 1); ++k)
            peak = std::max(peak, std::hypot(m_bins[static_cast<size_t>(k)].r, m_bins[static_cast<size_t>(k)].i));
        // The window halves the average and a sine splits between two mirrored bins, so a
        // full-scale sine peaks near FftSize / 4 and gives about 1.
        const float amplitude = peak / (FftSize / 4.0f);
        float level = amplitude;
        // Decibels from FloorDb to 0 become 0 to 1: amplitude 0.1 is -20 dB, so 40 / 60 = 0.67.
        // The 1e-6 keeps the logarithm finite in silence.
        if (m_scale == 1)
            level = std::clamp((20 * std::log10(std::max(amplitude, 1e-6f)) - FloorDb) / -FloorDb, 0.0f, 1.0f);
        level = std::clamp(level, 0.0f, 1.0f);
        m_levels[static_cast<size_t>(b)] = level;
        m_peaks[static_cast<size_t>(b)] = std::max(level, m_peaks[static_cast<size_t>(b)] - PeakFall);
    }
}

void SpectrumView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(66, 87, 102));
    const int w = width();
    const int h = height();
    const float step = float(w) / Bands;
    QPolygonF line;
    for (int b = 0; b < Bands; ++b) {
        const int x = static_cast<int>(b * step);
        // Pixels count from the top, so level 1 gives y = 0 and level 0 the bottom edge.
        const int top = h - static_cast<int>(m_levels[static_cast<size_t>(b)] * h);
        if (m_mode == 1)
            line << QPointF(x + step / 2, top);
        else
            p.fillRect(QRect(x + 1, top, std::max(1, static_cast<int>(step) - 2), h - top), QColor(120, 220, 140));
        if (m_showPeaks) {
            const int peak = h - static_cast<int>(m_peaks[static_cast<size_t>(b)] * h);
            p.fillRect(QRect(x + 1, peak, std::max(1, static_cast<int>(step) - 2), 1), QColor(240, 240, 240));
        }
    }
    if (m_mode == 1) {
        p.setPen(QColor(120, 220, 140));
        p.drawPolyline(line);
    }
}

} // namespace recorder
