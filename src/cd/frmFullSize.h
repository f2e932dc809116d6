#pragma once
// The album cover at its own size, with a Close button centred at the top. GUI thread.

#include <QDialog>

class QLabel;
class QPushButton;

namespace cdwin {

class frmFullSize : public QDialog {
    Q_OBJECT
public:
    frmFullSize(const QImage& picture, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace cdwin
