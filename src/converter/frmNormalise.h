#pragma once
// The filter window: shown modally for one ripped track, it filters the track (FilterTargetFile) on the
// converter's hidden wave control as soon as it is shown, showing the chosen steps and ticking each one
// done, and closes itself when the track is saved. GUI thread only.

#include <QDialog>
#include <QMap>

class QLabel;

namespace wavplayer {
class NCTWavPlayer;
}

namespace converter {

class frmNormalise : public QDialog {
    Q_OBJECT
public:
    frmNormalise(wavplayer::NCTWavPlayer& wave, QWidget* owner);

    // The start and end crops on the wave open in the control.
    void CropEnds();

    QLabel* lblFilter = nullptr;
    QMap<int, QLabel*> imgSelected;
    QMap<int, QLabel*> imgDone;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void runChain();

    wavplayer::NCTWavPlayer& m_Wave;
    bool m_Started = false;
};

} // namespace converter
