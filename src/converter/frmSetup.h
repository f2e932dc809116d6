#pragma once
// The converter's setup window. Deferred settings (stop on error, cover, filters and their amounts, the
// AAC encoder, done sound, date and time) are filled from their variables whenever the window is shown and
// written back by Close; immediate settings (positions, frequency, channels, bit widths, AIFC type, WMA
// profile, WAV format) act on the conversion server at once and keep their own state while the window
// stays loaded. GUI thread only.

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace converter {

// A description box's new text, shown from its start.
void ShowText(QLineEdit* box, const QString& text);

class frmDialog;
class frmMP3;
class frmOgg;

class frmSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmSetup(frmDialog& converter);

    // The deferred controls from their variables (each activation).
    void FillDeferred();
    // Close: the deferred controls into their variables, then hide.
    void cmdQuit_Click();
    // The description boxes from the server's texts.
    void ShowFormatTexts();

    void opFreq_Click(int Index);
    void opChannels_Click(int Index);
    void cbomp2bits_Click();
    void cmbG723Bits_Click();
    void cmbG726Bits_Click();
    void cmbAIFCType_Click();
    void udWMAProfile_Change();
    void sldrStartPos_Scroll();
    void sldrEndPos_Scroll();
    void cmdACM_Click();
    void cmdMP3_Click();
    void cmdOGG_Click();
    void cmdFolder_Click();

    // Deferred controls.
    QCheckBox* chkStopOnError = nullptr;
    QCheckBox* chkAddPhotoMP3WMA = nullptr;
    QComboBox* cboResize = nullptr;
    QMap<int, QCheckBox*> chkFilters;
    QComboBox* lstNormValue = nullptr;
    QComboBox* lstAmpValue = nullptr;
    QComboBox* lstFadeIn = nullptr;
    QComboBox* lstFadeOut = nullptr;
    QComboBox* cboAAC = nullptr;
    QComboBox* cboAACFreq = nullptr;
    QComboBox* cboAACBitRate = nullptr;
    QCheckBox* chkPhoto = nullptr;
    QCheckBox* chkIDForm = nullptr;
    QCheckBox* chkSound = nullptr;
    QCheckBox* chkDate = nullptr;
    QCheckBox* chkTime = nullptr;
    // Immediate controls.
    QSlider* sldrStartPos = nullptr;
    QSlider* sldrEndPos = nullptr;
    QMap<int, QRadioButton*> opFreq;
    QMap<int, QRadioButton*> opChannels;
    QComboBox* cbomp2bits = nullptr;
    QComboBox* cmbG723Bits = nullptr;
    QComboBox* cmbG726Bits = nullptr;
    QComboBox* cmbAIFCType = nullptr;
    QSpinBox* udWMAProfile = nullptr;
    QPushButton* cmdACM = nullptr;
    QPushButton* cmdMP3 = nullptr;
    QPushButton* cmdOGG = nullptr;
    QPushButton* cmdFolder = nullptr;
    QPushButton* cmdQuit = nullptr;
    // Description boxes by format name ("MP3", "OGG", "WMA", "ACM", "MP2", "ADPCM", ...).
    QMap<QString, QLineEdit*> FormatStrings;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void buildLeft();
    void buildRight();
    void buildOtherFormats();
    void pushOthers();

    frmDialog& m_Converter;
    frmMP3* m_Mp3 = nullptr;
    frmOgg* m_Ogg = nullptr;
};

} // namespace converter
