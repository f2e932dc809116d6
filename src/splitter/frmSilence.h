#pragma once
// "Silence length": the length of silence to insert, in milliseconds, digits only. OK with a number up
// to an hour sets m_nSilenceLengthInMs; Cancel, an empty text or a longer length leave it -1 (a longer
// one sets TooLong, so that the caller can say why). GUI thread only.

#include <QDialog>

class QLineEdit;

namespace splitter {

class frmSilence : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxSilenceMs = 3600 * 1000;

    explicit frmSilence(QWidget* parent = nullptr);

    int m_nSilenceLengthInMs = -1;
    bool TooLong = false;

    void CommandOK_Click();
    void CommandCancel_Click();

    QLineEdit* TextSilenceLength = nullptr;
};

} // namespace splitter
