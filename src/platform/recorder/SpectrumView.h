#pragma once
// The recorder's spectrum: bars (or a line) of the sound around the play position of a wave editor
// control, through KissFFT, redrawn while it plays. Fills its host. GUI thread.

#include <QWidget>

#include <kissfft/kiss_fftr.h>

#include <vector>

namespace wavplayer {
class NCTWavPlayer;
}

namespace recorder {

class SpectrumView : public QWidget {
    Q_OBJECT
public:
    SpectrumView(QWidget* host, const wavplayer::NCTWavPlayer& player);
    ~SpectrumView() override;

    // mode 1 lines, else bars; scale 1 decibels, else linear; peaks 1 marks the falling peaks.
    void setStyle(int mode, int scale, int peaks);
    // Band levels 0..1 from the last analysis, low to high.
    const std::vector<float>& levels() const { return m_levels; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void analyse();

    const wavplayer::NCTWavPlayer& m_player;
    kiss_fftr_cfg m_fft = nullptr;
    std::vector<kiss_fft_cpx> m_bins;
    std::vector<float> m_in;
    std::vector<float> m_window;
    std::vector<float> m_levels;
    std::vector<float> m_peaks;
    int m_mode = 2;
    int m_scale = 1;
    int m_showPeaks = 0;
    int m_timer = 0;
};

} // namespace recorder
