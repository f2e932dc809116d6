#pragma once
// Draws a WaveSound: one lane per channel, min/max peaks per pixel column from a peak cache, the
// selection, the cursor and the play position, a time scale along the top, a level scale and grid lines.
// A click puts the cursor, a drag selects. GUI thread.

#include "wavplayer/WaveSound.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

namespace wavplayer {

// Colours as the control's properties give them: BGR numbers (&HBBGGRR).
// The view's twelve colours in the control's order, each red + 256 green + 65536 blue. The analog pair
// is kept for the analog view, which this control does not draw.
enum WaveformColor {
    ColorWave, ColorAnalogWave, ColorBackground, ColorCentreLine, ColorSelectedWave, ColorSelectedAnalogWave,
    ColorSelectedBackground, ColorSelectedCentreLine, ColorGrid, ColorCursor, ColorPlayCursor, ColorScale,
    WaveformColorCount
};
using WaveformColors = std::array<unsigned, WaveformColorCount>;
constexpr WaveformColors DefaultWaveformColors{0x00FF00, 0x00FF00, 0x000000, 0x808080, 0x00FFFF, 0x00FFFF,
                                               0x804000, 0x808080, 0x404040, 0xFFFFFF, 0x00FFFF, 0xC0C0C0};

class WaveformView : public QWidget {
    Q_OBJECT
public:
    static constexpr int PeakBlock = 256; // frames per cache entry

    explicit WaveformView(QWidget* parent = nullptr);

    void setSound(const WaveSound* sound); // not owned
    // The peak cache of a sound (min, max per block and channel) from frame `fromFrame` on, kept in `peaks`.
    // `progress` gets 0..100 and stops the work when it returns false. Any thread, on a sound nobody changes.
    static bool BuildPeaks(const WaveSound& sound, long long fromFrame, std::vector<int16_t>& peaks,
                           const std::function<bool(int percent)>& progress = {});
    // The same for frames in one piece that start on a cache entry's first frame (only the last entry may
    // be short), added at the end of `peaks`: a reader builds the cache as the frames arrive.
    static void AppendPeaks(const int16_t* samples, long long frames, int channels, std::vector<int16_t>& peaks);
    // While deferred, changes of the sound leave the peak cache to the owner, who hands it over with setPeaks
    // (built on a worker); the drawing reads only what the cache holds.
    void setPeaksDeferred(bool deferred) { m_deferPeaks = deferred; }
    void setPeaks(std::vector<int16_t> peaks);
    // The sound changed from frame `from` on (everything after it may have moved); -1 = all of it.
    void soundChanged(long long from = 0);

    // The frames shown, [viewStart, viewStart + viewFrames).
    long long viewStart() const { return m_viewStart; }
    long long viewFrames() const { return m_viewFrames; }
    void setView(long long start, long long frames);

    void setSelection(long long start, long long end, bool active);
    void setCursor(long long frame);
    void setPlayPosition(long long frame); // -1 hides it

    WaveformColors colors = DefaultWaveformColors;

signals:
    void cursorPlaced(long long frame);
    void selectionDragged(long long start, long long end);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void rebuildPeaks(long long fromFrame);
    void refreshPeaks();
    long long frameAt(int x) const;
    int xOf(long long frame) const;

    const WaveSound* m_sound = nullptr;
    std::vector<int16_t> m_peaks; // per block and channel: min, max
    long long m_staleFrom = -1;   // the cache is out of date from this frame on; -1 = up to date
    long long m_viewStart = 0;
    long long m_viewFrames = 0;
    long long m_selStart = 0;
    long long m_selEnd = 0;
    bool m_selActive = false;
    long long m_cursor = 0;
    long long m_play = -1;
    long long m_dragFrom = -1;
    bool m_deferPeaks = false;
};

} // namespace wavplayer
