// Shutdown of the player window: everything the player keeps between runs is written back, each file
// atomically, before the window closes. The close is never refused.
#include "player/frmPlayerMain.h"

#include "engine/Amp3dj.h"
#include "player/DefaultList.h"
#include "player/PlayerState.h"
#include "player/UnloadWindow.h"
#include "tags/TempoCache.h"

#include <QCloseEvent>
#include <QFile>

namespace player {

void frmPlayerMain::closeEvent(QCloseEvent* event)
{
    // The tempo cache is rewritten below through a temporary file; deleting it first would lose it
    // whenever the rewrite fails.
    UnloadWindow("frmDialog");

    // The default play list: an empty list leaves no plst.m3u behind (plst.VLB stays); a list of one song
    // (a start from the command line plays just that song) leaves both files as they were.
    if (Amp3dj1->PlayListCount(0) <= 0)
        QFile::remove(DefaultListFile());
    else if (Amp3dj1->PlayListCount(0) >= 2)
        SaveDefaultPlayList();

    tags::BPMCache.Save(tags::TempoCache::DefaultFile());
    SaveStats();
    SavePlayerConfig();
    SaveSpeedPitch();

    for (const char* name : {"frmSetup", "frmSetDir", "frmSelectFiles", "frmSelectFilesNew", "frmDialog", "frmCDBurner",
                             "frmLyricsFullScreen", "FRMbROWSER"})
        UnloadWindow(name);
    event->accept();
}

} // namespace player
