/*
 * Asks for a length of silence and leaves the answer in public members for the caller. A value of
 * -1 means that there is nothing to insert. The dialog's own result is not enough to go by, since
 * OK accepts the dialog for an unusable text too.
 */
#include "splitter/frmSilence.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace splitter {

frmSilence::frmSilence(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSilence"));
    setWindowTitle(QStringLiteral("Silence length"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter silence length in milliseconds"), this));
    TextSilenceLength = new QLineEdit(QStringLiteral("1000"), this);
    TextSilenceLength->setObjectName(QStringLiteral("TextSilenceLength"));
    // The validator limits typing to an int's range only; the limit of one hour is checked on OK.
    TextSilenceLength->setValidator(new QIntValidator(0, INT_MAX, TextSilenceLength));
    layout->addWidget(TextSilenceLength);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CommandOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmSilence::CommandOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmSilence::CommandCancel_Click);
    m_nSilenceLengthInMs = -1;
}

void frmSilence::CommandOK_Click()
{
    bool ok = false;
    // The wider type lets a number beyond an int be recognised as too long.
    const qlonglong value = TextSilenceLength->text().trimmed().toLongLong(&ok);
    if (ok && value >= 0 && value <= MaxSilenceMs)
        m_nSilenceLengthInMs = static_cast<int>(value);
    else
        TooLong = ok || TextSilenceLength->text().trimmed().size() > 9;
    // 7200000 parses but exceeds 3600000, so TooLong is set. An empty text fails to parse and has
    // no characters, so it stays false.
    accept();
}

void frmSilence::CommandCancel_Click()
{
    m_nSilenceLengthInMs = -1;
    reject();
}

} // namespace splitter
