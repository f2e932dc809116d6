// The user's play-list files: "Load Play List" (also "with BPM") and "Save Play List". The engine reads
// and writes the M3U, PLS and WPL forms; beside each list the player keeps a side file with the shown
// columns, so that a loaded list shows without reading the songs' tags.
#include "player/window/frmPlayerMain.h"

#include "commondialog/CommonDialog.h"
#include "engine/Amp3dj.h"
#include "player/playlist/PlayListSideFile.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"

#include <QLabel>
#include <QMessageBox>

namespace player {

namespace {

constexpr int Yes = -1;

const char* const SaveFilter = "M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls|WPL PlayList (*.wpl)|*.wpl";
const char* const LoadFilter = "Play List Formats  WPL / M3U / PLS|*.m3u;*.pls;*.wpl|M3U PlayList (*.m3u)|*.m3u|"
                               "PLS PlayList (*.pls)|*.pls|WPL PlayList (*.wpl)|*.wpl";

} // namespace

void frmPlayerMain::mnuLoadPlayList_Click()
{
    if (ListEditBusy())
        return;
    BPMMode = 1;
    PlayListOrdered = 0;
    ShowOrderSelectors(27);
    AnalyseBPM = 1;
    LoadPlayListFile(0, ListView1, [this] {
        Thetxt[2]->setText(QString::number(ListRowCount()) + QStringLiteral(" Songs"));
        if (ListRowCount() == 0)
            Wizard();
    });
}

void frmPlayerMain::mnuLoadPlayListBPM_Click()
{
    mnuLoadPlayList_Click();
}

void frmPlayerMain::mnuSavePlayList_Click()
{
    SavePlayListFile();
}

void frmPlayerMain::LoadPlayListFile(int list, QTreeView* view, std::function<void()> then)
{
    CommonDialog1->FileName.clear();
    CommonDialog1->InitDir = PlayListFolder.isEmpty() ? DefaultMusicFolder : PlayListFolder;
    CommonDialog1->Filter = QLatin1String(LoadFilter);
    CommonDialog1->FilterIndex = 0;
    CommonDialog1->ShowOpen();
    RefreshForm();
    const QString name = CommonDialog1->FileName;
    if (name.isEmpty()) {
        if (then)
            then();
        return;
    }

    // The file is read once, into the scratch list, so that a list that cannot be read leaves the play list
    // as it was; its entries, none for an empty list, then move to the play list.
    if (Amp3dj1->PlayListLoad(2, name) != Amp3dj::Ok) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Error loading playlist"));
        if (then)
            then();
        return;
    }
    QStringList entries;
    for (int i = 0; i < Amp3dj1->PlayListCount(2); ++i)
        entries << Amp3dj1->PlayListItem(2, i, 0);
    ClearAllLists(0, view);
    setCursor(Qt::BusyCursor);
    for (const QString& entry : std::as_const(entries))
        Amp3dj1->PlayListAdd(list, entry, -1);
    loadSideArrays(FindSideFile(name));
    if (const QString folder = GetPath(name); !folder.isEmpty())
        PlayListFolder = folder;
    StatsResortNeeded = Yes;
    InBeatOrder = Yes;
    FillListView(0, view, [this, then = std::move(then)] {
        unsetCursor();
        if (InBeatOrder == 0 && BPMMode == 1) {
            Message(QStringLiteral("Beat Match"), QStringLiteral("Order list for beat matching?"), 1);
            if (MessageAnswer == 0) {
                setCursor(Qt::WaitCursor);
                SortPlayList();
                unsetCursor();
            }
        }
        unsetCursor();
        ListChanged = Yes;
        UpdateList();
        if (then)
            then();
    });
    SideFileLoaded = 0;
}

void frmPlayerMain::SavePlayListFile()
{
    CommonDialog1->FileName.clear();
    CommonDialog1->Filter = QLatin1String(SaveFilter);
    CommonDialog1->FilterIndex = 0;
    CommonDialog1->ShowSave();
    const QString name = CommonDialog1->FileName;
    if (name.isEmpty())
        return;
    // The form follows the chosen filter, not the extension typed.
    const int form = std::clamp(CommonDialog1->FilterIndex - 1, 0, 2);
    if (Amp3dj1->PlayListSave(0, name, form) != Amp3dj::Ok) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Error saving playlist"));
        return;
    }
    writeRowsSideFile(SideFileName(name));
}

} // namespace player
