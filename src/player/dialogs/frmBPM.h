#pragma once
// The tap-tempo window "Beats Per Minute": eight taps of any key give the tempo of the music; Update
// hands it back in TappedBPM, Quit hands back -1. GUI thread.

#include "player/skin/PlayerDialog.h"

#include <array>
#include <functional>

class QKeyEvent;
class QLabel;

namespace player {

class SkinImage;

class frmBPM : public PlayerDialog {
    Q_OBJECT
public:
    // Seconds from any fixed start; it must never go back (a monotonic clock).
    using Clock = std::function<double()>;

    explicit frmBPM(QWidget* parent = nullptr);

    void setClock(Clock clock) { m_clock = std::move(clock); }

    // One tap: the key-down handler, whatever the key.
    void Tap();
    void cmdReset_Click();
    void cmdQuit_Click();
    void bntQuit_Click();

    // ---- Form variables ----
    float TapCount = 8;
    int TapIndex = 0;
    bool TapsStarted = false;
    bool TapsComplete = false;
    double FirstTapTime = 0;
    double LastTapTime = 0;
    float MeasuredBPM = 0;

    QLabel* lblBPM = nullptr;
    std::array<QLabel*, 8> Rec{};
    SkinImage* cmdQuit = nullptr;
    SkinImage* cmdReset = nullptr;
    SkinImage* bntQuit = nullptr;

public slots:
    // The close box quits without a result.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTapped(int index, bool tapped);

    Clock m_clock;
};

} // namespace player
