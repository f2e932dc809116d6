#pragma once
// The question whether track titles that carry an artist before a hyphen are split: OK sets SplitChoice
// to 1, 2 or 3 for the ticked option. GUI thread.

#include <QDialog>
#include <QMap>

class QRadioButton;
class QPushButton;

namespace cdwin {

class frmSplit : public QDialog {
    Q_OBJECT
public:
    explicit frmSplit(QWidget* parent = nullptr);
    void cmdOK_Click();

    QMap<int, QRadioButton*> Option; // 1 use as artist, 2 remove, 3 no action
    QPushButton* cmdOK = nullptr;

protected:
    void done(int result) override;
};

} // namespace cdwin
