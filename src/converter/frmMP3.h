#pragma once
// The MP3 encoder options dialog: edits the conversion server's MP3 settings object directly, from four
// tabs (General, VBR, Expert, Preset); the tab showing at an apply decides whether the controls or a named
// preset reach the object. Ok also refreshes the converter's stored MP3 settings. GUI thread only.

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace audioconvert {
class Mp3SettingsObject;
}

namespace converter {

class frmDialog;

class frmMP3 : public QDialog {
    Q_OBJECT
public:
    frmMP3(frmDialog& converter, QWidget* owner);

    int Preset = 0;
    audioconvert::Mp3SettingsObject* MP3Lame = nullptr;

    void ShowSettings();
    void ApplySettings();
    void UpdateFormat();
    void cmdOK_Click();
    void cmdDefault_Click();

    // Slider position 0 to 14 to kbit/s; -1 outside.
    static int BitrateStep(int position);

    QTabWidget* TabMP3 = nullptr;
    QComboBox* cmbFrequency = nullptr;
    QComboBox* cmbChMode = nullptr;
    QGroupBox* frmBitrate = nullptr;
    QSlider* sldrBitrate = nullptr;
    QSlider* sldrQuality = nullptr;
    QComboBox* cmbVBRCodingMethod = nullptr;
    QGroupBox* frameMaxVbr = nullptr;
    QGroupBox* frameAdvanced = nullptr;
    QSlider* sldrVbrBitrate = nullptr;
    QLabel* lblVbrBitrate = nullptr;
    QCheckBox* chWriteVBRHeader = nullptr;
    QCheckBox* chStrictlyEnforceMinBitrate = nullptr;
    QSpinBox* udVbrQuality = nullptr;
    QLabel* lblVbrQuality = nullptr;
    QSpinBox* udAbrBitrate = nullptr;
    QLabel* lblTargetBitRate = nullptr;
    QLabel* lblAbrBitrate = nullptr;
    QCheckBox* chErrorProtection = nullptr;
    QCheckBox* chStrictlyISOCompliance = nullptr;
    QCheckBox* chBlockType = nullptr;
    QCheckBox* chShortBlocks = nullptr;
    QCheckBox* chBitReservoir = nullptr;
    QComboBox* cmbATHControl = nullptr;
    QComboBox* cmbEmphasis = nullptr;
    QMap<int, QRadioButton*> opPreset;

private:
    void buildGeneral(QWidget* tab);
    void buildVbr(QWidget* tab);
    void buildExpert(QWidget* tab);
    void buildPreset(QWidget* tab);
    void methodChanged();
    void fetch();

    frmDialog& m_Converter;
    int DefaultRequested = 0;
};

} // namespace converter
