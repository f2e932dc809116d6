// Shutdown of the player window: everything the player keeps between runs is written back, each file
// atomically, before the window closes. The close is never refused.
#include "player/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "engine/Amp3dj.h"
#include "player/PlayerState.h"
#include "tags/TempoCache.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>

namespace player {

namespace {

// Closes the open tool window of that design name, if any.
void unloadWindow(const char* name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == QLatin1String(name))
            window->close();
    }
}

} // namespace

void frmPlayerMain::closeEvent(QCloseEvent* event)
{
    // The tempo cache is rewritten below through a temporary file; deleting it first would lose it
    // whenever the rewrite fails.
    unloadWindow("frmDialog");

    // The default play list: the engine's list 0 is the list; the grid's rows give the side file.
    const QString listPath = app::AppFolder() + QStringLiteral("/plst.m3u");
    const int count = Amp3dj1->PlayListCount(0);
    if (count <= 0) {
        QFile::remove(listPath);
    } else if (Amp3dj1->PlayListSave(0, listPath, Amp3dj::FormM3U) == Amp3dj::Ok) {
        QStringList side;
        const int rows = std::min(count, ListRowCount());
        for (int row = 1; row <= rows; ++row) {
            for (int column = 2; column <= 5; ++column)
                side.append(ListSubItem(row, column));
        }
        app::WriteTextLines(app::AppFolder() + QStringLiteral("/plst.VLB"), side);
    }

    tags::BPMCache.Save(tags::TempoCache::DefaultFile());
    SaveStats();
    SavePlayerConfig();
    SaveSpeedPitch();

    for (const char* name : {"frmSetup", "frmSetDir", "frmSelectFiles", "frmSelectFilesNew", "frmDialog", "frmCDBurner",
                             "frmLyricsFullScreen", "FRMbROWSER"})
        unloadWindow(name);
    event->accept();
}

} // namespace player
