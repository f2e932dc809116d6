// Shutdown of the player window: everything the player keeps between runs is written back, each file
// atomically, before the window closes. The close is never refused; a file that could not be written
// (a full disk, a folder that may not be written) keeps its old content, and the user is told.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "engine/Amp3dj.h"
#include "player/playlist/DefaultList.h"
#include "player/state/PlayerState.h"
#include "player/tools/UnloadWindow.h"
#include "tags/TempoCache.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>

namespace player {

void frmPlayerMain::closeEvent(QCloseEvent* event)
{
    // The tempo cache is rewritten below through a temporary file; deleting it first would lose it
    // whenever the rewrite fails.
    UnloadWindow("frmDialog");

    // The default play list: an empty list leaves no plst.m3u behind (plst.VLB stays); a list of one song
    // (a start from the command line plays just that song) leaves both files as they were.
    bool saved = true;
    if (Amp3dj1->PlayListCount(0) <= 0)
        QFile::remove(DefaultListFile());
    else if (Amp3dj1->PlayListCount(0) >= 2)
        saved = SaveDefaultPlayList();

    saved = tags::BPMCache.Save(tags::TempoCache::DefaultFile()) && saved;
    saved = SaveStats() && saved;
    saved = SavePlayerConfig() && saved;
    saved = SaveSpeedPitch() && saved;
    if (!saved)
        Message(QStringLiteral("Settings"),
                QStringLiteral("Settings and play list could not all be saved in ") +
                    QDir::toNativeSeparators(app::AppFolder()) +
                    QStringLiteral(" (disk full or not writable); the files saved before are kept"),
                0);

    for (const char* name : {"frmSetup", "frmSetDir", "frmSelectFiles", "frmSelectFilesNew", "frmDialog", "frmCDBurner",
                             "frmLyricsFullScreen", "FRMbROWSER"})
        UnloadWindow(name);
    event->accept();
}

} // namespace player
