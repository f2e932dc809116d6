#include "cdburner/BurnerHooks.h"

#include "cdburner/frmCDBurner.h"
#include "player/tools/ToolHooks.h"
#include "player/window/frmPlayerMain.h"

#include <QPointer>

namespace cdburner {

void InstallBurnerHooks()
{
    player::ShowBurnerWindow = [](player::frmPlayerMain& player) {
        // One burner at a time: a window still burning (hidden) owns the work folder and the writer.
        if (player.findChild<frmCDBurner*>(QStringLiteral("frmCDBurner")))
            return;
        QPointer<frmCDBurner> window = new frmCDBurner(player);
        if (window->Form_Load())
            window->exec();
        if (!window)
            return;
        // Hidden for a burn, the window lives on for the writer's events and goes when the job ends.
        if (window->AudioBurner1->isBurning())
            window->setAttribute(Qt::WA_DeleteOnClose);
        else
            delete window.data();
    };
}

} // namespace cdburner
