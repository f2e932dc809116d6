// The toolbar's pop-up menus and commands: the setup, help and web menus, the tempo buttons of the song
// panels and tmrNoBPM. Commands whose tool window is not part of the program yet are shown disabled.
#include "player/window/frmPlayerMain.h"

#include "engine/Amp3dj.h"
#include "player/dialogs/frmAddSong.h"
#include "player/dialogs/frmAlert.h"
#include "player/dialogs/frmBPM.h"
#include "player/dialogs/frmToolTips.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "player/web/UpdateCheck.h"
#include "player/web/WebPages.h"
#include "player/window/frmPlayerSetup.h"
#include "tags/PlayerTags.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace player {

namespace {

// The owner becomes the parent, so the menu is deleted with the window and callers keep a plain
// pointer.
QMenu* popupMenu(QWidget* owner, const char* name)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QAction* menuItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(QLatin1String(caption));
    item->setObjectName(QLatin1String(name));
    return item;
}

// Tells the user why a web or help page did not open; nothing when it did.
void TellPageProblem(frmPlayerMain& w, const QString& problem)
{
    if (!problem.isEmpty())
        w.Message(QStringLiteral("Web Page"), problem, 0);
}

// The artist caption of the selected song panel.
QString selectedArtist(const std::array<SongPanel*, 7>& panels)
{
    // SelectedPanel is forced into 0 to 6, so a value of -1 gives the first panel's artist instead
    // of reading outside the array.
    return panels[std::clamp(SelectedPanel, 0, static_cast<int>(panels.size()) - 1)]->Artist->text();
}

} // namespace

// Creates the menus and their items without connecting them. buildCommands calls this first,
// because its connects need the actions to exist.
void frmPlayerMain::buildMenus()
{
    mnuEdit = popupMenu(this, "mnuEdit");
    mnuSplitter = menuItem(mnuEdit, "mnuSplitter", "Split / Join Audio");
    mnuEditAudio = menuItem(mnuEdit, "mnuEditAudio", "Edit Audio");

    mnuID3Editors = popupMenu(this, "mnuID3Editors");
    mnuID3 = menuItem(mnuID3Editors, "mnuID3", "ID3 Editor");
    mnuID3More = menuItem(mnuID3Editors, "mnuID3More", "Get Extra ID3 Information / Find Album Covers");

    mnuHelpAbout = popupMenu(this, "mnuHelpAbout");
    mnuHelp = menuItem(mnuHelpAbout, "mnuHelp", "Help");
    mnuAbout = menuItem(mnuHelpAbout, "mnuAbout", "About");
    mnuUpdates = menuItem(mnuHelpAbout, "mnuUpdates", "Updates");
    mnuTips = menuItem(mnuHelpAbout, "mnuTips", "Tool Tips");

    mnuMainSetup = popupMenu(this, "mnuMainSetup");
    mnuSetup = menuItem(mnuMainSetup, "mnuSetup", "Setup");
    mnuAutoClips = menuItem(mnuMainSetup, "mnuAutoClips", "Auto Clips");

    mnuBrowser = popupMenu(this, "mnuBrowser");
    mnuOW = menuItem(mnuBrowser, "mnuOW", "Find Official Website for Selected Song");
    mnuTobrin = menuItem(mnuBrowser, "mnuTobrin", "More Software from Tobrin");

    // Shown by a click on a song panel's cover or cover-search button.
    mnuCopyPaste = popupMenu(this, "mnuCopyPaste");
    mnuCopy = menuItem(mnuCopyPaste, "mnuCopy", "Copy");
    mnuPaste = menuItem(mnuCopyPaste, "mnuPaste", "Paste");
    mnuSearch = menuItem(mnuCopyPaste, "mnuSearch", "Search for Lyrics");
    mnuSearchCover = menuItem(mnuCopyPaste, "mnuSearchCover", "Search for Album Cover");
    // The item exists from the start but is hidden, so the menu opened from a cover does not offer
    // it.
    mnuSearchCover->setVisible(false); // only in the pop-up opened from a cover-search button
    mnuSearchWebsite = menuItem(mnuCopyPaste, "mnuSearchWebsite", "Search for Artist Website");
}

// Wires the toolbar, menus and timers. The buttons, the song panels, tmrNoBPM and tmrAlarm must
// have been created before, as their pointers are passed to connect here.
void frmPlayerMain::buildCommands()
{
    buildMenus();

    // Pressed and normal pictures of the toolbar (the file button has its own).
    const struct {
        SkinImage* button;
        int pressed;
        int normal;
    } pictures[] = {
        {btnConvert, 40, 39},     {btnID3, 42, 41},      {btnLyrics, 44, 43}, {btnEditor, 46, 45},
        {btnImageEditor, 72, 71}, {btnDatabase, 78, 77}, {btnAlarm, 54, 53},  {cmdBurnCD, 83, 82},
        {btnSetup, 50, 49},       {btnTobrin, 76, 75},   {btnHelp, 52, 51},
    };
    // The table lasts only as long as this function, so the lambdas copy the button pointer and
    // the picture number instead of referring to the entry. For btnSetup, holding the button shows
    // 50 and releasing it shows 49.
    for (const auto& p : pictures) {
        SkinImage* button = p.button;
        connect(button, &SkinImage::MouseDown, this,
                [button, picture = p.pressed](int, int, int, int) { button->setPicture(picture); });
        connect(button, &SkinImage::MouseUp, this,
                [button, picture = p.normal](int, int, int, int) { button->setPicture(picture); });
    }

    // A pop-up opens at the mouse pointer and runs the chosen command before the button goes on.
    connect(btnID3, &SkinImage::Click, this, [this] {
        // exec waits until the menu is closed, so Wizard follows the choice, and it also runs when
        // the menu was dismissed without one.
        mnuID3Editors->exec(QCursor::pos());
        Wizard();
    });
    connect(btnEditor, &SkinImage::Click, this, [this] { mnuEdit->exec(QCursor::pos()); });
    // The splitter keeps the hourglass on this window while it is open.
    connect(mnuSplitter, &QAction::triggered, this, [this] {
        // The tool windows are reached through hooks that may be empty. Calling an empty
        // std::function throws, so each hook is tested before use, and the command does nothing
        // where it is not set.
        if (ShowSplitterWindow)
            ShowSplitterWindow(*this);
        Wizard();
    });
    connect(mnuEditAudio, &QAction::triggered, this, [this] {
        if (ShowEditorWindow)
            ShowEditorWindow(*this);
    });
    connect(cmdBurnCD, &SkinImage::Click, this, [this] {
        if (ShowBurnerWindow)
            ShowBurnerWindow(*this);
    });
    connect(btnImageEditor, &SkinImage::Click, this, [this] {
        if (ShowImageEditor)
            ShowImageEditor(this);
    });
    connect(btnSetup, &SkinImage::Click, this, &frmPlayerMain::btnSetup_Click);
    connect(btnConvert, &SkinImage::Click, this, &frmPlayerMain::btnConvert_Click);
    connect(btnTobrin, &SkinImage::Click, this, [this] { mnuBrowser->exec(QCursor::pos()); });
    connect(btnHelp, &SkinImage::Click, this, [this] { mnuHelpAbout->exec(QCursor::pos()); });
    connect(btnAlarm, &SkinImage::Click, this, &frmPlayerMain::btnAlarm_Click);
    connect(btnDatabase, &SkinImage::Click, this, [this] {
        // Set before the hook and removed after it returns, so the wait cursor stays for as long
        // as the hook's call lasts.
        setCursor(Qt::WaitCursor);
        if (ShowDatabaseWindow)
            ShowDatabaseWindow(*this);
        unsetCursor();
        Wizard();
    });

    connect(btnLyrics, &SkinImage::Click, this, [this] {
        if (ShowLyricsEditor)
            ShowLyricsEditor(*this);
    });
    connect(mnuID3, &QAction::triggered, this, [this] {
        if (ShowID3Editor)
            ShowID3Editor(*this);
    });
    connect(mnuHelp, &QAction::triggered, this, &frmPlayerMain::mnuHelp_Click);
    connect(mnuID3More, &QAction::triggered, this, [this] {
        if (ShowTagEditorWindow)
            ShowTagEditorWindow(*this);
    });
    connect(mnuUpdates, &QAction::triggered, this, [this] { ShowBrowserPage(UpdatesPage); });
    connect(mnuAbout, &QAction::triggered, this, [this] {
        if (ShowAboutBox)
            ShowAboutBox(this);
    });
    connect(mnuTips, &QAction::triggered, this, &frmPlayerMain::ShowToolTips);
    connect(mnuSetup, &QAction::triggered, this, &frmPlayerMain::mnuSetup_Click);
    connect(mnuAutoClips, &QAction::triggered, this, &frmPlayerMain::mnuAutoClips_Click);
    connect(mnuOW, &QAction::triggered, this, &frmPlayerMain::mnuOW_Click);
    connect(mnuTobrin, &QAction::triggered, this, [this] {
        ShowBrowserPage(MakerHomePage);
        Wizard();
    });
    connect(mnuSearchWebsite, &QAction::triggered, this, [this] { ShowBrowserPage(ArtistWebsiteSearch); });

    // The index is captured by value and handed to btnGetBPM_Click, which adds the scroll position
    // to find the song's row.
    for (int i = 0; i < static_cast<int>(SongPanels.size()); ++i)
        connect(SongPanels[i]->btnGetBPM, &SkinImage::Click, this, [this, i] { btnGetBPM_Click(i); });
    connect(tmrNoBPM, &QTimer::timeout, this, &frmPlayerMain::tmrNoBPM_Timer);

    // Connects the listed buttons that exist; value() gives a null pointer for a missing one,
    // which is skipped. The mixer indices 11 to 14, 21 and 22, which btnHideLyrics_Click also
    // handles, are not connected here.
    for (int index : {0, 1, 2, 3, 4, 7, 10, 19}) {
        if (SkinImage* button = btnHideLyrics.value(index))
            connect(button, &SkinImage::Click, this, [this, index] { btnHideLyrics_Click(index); });
    }

    // The time is asked for through a replaceable function, so it is read anew at each call rather
    // than stored once.
    AlarmClock = [] { return QTime::currentTime(); };
    connect(tmrAlarm, &QTimer::timeout, this, &frmPlayerMain::tmrAlarm_Timer);

    VersionsPage = VersionsPageAddress();
    WebBrowser1 = new UpdateCheck(this);
    connect(WebBrowser1, &UpdateCheck::NavigateComplete, this, &frmPlayerMain::WebBrowser1_NavigateComplete);
}

void frmPlayerMain::btnSetup_Click()
{
    // The menu and the command chosen from it are finished before the next line runs. The lyrics
    // switch is therefore read afterwards, and a change made in the setup shows at once in
    // caption, picture and panel.
    mnuMainSetup->exec(QCursor::pos());
    if (ShowLyrics == 1) {
        lblShowLyrics->setText(QStringLiteral("Lyrics On"));
        btnShowLyrics->setPicture(17);
        LyricsOn();
    } else {
        lblShowLyrics->setText(QStringLiteral("Lyrics Off"));
        btnShowLyrics->setPicture(18);
        LyricsOff();
    }
    // Cue offsets already present are left alone; the two IsOffset calls are made when there are
    // none.
    if (!CueOffsets.empty())
        return;
    IsOffset(QString(), 0);
    IsOffset(QString(), 1);
}

void frmPlayerMain::mnuSetup_Click()
{
    // The dialog lives on the stack and exec blocks, so Wizard runs after the setup is closed and
    // the dialog is gone at the end of the function.
    frmPlayerSetup setup(this);
    setup.exec();
    Wizard();
}

void frmPlayerMain::ShowToolTips()
{
    frmToolTips tips(this);
    tips.exec();
}

void frmPlayerMain::ShowAddSongHint()
{
    frmAddSong hint(this);
    hint.exec();
}

void frmPlayerMain::ShowSongEndAlert()
{
    frmAlert::ShowAlert(this);
}

void frmPlayerMain::mnuHelp_Click()
{
    // Our own HTML pages stand for the help file: the "help" folder beside it.
    TellPageProblem(*this, OpenLocalPage(QFileInfo(HelpFile).absolutePath() + QStringLiteral("/help/index.html")));
}

void frmPlayerMain::mnuOW_Click()
{
    const QString artist = selectedArtist(SongPanels);
    // The check is made here because ShowBrowserPage takes only a page number and would open the
    // search without an artist name.
    if (artist.isEmpty()) {
        Message(QStringLiteral("Artist Website"), QStringLiteral("No song selected with artist name"), 0);
        return;
    }
    ShowBrowserPage(ArtistWebsiteSearch);
}

void frmPlayerMain::ShowBrowserPage(int page)
{
    // Stored before the window opens: the hook gets this window but no page argument.
    BrowserPage = page;
    if (player::ShowBrowserWindow)
        player::ShowBrowserWindow(*this);
}

void frmPlayerMain::btnGetBPM_Click(int Index)
{
    // With the tempo mode off the user is asked first. Answer 1 leaves it off and ends here; any
    // other answer switches it on for the whole player, not just for this song.
    if (BPMMode == 0) {
        Message(QStringLiteral("BPM Off"), QStringLiteral("Turn BPM Analysing On?"), 1);
        if (MessageAnswer == 1)
            return;
        BPMMode = 1;
    }
    frmBPM tapTempo(this);
    tapTempo.exec();
    // Written as a negated comparison so that it turns away 0, negative values and also NaN, which
    // a test for <= 0 would let through.
    if (!(TappedBPM > 0))
        return;
    // The row is worked out after the dialog has closed: with the bar at 12, panel 3 stands for
    // row 15, counted from 0. An empty path means that the panel shows no song, and nothing is
    // saved.
    const QString path = Amp3dj1->PlayListItem(0, VScroll1->value() + Index, Amp3dj::FieldPath);
    if (path.isEmpty())
        return;
    // Saved before the rebuild, because FillListView reads the songs again and can pick up the new
    // tempo only if it is already stored.
    SaveSongTempo(path, TappedBPM);
    FillListView(0, ListView1);
}

void frmPlayerMain::tmrNoBPM_Timer()
{
    // The timer stops itself at its first tick, so BPMReady is set once for each start of
    // tmrNoBPM.
    BPMReady = 1;
    tmrNoBPM->stop();
}

} // namespace player
