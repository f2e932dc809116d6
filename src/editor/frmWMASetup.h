#pragma once
// The editor's WMA encoding dialog: mode, input format, constant bit rate and quality. The bit rates and
// qualities a format allows come from the player's recorder. Modal; OK takes the boxes into the
// settings, OK and Cancel hide it; in the quality mode a newly accepted format is stored at once.
// GUI thread.

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

namespace recorder {
class ActiveSoundRecorder;
}

namespace editor {

// What the dialog asks of a recorder about input format k (the recorder's WmaBitrateCount and the rest).
struct WmaFormatQueries {
    std::function<int(int k)> bitrateCount;
    std::function<int(int k, int i)> bitrateAt;
    std::function<int(int k)> qualityCount;
    std::function<int(int k, int i)> qualityAt;
};
WmaFormatQueries WmaQueriesOf(recorder::ActiveSoundRecorder* recorder);

class frmWMASetup : public QDialog {
    Q_OBJECT
public:
    frmWMASetup(const WmaFormatQueries& queries, QWidget* parent = nullptr);

    QComboBox* cboWMAMode = nullptr;
    QComboBox* cboWMAInputFormats = nullptr;
    QComboBox* cboWmaBits = nullptr;
    QComboBox* cboVBRQuality = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    int UpdatingLists = 0; // -1 while the dialog fills its boxes
    int LastFormatIndex = 0;

    void Activate();
    void Update();
    void CheckFreq();
    void GetNewParams();
    void GetQualities();
    void GetBitRates();

    // Stands in for the message box when set (tests).
    std::function<void(const QString& text)> Tell;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formatClicked();
    void fillBitRates(int k);
    void message(const QString& text);

    WmaFormatQueries m_queries;
};

} // namespace editor
