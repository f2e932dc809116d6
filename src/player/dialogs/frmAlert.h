#pragma once
// The near-end alert strip: a borderless strip as wide as the player window that slides down from the top
// of the screen in steps of 150 twips and unloads itself once it has travelled the player's height.
// Not modal; the player goes on meanwhile. GUI thread.

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace player {

class frmAlert : public QWidget {
    Q_OBJECT
public:
    // The strip over `player`. It deletes itself when it unloads.
    explicit frmAlert(QWidget* player);

    // Shows the strip over `player`; while one is moving, only brings that one forward.
    static frmAlert* ShowAlert(QWidget* player);

    void Timer1_Timer();

    double AlertTop = 0; // twips: the strip's next top position
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;

private:
    QPointer<QWidget> m_player;
};

} // namespace player
