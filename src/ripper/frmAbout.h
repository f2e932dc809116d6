#pragma once
// The control's about window: its one line of text, the web address the host handed over, OK.

#include <QDialog>

namespace quillon {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};

} // namespace quillon
