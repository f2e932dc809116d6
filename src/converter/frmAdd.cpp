/*
 * Builds a frameless, fixed-size notice dialog in code and handles its two buttons. The
 * constructor creates the controls as children of the dialog and wires the clicks.
 * cmdHomePage_Click() leaves the page in player::BrowserPage before it calls the browser hook, and
 * cmdQuit_Click() ends the dialog with an accepted result.
 */
#include "converter/frmAdd.h"

#include "converter/ConverterPictures.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "player/tools/ToolHooks.h"
#include "player/web/WebPages.h"

#include <QLabel>
#include <QPushButton>

namespace converter {

using app::SetTwips;

frmAdd::frmAdd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAdd"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(app::TwipsRect(0, 0, 5730, 4440).size());
    app::CentreWhenShown(this);
    // The #frmAdd selector matches the object name set above, so background and border stay off
    // the child controls; rename both together.
    setStyleSheet(QStringLiteral("#frmAdd { background: rgb(224, 224, 224); border: 2px outset rgb(160, 160, 160); }"));

    const auto label = [this](const char* name, const char* text, double left, double top, double width,
                              double height) {
        auto* control = new QLabel(QLatin1String(text), this);
        control->setObjectName(QLatin1String(name));
        control->setAlignment(Qt::AlignCenter);
        control->setWordWrap(true);
        SetTwips(control, left, top, width, height);
        return control;
    };
    Label1 = label("Label1", "Some files are encrypted and cannot be converted using conventional methods. ", 690, 105,
                   4320, 555);
    Image3 = label("Image3", "", 1695, 660, 2325, 1635);
    // The picture is made to the label's size, so this has to follow the SetTwips() call inside
    // the helper.
    Image3->setPixmap(ProtectedPicture(Image3->size()));
    Label2 =
        label("Label2", "Dunmere can capture these files to MP3 or WAV with CD quality output.", 765, 2400, 4320, 450);

    cmdHomePage = new QPushButton(QStringLiteral("For more information click here"), this);
    cmdHomePage->setObjectName(QStringLiteral("cmdHomePage"));
    SetTwips(cmdHomePage, 1500, 2940, 3015, 660);
    cmdQuit = new QPushButton(QStringLiteral("Close"), this);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    SetTwips(cmdQuit, 2580, 3870, 855, 435);
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them.
    for (QPushButton* button : {cmdHomePage, cmdQuit})
        button->setAutoDefault(false);
    connect(cmdHomePage, &QPushButton::clicked, this, &frmAdd::cmdHomePage_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmAdd::cmdQuit_Click);
}

void frmAdd::cmdHomePage_Click()
{
    player::BrowserPage = player::CaptureProductPage;
    // The hook may be unset; the click then only stores the page.
    if (player::ShowBrowserModal)
        player::ShowBrowserModal(this);
}

void frmAdd::cmdQuit_Click()
{
    accept();
}

} // namespace converter
