#pragma once
// The drawing surface of one engine display: a child widget laid over its host widget that looks at a
// player's latest output about 25 times a second (spectrum through KissFFT, scope line or VU bars) and
// redraws itself when what it shows changed. Once the picture has settled on silence its clock stops
// until wake() (new sound) or a show or a change of look. GUI thread.

#include "engine/Amp3djVisual.h"

#include <QWidget>

#include <kissfft/kiss_fftr.h>

#include <array>
#include <vector>

namespace engine {

struct VisualTap;

class VisualSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int Bars = 32;

    VisualSurface(QWidget* host, const VisualTap& tap, VisualKind kind);
    ~VisualSurface() override;
    void setMode(int mode);
    void wake();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void analyse();
    bool draws() const;
    void sleep();
    void paintSpectrum(class QPainter& painter);
    void paintScope(class QPainter& painter);
    void paintVu(class QPainter& painter);

    const VisualTap& m_tap;
    VisualKind m_kind;
    int m_mode = 0;
    int m_timer = 0;
    kiss_fftr_cfg m_fft = nullptr;
    std::vector<float> m_samples, m_windowed, m_hann;
    std::vector<kiss_fft_cpx> m_bins;
    std::array<float, Bars> m_levels{}; // 0..1
    std::array<float, Bars> m_peaks{};
    float m_vuLeft = 0, m_vuRight = 0;
    unsigned m_lastWritten = 0;
    bool m_settled = false; // the last look changed nothing
};

} // namespace engine
