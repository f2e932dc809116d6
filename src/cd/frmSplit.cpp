/*
 * Asks how to treat track titles with extra text and leaves the answer in app::SplitChoice. The
 * constructor places three radio buttons and OK, with the first option ticked in advance so that
 * there is an answer from the start. OK goes through accept to done, which stores the number of
 * the ticked option before the dialog closes; the caller reads it once exec returns.
 */
#include "cd/frmSplit.h"

#include "app/CentredWindow.h"
#include "app/SharedState.h"
#include "app/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace cdwin {

frmSplit::frmSplit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplit"));
    // Naming the hints one by one leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(app::TwipsRect(0, 0, 4800, 2700).size());
    app::CentreWhenShown(this, app::CentreOn::Screen);
    auto* heading = new QLabel(QStringLiteral("Extra Information in Track Titles"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: rgb(0, 0, 128);"));
    app::SetTwips(heading, 240, 120, 4400, 360);
    const char* captions[] = {"Remove first part and use as Artist", "Remove first part", "Take no action"};
    for (int i = 1; i <= 3; ++i) {
        auto* option = new QRadioButton(QLatin1String(captions[i - 1]), this);
        option->setObjectName(QStringLiteral("Option(%1)").arg(i));
        // The rows start at 600, 1020 and 1440 twips.
        app::SetTwips(option, 360, 600 + (i - 1) * 420, 4200, 330);
        Option.insert(i, option);
    }
    Option[1]->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    app::SetTwips(cmdOK, 1800, 2010, 1200, 420);
    connect(cmdOK, &QPushButton::clicked, this, &frmSplit::cmdOK_Click);
}

void frmSplit::cmdOK_Click()
{
    accept();
}

void frmSplit::done(int result)
{
    // The window has only OK; Escape answers with the ticked option as well.
    for (int i = 1; i <= 3; ++i)
        if (Option[i]->isChecked())
            app::SplitChoice = i;
    // Comes last because it ends exec, and the caller then reads SplitChoice.
    QDialog::done(result);
}

} // namespace cdwin
