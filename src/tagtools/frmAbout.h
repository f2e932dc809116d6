#pragma once
// The about box: a fixed picture window with the program's version (lblVer, the caption the player's
// update check reads as OwnVersionCaption) and the maker's notice; Image1 closes it, nothing else does.
// Modal; GUI thread.

#include <QDialog>

class QLabel;

namespace tagtools {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblVer = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* Image1 = nullptr; // the close picture

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tagtools
