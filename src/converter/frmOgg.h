#pragma once
// The Ogg Vorbis options dialog: a nominal bit rate, optionally a minimum and maximum (VBR), or a quality
// in their place; Apply, Ok and Default pass the choice to the conversion server. Nothing is stored.
// GUI thread only.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSlider;

namespace converter {

class frmDialog;

class frmOgg : public QDialog {
    Q_OBJECT
public:
    frmOgg(frmDialog& converter, QWidget* owner);

    int BitRate = 128;
    int MinBitrate = 128;
    int MaxBitrate = 128;
    bool VbrEnabled = false;
    int Quality = 300;
    bool QualityEnabled = false;

    void ApplyOggFormat();
    void cmdDefault_Click();
    void chQuality_Click();
    void chVbr_Click();
    // The quality slider's tip: the position over 100 with a leading blank and a decimal point.
    static QString QualityTip(int position);

    QCheckBox* chQuality = nullptr;
    QCheckBox* chVbr = nullptr;
    QSlider* sldrBitrate = nullptr;
    QSlider* sldrMinBitrate = nullptr;
    QSlider* sldrMaxBitrate = nullptr;
    QSlider* sldrQuality = nullptr;
    QLabel* lblBitrate = nullptr;
    QLabel* lblMinBitrate = nullptr;
    QLabel* lblMaxBitrate = nullptr;
    QGroupBox* frmVbr = nullptr;
    QGroupBox* frmQuality = nullptr;

private:
    void loadDefaults();
    void moveBitrate(QSlider* slider, int& value, QLabel* label, const char* caption);

    frmDialog& m_Converter;
};

} // namespace converter
