/*
 * Draws a sound as one lane per channel with selection, time scale and cursors, and turns mouse
 * positions into frame numbers. Changes to the sound only mark the peak cache stale from a frame
 * on; the next paint rebuilds it from there and then draws. Wide zooms read the cached (min, max)
 * pairs, close ones the samples themselves. Mouse events are only reported through signals: the
 * view's own cursor and selection change when the setters are called.
 */
#include "wavplayer/WaveformView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wavplayer {

namespace {

// The lowest byte is red, the reverse of the usual 0xRRGGBB: 0xFF0000 gives blue.
QColor FromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

constexpr int ScaleHeight = 14;

// Widens the (min, max) of each channel in `out` by `frames` frames.
void Widen(const int16_t* data, long long frames, int channels, int16_t* out)
{
#if defined(__GNUC__)
    if (channels == 2) {
        // Both channels at once, in vectors whose lanes alternate between them: the peaks of a long sound
        // then cost a small part of its decode.
        constexpr int Lanes = 16;
        using Vector = int16_t __attribute__((vector_size(Lanes * sizeof(int16_t))));
        // Even lanes start from the first channel's pair and odd lanes from the second's, so
        // earlier results in `out` count and a stretch too short for one vector writes them back
        // unchanged.
        Vector lo;
        Vector hi;
        for (int k = 0; k < Lanes; ++k) {
            lo[k] = out[(k & 1) * 2];
            hi[k] = out[(k & 1) * 2 + 1];
        }
        const long long samples = frames * 2;
        long long i = 0;
        for (; i + Lanes <= samples; i += Lanes) {
            Vector v;
            // Copied because the samples need not lie at an address aligned for a vector.
            std::memcpy(&v, data + i, sizeof v);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        // Folds the eight lanes of each channel into its one pair.
        for (int k = 0; k < Lanes; ++k) {
            out[(k & 1) * 2] = std::min(out[(k & 1) * 2], lo[k]);
            out[(k & 1) * 2 + 1] = std::max(out[(k & 1) * 2 + 1], hi[k]);
        }
        // The plain loop below takes the rest. Of 21 frames, 42 samples, the vectors cover 32, so
        // it gets the last 5 frames.
        data += i;
        frames -= i / 2;
    }
#endif
    for (int c = 0; c < channels; ++c) {
        int16_t lo = out[c * 2];
        int16_t hi = out[c * 2 + 1];
        for (long long i = 0; i < frames; ++i) {
            const int16_t s = data[i * channels + c];
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        out[c * 2] = lo;
        out[c * 2 + 1] = hi;
    }
}

} // namespace

WaveformView::WaveformView(QWidget* parent) : QWidget(parent)
{
    // Qt then does not clear the widget before a paint, so paintEvent() has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WaveformView::setSound(const WaveSound* sound)
{
    // Only the pointer is kept and later paints read through it, so the sound must stay alive
    // until another one, or null, is set.
    m_sound = sound;
    soundChanged(0);
    setView(0, sound ? sound->frames() : 0);
}

void WaveformView::soundChanged(long long from)
{
    rebuildPeaks(std::max(0LL, from));
    const long long total = m_sound ? m_sound->frames() : 0;
    // A view that reaches past a shortened sound is cut to what is left: 400 frames from 800 in a
    // sound of 1000 become 200 from 800. An empty view opens up to the rest of the sound.
    if (m_viewStart + m_viewFrames > total || m_viewFrames <= 0)
        setView(std::min(m_viewStart, total), total - std::min(m_viewStart, total));
    update();
}

void WaveformView::rebuildPeaks(long long fromFrame)
{
    // Such a change leaves no stale mark, so no paint rebuilds the peaks on its account;
    // setPeaks() can supply them.
    if (m_deferPeaks)
        return;
    // Built when drawn: a view that never shows (a filter run on a hidden control) or a run of changes
    // between two paints costs one pass, not one per change.
    m_staleFrom = m_staleFrom < 0 ? fromFrame : std::min(m_staleFrom, fromFrame);
}

void WaveformView::refreshPeaks()
{
    if (m_staleFrom < 0)
        return;
    // Without a progress callback BuildPeaks() fails only for a sound that is not open, and then
    // no old peaks may stay.
    if (!m_sound || !BuildPeaks(*m_sound, m_staleFrom, m_peaks))
        m_peaks.clear();
    m_staleFrom = -1;
}

bool WaveformView::BuildPeaks(const WaveSound& sound, long long fromFrame, std::vector<int16_t>& peaks,
                              const std::function<bool(int)>& progress)
{
    if (!sound.isOpen())
        return false;
    const int channels = sound.channels();
    const long long frames = sound.frames();
    // Rounded up, so a shorter stretch at the end gets a block of its own.
    const long long blocks = (frames + PeakBlock - 1) / PeakBlock;
    // Rounded down, so the block in which the change begins is built again whole. Were a block 100
    // frames, a change from frame 250 would start at block 2, frame 200.
    const long long firstBlock = std::min(std::max(0LL, fromFrame) / PeakBlock, blocks);
    // Entries before `firstBlock` are kept as they are, so `peaks` must already hold them for the
    // same channel count unless the build starts at 0.
    peaks.resize(static_cast<size_t>(blocks * channels * 2));
    constexpr long long ReportEvery = 4096; // blocks between two progress reports
    WaveSound::Run run;
    for (long long b = firstBlock; b < blocks; ++b) {
        // A false answer stops the build with the cache already resized but its later blocks not
        // yet computed, so the caller must not use it as complete.
        if (progress && (b - firstBlock) % ReportEvery == 0 &&
            !progress(static_cast<int>((b - firstBlock) * 100 / std::max(1LL, blocks - firstBlock))))
            return false;
        int16_t* out = peaks.data() + b * channels * 2;
        // Starting from zero keeps min at or below 0 and max at or above it, so a drawn column
        // always touches the centre line.
        std::fill(out, out + channels * 2, int16_t(0));
        const long long end = std::min(frames, (b + 1) * PeakBlock);
        // A peak block may cross several pieces of the sound, so it is widened run by run; the
        // current run is kept for the following blocks.
        for (long long f = b * PeakBlock; f < end;) {
            if (f < run.start || f >= run.start + run.frames)
                run = sound.runAt(f);
            const long long n = std::min(end, run.start + run.frames) - f;
            Widen(run.data + (f - run.start) * channels, n, channels, out);
            f += n;
        }
    }
    if (progress)
        progress(100);
    return true;
}

void WaveformView::AppendPeaks(const int16_t* samples, long long frames, int channels, std::vector<int16_t>& peaks)
{
    if (channels <= 0 || frames <= 0)
        return;
    // Every call begins a new peak block. To match the layout of BuildPeaks(), each call but the
    // last must therefore bring a multiple of PeakBlock frames.
    const long long blocks = (frames + PeakBlock - 1) / PeakBlock;
    const size_t at = peaks.size();
    peaks.resize(at + static_cast<size_t>(blocks * channels * 2), 0);
    for (long long b = 0; b < blocks; ++b)
        Widen(samples + b * PeakBlock * channels, std::min<long long>(PeakBlock, frames - b * PeakBlock), channels,
              peaks.data() + at + b * channels * 2);
}

void WaveformView::setPeaks(std::vector<int16_t> peaks)
{
    m_peaks = std::move(peaks);
    // Clears the stale mark, or the next paint would build over the peaks given here.
    m_staleFrom = -1;
    update();
}

void WaveformView::setView(long long start, long long frames)
{
    const long long total = m_sound ? m_sound->frames() : 0;
    m_viewStart = std::clamp(start, 0LL, total);
    // Shows at least 16 frames, or all that remain if fewer. In 1000 frames, 3 from 100 become 16,
    // while 2 from 995 become 5.
    m_viewFrames = std::clamp(frames, std::min(total - m_viewStart, 16LL), total - m_viewStart);
    update();
}

void WaveformView::setSelection(long long start, long long end, bool active)
{
    m_selStart = std::min(start, end);
    m_selEnd = std::max(start, end);
    m_selActive = active;
    update();
}

void WaveformView::setCursor(long long frame)
{
    m_cursor = frame;
    update();
}

void WaveformView::setPlayPosition(long long frame)
{
    m_play = frame;
    update();
}

long long WaveformView::frameAt(int x) const
{
    if (width() <= 0)
        return m_viewStart;
    // Positions outside the widget stick to the ends of the view, and x = width gives the frame
    // just past it. With 500 frames from 1000 on 250 pixels, x = 10 is frame 1020.
    return m_viewStart + std::clamp<long long>(x, 0, width()) * m_viewFrames / width();
}

int WaveformView::xOf(long long frame) const
{
    if (m_viewFrames <= 0)
        return 0;
    // Not limited to the widget: a frame before the view gives a negative x, so callers that need
    // a visible position clamp it.
    return static_cast<int>((frame - m_viewStart) * width() / m_viewFrames);
}

void WaveformView::paintEvent(QPaintEvent*)
{
    refreshPeaks();
    QPainter p(this);
    p.fillRect(rect(), FromBgr(colors[ColorBackground]));
    const int w = width();
    const int channels = m_sound && m_sound->isOpen() ? m_sound->channels() : 0;
    const int top = ScaleHeight;
    const int laneHeight = channels > 0 ? (height() - top) / channels : height() - top;

    // selection
    int selA = -1;
    int selB = -1;
    if (m_selActive && m_selEnd > m_selStart && m_viewFrames > 0) {
        selA = std::clamp(xOf(m_selStart), 0, w);
        // At least one pixel wide, so a selection of a few frames does not vanish in a wide zoom.
        selB = std::max(selA + 1, std::clamp(xOf(m_selEnd), 0, w));
        p.fillRect(QRect(selA, top, selB - selA, height() - top), FromBgr(colors[ColorSelectedBackground]));
    }
    const auto inSelection = [selA, selB](int x) { return x >= selA && x < selB; };
    // grid: half-scale lines in each lane, then the centre line (in its selected colour over the selection)
    for (int c = 0; c < std::max(1, channels); ++c) {
        const int mid = top + c * laneHeight + laneHeight / 2;
        p.setPen(FromBgr(colors[ColorGrid]));
        // Full scale is half a lane from the centre, so a quarter of the lane marks half scale.
        p.drawLine(0, mid - laneHeight / 4, w, mid - laneHeight / 4);
        p.drawLine(0, mid + laneHeight / 4, w, mid + laneHeight / 4);
        p.setPen(FromBgr(colors[ColorCentreLine]));
        p.drawLine(0, mid, w, mid);
        if (selA >= 0) {
            p.setPen(FromBgr(colors[ColorSelectedCentreLine]));
            p.drawLine(selA, mid, selB - 1, mid);
        }
    }
    // waveform from the peak cache (or the samples where a column holds less than one block)
    if (channels > 0 && m_viewFrames > 0 && w > 0) {
        const QColor wave = FromBgr(colors[ColorWave]);
        const QColor selectedWave = FromBgr(colors[ColorSelectedWave]);
        WaveSound::Run run;
        const auto sample = [&](long long f, int c) {
            if (f < run.start || f >= run.start + run.frames)
                run = m_sound->runAt(f);
            return static_cast<int>(run.data[(f - run.start) * channels + c]);
        };
        const long long blocks = static_cast<long long>(m_peaks.size()) / (channels * 2);
        for (int x = 0; x < w; ++x) {
            p.setPen(inSelection(x) ? selectedWave : wave);
            const long long f0 = frameAt(x);
            // When zoomed in, several columns may fall on one frame; the extra frame gives each of
            // them a sample to draw.
            const long long f1 = std::max(f0 + 1, frameAt(x + 1));
            for (int c = 0; c < channels; ++c) {
                int lo = 0;
                int hi = 0;
                if (f1 - f0 >= PeakBlock) {
                    // A column ends at the block where its neighbour begins, so blocks are neither
                    // skipped nor drawn twice between them. A range of at least PeakBlock frames
                    // always crosses a block boundary, and `blocks` keeps the index inside a
                    // shorter cache.
                    for (long long b = f0 / PeakBlock; b < std::min(blocks, f1 / PeakBlock); ++b) {
                        lo = std::min<int>(lo, m_peaks[static_cast<size_t>((b * channels + c) * 2)]);
                        hi = std::max<int>(hi, m_peaks[static_cast<size_t>((b * channels + c) * 2 + 1)]);
                    }
                } else {
                    // Limited to the sound's length because runAt() has no data past the end.
                    for (long long f = f0; f < std::min(f1, m_sound->frames()); ++f) {
                        lo = std::min(lo, sample(f, c));
                        hi = std::max(hi, sample(f, c));
                    }
                }
                const int mid = top + c * laneHeight + laneHeight / 2;
                const int half = laneHeight / 2;
                // Positive samples go up, towards smaller y. With `half` at 50, a sample of 16384
                // lies 25 pixels above the centre and -32768 lies 50 below.
                p.drawLine(x, mid - hi * half / 32768, x, mid - lo * half / 32768);
            }
        }
    }
    // time scale
    p.fillRect(QRect(0, 0, w, top), FromBgr(colors[ColorBackground]).darker(150));
    p.setPen(FromBgr(colors[ColorScale]));
    if (channels > 0 && m_viewFrames > 0) {
        const double seconds = static_cast<double>(m_viewFrames) / m_sound->rate();
        double step = 0.001;
        // Steps run 1, 2, 5, 10 and so on: after a 2 comes a factor of 2.5, otherwise 2. They grow
        // until marks are about 80 pixels apart or more: 30 seconds on 800 pixels allow 10 steps,
        // so 2 is too small and 5 is taken.
        while (seconds / step > std::max(1, w / 80))
            step *= (QString::number(step).contains(QLatin1Char('2')) ? 2.5 : 2);
        // The first multiple of the step inside the view, so marks keep their times while
        // scrolling: a view from 7 s with a step of 5 begins at 10.
        const double first = std::ceil(static_cast<double>(m_viewStart) / m_sound->rate() / step) * step;
        for (double t = first; t * m_sound->rate() <= m_viewStart + m_viewFrames; t += step) {
            const int x = xOf(static_cast<long long>(t * m_sound->rate()));
            p.drawLine(x, top - 4, x, top);
            p.drawText(x + 2, top - 3, QString::number(t, 'f', step < 1 ? 2 : 0));
        }
    }
    // cursor and play position
    p.setPen(FromBgr(colors[ColorCursor]));
    if (channels > 0) {
        p.drawLine(xOf(m_cursor), top, xOf(m_cursor), height());
        // A negative play position means that no line is drawn.
        if (m_play >= 0) {
            p.setPen(FromBgr(colors[ColorPlayCursor]));
            p.drawLine(xOf(m_play), top, xOf(m_play), height());
        }
    }
}

void WaveformView::mousePressEvent(QMouseEvent* event)
{
    // Kept as the fixed end of a selection that a following drag may make.
    m_dragFrom = frameAt(static_cast<int>(event->position().x()));
    emit cursorPlaced(m_dragFrom);
}

void WaveformView::mouseMoveEvent(QMouseEvent* event)
{
    // A negative `m_dragFrom` counts as no press to drag from.
    if (!(event->buttons() & Qt::LeftButton) || m_dragFrom < 0)
        return;
    const long long here = frameAt(static_cast<int>(event->position().x()));
    // The ends are sent in order whichever way the mouse goes: pressed at 1020 and dragged back to
    // 900 gives 900, 1020.
    emit selectionDragged(std::min(m_dragFrom, here), std::max(m_dragFrom, here));
}

} // namespace wavplayer
