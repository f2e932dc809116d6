#pragma once
// The editor's AAC / M4A / MP4 encoding dialog: quality, rate, average bit rate and the album photo.
// Modal; OK takes the boxes' texts into the settings, OK and Cancel hide it. GUI thread.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace editor {

class frmAACSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmAACSetup(QWidget* parent = nullptr);

    QLabel* lblQuality = nullptr;
    QComboBox* cboAAC = nullptr;
    QComboBox* cboAACFreq = nullptr;
    QComboBox* cboAACBitRate = nullptr;
    QCheckBox* chkPhoto = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Activate();
    // The settings into the boxes.
    void Update();
    // The boxes into the settings; a text that gives no number keeps its setting.
    void GetNewParameters();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace editor
