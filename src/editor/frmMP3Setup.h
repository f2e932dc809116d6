#pragma once
// The editor's MP3 encoding dialog: mode, VBR preset and the constant-bit-rate input format and bit
// rate. Modal; OK takes the choices into the settings, OK and Cancel hide it. GUI thread.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace editor {

class frmMP3Setup : public QDialog {
    Q_OBJECT
public:
    explicit frmMP3Setup(QWidget* parent = nullptr);

    QComboBox* cboMP3Mode = nullptr;
    QLabel* lblMode = nullptr;
    QRadioButton* optPresets[4] = {};
    QLabel* lblPreset = nullptr;
    QComboBox* ComboInputFormats = nullptr;
    QComboBox* ComboOutputCBR = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Shows the description of preset 0..3; any other number leaves it.
    void PresetInfo(int preset);
    // Presets on only in the preset mode; the mode's text in lblMode.
    void EnableDisable();
    // What showing the dialog does: the stored settings into the boxes.
    void Activate();
    void OkClicked();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace editor
