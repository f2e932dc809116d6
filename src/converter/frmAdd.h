#pragma once
// The protected-file notice: some files are encrypted and cannot be converted; a button opens the page of
// the maker's product that can record them. Modal, created by each caller. GUI thread only.

#include <QDialog>

class QLabel;
class QPushButton;

namespace converter {

class frmAdd : public QDialog {
    Q_OBJECT
public:
    explicit frmAdd(QWidget* parent = nullptr);

    void cmdHomePage_Click();
    void cmdQuit_Click();

    QLabel* Label1 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdHomePage = nullptr;
    QPushButton* cmdQuit = nullptr;
};

} // namespace converter
