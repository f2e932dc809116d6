// The update check: once per start, 10 s after the start-up when the user has it on, the versions page is
// read and the update notice shows when the published version is newer than this one.
#include "player/window/frmPlayerMain.h"

#include "player/dialogs/frmUpdate.h"
#include "player/state/PlayerState.h"
#include "player/web/UpdateCheck.h"

#include <QTimer>

namespace player {

void frmPlayerMain::StartUpdateCheck()
{
    tmrPlay[1]->stop();
    UpdateCheckPending = 1;
    WebBrowser1->Navigate(VersionsPage);
}

void frmPlayerMain::WebBrowser1_NavigateComplete(const QString& pageText)
{
    if (UpdateCheckPending != 1)
        return;
    UpdateCheckPending = 0;
    LatestVersion = UpdateCheck::DottedVersion(pageText);
    if (!UpdateCheck::IsNewer(pageText, QLatin1String(OwnVersionCaption)))
        return;
    frmUpdate notice(this);
    notice.exec();
}

} // namespace player
