/*
 * Builds the update notice entirely in its constructor: centred message lines, the version beside
 * its caption, and an OK picture whose click accepts the dialog. LatestVersion is read there and
 * not again here, so it must be set before the dialog is created.
 */
#include "player/dialogs/frmUpdate.h"

#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"

#include <QLabel>

namespace player {

frmUpdate::frmUpdate(QWidget* parent)
    : PlayerDialog(parent, QStringLiteral("frmUpdate"), QString(), Frame::NoClose, 5400, 3300)
{
    const struct {
        const char* text;
        LabelRole role;
        double top;
    } lines[] = {
        {"A program update is available", LabelRole::Title, 240},
        {"You can download this update from Help / Updates", LabelRole::Value, 1350},
        {"Once downloaded, quit Korvane, run the update and select Unzip, then restart Korvane", LabelRole::Value,
         1770},
    };
    for (const auto& line : lines) {
        // Left 240 plus width 4920 leaves the same 240 margin on the right of the 5400 wide
        // dialog.
        QLabel* label = MakeLabel(this, QString(), QLatin1String(line.text), line.role, 240, line.top, 4920, 420);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    MakeLabel(this, QString(), QStringLiteral("Version"), LabelRole::Caption, 1200, 780, 1200, 360)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblUpdateVersion =
        MakeLabel(this, QStringLiteral("lblUpdateVersion"), LatestVersion, LabelRole::Display, 2520, 720, 2400, 420);
    // Centred: 1950 on either side of the 1500 wide picture.
    cmdOK = wordButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), 1950, 2520, 1500, 480);
    connect(cmdOK, &SkinImage::Click, this, &QDialog::accept);
}

} // namespace player
