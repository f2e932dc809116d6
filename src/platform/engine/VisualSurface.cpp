/*
 * Draws a spectrum, an oscilloscope or level meters over a host widget, from samples and peaks
 * that another part writes to a shared tap. A timer drives it: each tick compares the tap's write
 * counter with the last one seen, analyse() turns the newest samples into levels, and a repaint is
 * requested only if the picture changed. Painting uses just the stored results, so it can happen
 * at any time without touching the tap. The timer stops when nothing is left to show and needs
 * wake() to run again.
 */
#include "engine/VisualSurface.h"

#include "engine/Mixer.h"

#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int FftSize = 1024;
constexpr int FrameMs = 40;
constexpr float FloorDb = -60;
constexpr float PeakFall = 0.02f; // of the height per frame
constexpr float VuFall = 0.85f;   // kept per frame
constexpr float VuFloor = 1e-3f;  // a falling bar below this is drawn as none, and the picture settles

float ToLevel(float amplitude)
{
    const float db = 20 * std::log10(std::max(amplitude, 1e-6f));
    return std::clamp((db - FloorDb) / -FloorDb, 0.0f, 1.0f);
}
} // namespace

VisualSurface::VisualSurface(QWidget* host, const VisualTap& tap, VisualKind kind)
    : QWidget(host), m_tap(tap), m_kind(kind), m_samples(FftSize), m_windowed(FftSize), m_hann(FftSize), m_bins(FftSize / 2 + 1)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(host->rect());
    // A child widget does not follow its parent's size by itself; eventFilter() does that from the
    // host's resize events.
    host->installEventFilter(this);
    m_fft = kiss_fftr_alloc(FftSize, 0, nullptr, nullptr);
    for (int i = 0; i < FftSize; ++i)
        m_hann[static_cast<size_t>(i)] = 0.5f * (1 - std::cos(2 * float(M_PI) * i / (FftSize - 1)));
    // Sets the paint attribute for the initial mode. The widget is not visible yet, so the timer
    // waits for showEvent().
    setMode(m_mode);
}

VisualSurface::~VisualSurface()
{
    kiss_fftr_free(m_fft);
}

void VisualSurface::setMode(int mode)
{
    m_mode = mode;
    // A surface that draws fills itself: the host under it need not be drawn again with each frame.
    setAttribute(Qt::WA_OpaquePaintEvent, m_mode != 0 || m_kind == VisualKind::Vu);
    update();
    wake();
}

// A spectrum switched off, or a hidden surface, draws nothing.
bool VisualSurface::draws() const
{
    return isVisible() && (m_mode != 0 || m_kind == VisualKind::Vu);
}

void VisualSurface::wake()
{
    if (m_timer == 0 && draws())
        m_timer = startTimer(FrameMs);
}

void VisualSurface::sleep()
{
    if (m_timer != 0)
        killTimer(m_timer);
    m_timer = 0;
}

void VisualSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    wake();
}

bool VisualSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void VisualSurface::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return;
    // A surface hidden or switched off since the last tick stops its clock here; showEvent() or
    // setMode() starts it again.
    if (!draws()) {
        sleep();
        return;
    }
    // The surface (and the host under it) is drawn again only when what it shows changed, so that
    // silence costs no drawing; once it has settled and no sound comes, the clock stops too.
    const unsigned written = m_tap.written.load(std::memory_order_acquire);
    if (written == m_lastWritten && m_settled) {
        sleep();
        return;
    }
    // The values from before analyse() tell whether this tick changed anything. Falling peaks and
    // meters keep the surface unsettled until they come to rest, even when no new sound arrives.
    const auto levels = m_levels;
    const auto peaks = m_peaks;
    const float vuLeft = m_vuLeft, vuRight = m_vuRight;
    analyse();
    // The waveform can change while the levels stay equal, so for the scope new samples alone
    // count as movement.
    const bool scopeMoved = m_kind != VisualKind::Vu && m_mode == 1 && written != m_lastWritten;
    m_lastWritten = written;
    m_settled = !scopeMoved && levels == m_levels && peaks == m_peaks && vuLeft == m_vuLeft && vuRight == m_vuRight;
    if (!m_settled)
        update();
}

void VisualSurface::analyse()
{
    const unsigned end = m_tap.written.load(std::memory_order_acquire);
    for (int i = 0; i < FftSize; ++i) {
        // The subtraction wraps around while fewer than FftSize samples have been written. The
        // index stays continuous across the wrap only if VisualTap::Size is a power of two.
        const unsigned at = end - FftSize + static_cast<unsigned>(i);
        m_samples[static_cast<size_t>(i)] = m_tap.mono[at % VisualTap::Size].load(std::memory_order_relaxed);
    }
    // Meters rise at once and fall by 15 % per tick: from full height a bar drops below VuFloor
    // after 43 ticks, about 1.7 s, and is then set to 0 so that the comparison in timerEvent() can
    // settle.
    m_vuLeft = std::max(m_vuLeft * VuFall, ToLevel(m_tap.peakLeft.load(std::memory_order_relaxed)));
    m_vuRight = std::max(m_vuRight * VuFall, ToLevel(m_tap.peakRight.load(std::memory_order_relaxed)));
    if (m_vuLeft < VuFloor)
        m_vuLeft = 0;
    if (m_vuRight < VuFloor)
        m_vuRight = 0;
    if (m_kind == VisualKind::Vu)
        return;
    for (size_t i = 0; i < m_windowed.size(); ++i)
        m_windowed[i] = m_samples[i] * m_hann[i];
    kiss_fftr(m_fft, m_windowed.data(), m_bins.data());
    // Bars on a logarithmic frequency scale from about 40 Hz to 16 kHz.
    const double binHz = double(Rate) / FftSize;
    for (int b = 0; b < Bars; ++b) {
        const double lo = 40 * std::pow(400.0, double(b) / Bars), hi = 40 * std::pow(400.0, double(b + 1) / Bars);
        // Bin 0, the constant part of the signal, is left out, and a bar covers at least one bin.
        // Where bars are narrower than a bin, neighbours can show the same one.
        const int first = std::max(1, int(lo / binHz)), last = std::max(first, int(hi / binHz));
        float magnitude = 0;
        // Through the Hann window a full-scale sine centred on a bin has a magnitude of about
        // FftSize / 4 = 256, which this factor brings back to 1.
        for (int k = first; k <= last && k < int(m_bins.size()); ++k)
            magnitude = std::max(magnitude, std::hypot(m_bins[size_t(k)].r, m_bins[size_t(k)].i) * 4.0f / FftSize);
        m_levels[size_t(b)] = ToLevel(magnitude);
        // In silence a peak at full height takes 50 ticks, 2 s, to reach the bottom.
        m_peaks[size_t(b)] = std::max(m_peaks[size_t(b)] - PeakFall, m_levels[size_t(b)]);
    }
}

void VisualSurface::paintEvent(QPaintEvent*)
{
    if (m_mode == 0 && m_kind != VisualKind::Vu)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_kind == VisualKind::Vu)
        paintVu(painter);
    else if (m_mode == 1)
        paintScope(painter);
    else
        paintSpectrum(painter);
}

void VisualSurface::paintSpectrum(QPainter& painter)
{
    const double w = double(width()) / Bars;
    const int h = height();
    for (int b = 0; b < Bars; ++b) {
        const int x = int(b * w), bw = std::max(1, int(w) - 1);
        const int bar = int(m_levels[size_t(b)] * h);
        // The hue runs from green (120) at level 0 through yellow (60) at one half to red (0) at
        // full level.
        QColor colour = QColor::fromHsv(120 - int(120 * m_levels[size_t(b)]), 220, 230);
        if (m_mode == 4) // mirrored around the middle
            painter.fillRect(x, (h - bar) / 2, bw, bar, colour);
        else
            painter.fillRect(x, h - bar, bw, bar, colour);
        if (m_mode == 3)
            painter.fillRect(x, h - int(m_peaks[size_t(b)] * h) - 1, bw, 2, Qt::white);
    }
}

void VisualSurface::paintScope(QPainter& painter)
{
    painter.setPen(QColor(80, 220, 120));
    const int n = 512, h = height();
    QPointF last;
    for (int i = 0; i < n; ++i) {
        // Only the newer half of the samples is shown. Clamping keeps louder ones inside the
        // widget, with +1 at the top edge.
        const float s = std::clamp(m_samples[size_t(FftSize - n + i)], -1.0f, 1.0f);
        const QPointF point(double(i) * width() / n, h / 2.0 - s * h / 2.0);
        if (i > 0)
            painter.drawLine(last, point);
        last = point;
    }
}

void VisualSurface::paintVu(QPainter& painter)
{
    const float levels[2] = {m_vuLeft, m_vuRight};
    for (int ch = 0; ch < 2; ++ch) {
        // On the scale of ToLevel(), 0.9 is -6 dB, an amplitude of about one half.
        const QColor colour = levels[ch] > 0.9f ? QColor(230, 60, 40) : QColor(60, 210, 90);
        if (m_mode == 1) { // vertical bars
            const int bw = width() / 2 - 1, bar = int(levels[ch] * height());
            painter.fillRect(ch * (width() / 2), height() - bar, bw, bar, colour);
        } else {
            const int bh = height() / 2 - 1, bar = int(levels[ch] * width());
            painter.fillRect(0, ch * (height() / 2), bar, bh, colour);
        }
    }
}

} // namespace engine
