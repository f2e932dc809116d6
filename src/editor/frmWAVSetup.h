#pragma once
// The editor's WAV format dialog: the rate, channels and bits of WAV output. Modal; OK takes the
// chosen entry into the settings, OK and Cancel hide it. GUI thread.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace editor {

class frmWAVSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmWAVSetup(QWidget* parent = nullptr);

    QComboBox* ComboInputFormats = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Selects the last entry of the stored format, else the first.
    void Activate();
    // A typed text that is no entry changes nothing.
    void OkClicked();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace editor
