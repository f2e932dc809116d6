#pragma once
// "Save stored splits": the output format, rate, channels and bits of the splitter's saves. It opens on
// the stored choice (the design's MP3, 44100, Stereo, 16 bits where none matches); OK stores the choice
// in the export settings, Cancel sets ExportCancelled to -1. GUI thread only.

#include <QDialog>

class QRadioButton;

namespace splitter {

class frmExport : public QDialog {
    Q_OBJECT
public:
    explicit frmExport(QWidget* parent = nullptr);

    void CommandOK_Click();
    void Cancel_Click();

    QRadioButton* OptionMp3 = nullptr;
    QRadioButton* OptionWav = nullptr;
    QRadioButton* OptionWMA = nullptr;
    QRadioButton* Option48000 = nullptr;
    QRadioButton* Option44100 = nullptr;
    QRadioButton* Option22050 = nullptr;
    QRadioButton* Option11025 = nullptr;
    QRadioButton* OptionStereo = nullptr;
    QRadioButton* OptionMono = nullptr;
    QRadioButton* Option16bits = nullptr;
    QRadioButton* Option8bits = nullptr;

protected:
    void reject() override; // Esc is Cancel
};

} // namespace splitter
