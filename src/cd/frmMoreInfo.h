#pragma once
// "More Info MP3 ID3V2": 25 extra ID3v2 text fields for the MP3 files converted from the CD, with copy,
// paste, the last confirmed set and clear. GUI thread.

#include <QDialog>
#include <QMap>

class QLineEdit;
class QPushButton;

namespace cdwin {

class frmMoreInfo : public QDialog {
    Q_OBJECT
public:
    // trackCount fills box 0 ("Number of tracks").
    frmMoreInfo(int trackCount, QWidget* parent = nullptr);

    void cmdDone_Click();
    void SSCommand1_Click(); // Cancel
    void cmdCopy_Click();
    void cmdPaste_Click();
    void cmdRecover_Click();
    void SSCommand4_Click(); // Clear

    QMap<int, QLineEdit*> txtMoreInfo;
    QPushButton* cmdDone = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPaste = nullptr;
    QPushButton* cmdRecover = nullptr;
    QPushButton* SSCommand4 = nullptr;
};

} // namespace cdwin
