// Construction of the play-list editing commands: the File menu's play-list entries, the clear and remove
// buttons and the order selectors in the top bar's lower strip, the tempo-analysis note on the progress
// panel, the file dialog and the tempo analysis on the clip player.
#include "player/window/frmPlayerMain.h"

#include "commondialog/CommonDialog.h"
#include "player/playlist/TempoAnalysis.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace player {

namespace {

// The order selectors: index, caption, tool tip, pictures off and on.
struct OrderSelector {
    // The slot in imgARR and also the number that OrderSelector_Click expects.
    int index;
    const char* caption;
    const char* tip;
    // Both pictures are stored because their distance varies: 122 and 126 for Title, 127 and 128
    // for BPM.
    int off;
    int on;
};
// The row order is the order on screen, left to right. A new selector also needs the range test
// and the switch in OrderSelector_Click extended.
constexpr OrderSelector OrderSelectors[] = {
    {24, "Title", " Order by Title ", 122, 126},   {25, "Album", " Order by Album ", 120, 124},
    {26, "Artist", " Order by Artist ", 121, 125}, {27, "Off", " Order Off ", 119, 123},
    {28, "BPM", " Order by BPM ", 127, 128},
};

} // namespace

// Needs mnuFile, mnuQuit, PanelTop and PanelLoading as parents or anchors, and dereferences
// Amp3dj1 and tmrNoBPM, so it must run after those have been created.
void frmPlayerMain::setupPlayListEditing()
{
    // The action is taken by reference so that the window's member receives the new pointer. The
    // File menu is its parent and deletes it.
    auto addCommand = [this](QAction*& action, const char* name, const char* text, void (frmPlayerMain::*slot)()) {
        action = new QAction(QLatin1String(text), mnuFile);
        action->setObjectName(QLatin1String(name));
        // Each command goes directly before Quit, so the commands appear in the order of the calls
        // and Quit stays below them.
        mnuFile->insertAction(mnuQuit, action);
        connect(action, &QAction::triggered, this, slot);
    };
    addCommand(mnuAddSong, "mnuAddSong", "Add Songs", &frmPlayerMain::mnuAddSong_Click);
    addCommand(mnuAddSongsBPM, "mnuAddSongsBPM", "Add Songs with BPM", &frmPlayerMain::mnuAddSongsBPM_Click);
    addCommand(mnuLoadPlayList, "mnuLoadPlayList", "Load Play List", &frmPlayerMain::mnuLoadPlayList_Click);
    addCommand(mnuLoadPlayListBPM, "mnuLoadPlayListBPM", "Load Play List with BPM",
               &frmPlayerMain::mnuLoadPlayListBPM_Click);
    addCommand(mnuSavePlayList, "mnuSavePlayList", "Save Play List", &frmPlayerMain::mnuSavePlayList_Click);
    mnuFile->insertSeparator(mnuQuit);

    // The lower strip of the top bar, right of the list style button.
    btnRemoveSelected = MakeImage(PanelTop, QStringLiteral("btnRemoveSelected"), 129, 1425, 915, 1200, 270,
                                  QStringLiteral(" Remove selected song "));
    btnRemoveSelected->setCaption(QStringLiteral("Remove Song"));
    btnClearPlayList = MakeImage(PanelTop, QStringLiteral("btnClearPlayList"), 129, 2715, 915, 1200, 270,
                                 QStringLiteral(" Clear play list "));
    btnClearPlayList->setCaption(QStringLiteral("Clear List"));
    // Press and release are handled separately: the press changes the picture, the release
    // restores it and then asks the question. The order selectors below need just a click.
    connect(btnRemoveSelected, &SkinImage::MouseDown, this, &frmPlayerMain::btnRemoveSelected_MouseDown);
    connect(btnRemoveSelected, &SkinImage::MouseUp, this, &frmPlayerMain::btnRemoveSelected_MouseUp);
    connect(btnClearPlayList, &SkinImage::MouseDown, this, &frmPlayerMain::btnClearPlayList_MouseDown);
    connect(btnClearPlayList, &SkinImage::MouseUp, this, &frmPlayerMain::btnClearPlayList_MouseUp);

    Thetxt[8] =
        MakeLabel(PanelTop, Element("Thetxt", 8), QStringLiteral("Order >"), LabelRole::Caption, 4140, 915, 780, 270);
    // Starts where the "Order >" label ends, 4140 + 780. Each step of 1110 is a 1050 wide selector
    // and a gap of 60, so the fifth starts at 9360 and ends at 10410.
    double left = 4920;
    for (const OrderSelector& s : OrderSelectors) {
        // Off starts lit, since no ordering has been chosen yet.
        SkinImage* selector = MakeImage(PanelTop, Element("imgARR", s.index), s.index == 27 ? s.on : s.off, left, 915,
                                        1050, 270, QLatin1String(s.tip));
        selector->setCaption(QLatin1String(s.caption));
        imgARR[s.index] = selector;
        // The index is copied into the handler, which runs long after the loop variable is gone.
        connect(selector, &SkinImage::Click, this, [this, index = s.index] { imgARR_Click(index); });
        left += 1110;
    }

    lblBPMNote = MakeLabel(PanelLoading, QStringLiteral("lblBPMNote"),
                           QStringLiteral("Analysing first time load songs BPM for beat matching..."),
                           LabelRole::Caption, 240, 600, 4485, 270);
    lblBPMNote->hide();

    CommonDialog1 = new commondialog::CommonDialog(this);
    // The analysis works with the engine and with a clock built on tmrNoBPM.
    BPMAnalysis = new TempoAnalysis(*Amp3dj1, std::make_unique<TimerClock>(*tmrNoBPM), this);
    tmrAdd = new QTimer(this);
    // One start gives one addSlice call, as soon as the event loop is free again. Work in several
    // slices therefore has to start the timer anew each time, and the window can handle its events
    // in between.
    tmrAdd->setSingleShot(true);
    tmrAdd->setInterval(0);
    connect(tmrAdd, &QTimer::timeout, this, &frmPlayerMain::addSlice);
}

// Lights the selector whose index is given and turns the others off. Clearing the play list calls
// it with 27 to return to Off; an index outside the table would leave none lit.
void frmPlayerMain::ShowOrderSelectors(int on)
{
    for (const OrderSelector& s : OrderSelectors) {
        // A slot that has not been filled gives null and is passed over.
        if (SkinImage* selector = imgARR.value(s.index))
            selector->setPicture(s.index == on ? s.on : s.off);
    }
}

void frmPlayerMain::OrderSelector_Click(int Index)
{
    // This test comes before the pictures change, so a click during a running list edit leaves
    // both the lit selector and the list as they were. 24 and 28 are still accepted, 23 and 29 are
    // not.
    if (Index < 24 || Index > 28 || ListEditBusy())
        return;
    // The pictures change first, also when the ordering then changes nothing.
    ShowOrderSelectors(Index);
    switch (Index) {
    case 24:
        OrderByTitle();
        break;
    case 25:
        OrderByAlbum();
        break;
    case 26:
        OrderByArtist();
        break;
    case 27:
        ResetOrder();
        // Off also clears the ordered mark, as clearing the play list does.
        PlayListOrdered = 0;
        break;
    case 28:
        OrderByBPM();
        break;
    default:
        break;
    }
}

} // namespace player
