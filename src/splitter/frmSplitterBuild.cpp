// The splitter window's widgets, menus and timers, at their design places (twips).

#include "splitter/frmSplitter.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "commondialog/CommonDialog.h"

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace splitter {

using app::SetTwips;

namespace {

// The value in the comment is in blue, green, red order: 47 hex is blue 71, 1F is green 31 and 08
// is red 8. QColor takes red first, hence 8, 31, 71.
const QColor WindowBack(8, 31, 71); // &H00471F08&


// Left and top count from the parent's corner, not the window's. "Play Position" at 135 in
// SSPanel2, which itself starts at -45, therefore sits 90 twips from the client's left edge. The
// parent owns the label, so callers that never change the text can drop the pointer.
QLabel* Caption(QWidget* parent, const QString& text, double left, double top, double width, double height = 255)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: rgb(220, 228, 240);"));
    SetTwips(label, left, top, width, height);
    FitFont(label, text);
    return label;
}

// A time label: white, bordered, centred, "00:00:00.000".
QLabel* TimeLabel(QWidget* parent, const char* name, double left, double top)
{
    // The zero time is both the first text shown and the text the font is fitted to below. A later
    // setText does not fit the font again, so a longer text would need its own FitFont call.
    auto* label = new QLabel(QStringLiteral("00:00:00.000"), parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: white; color: black; border: 1px solid rgb(40, 40, 40);"));
    SetTwips(label, left, top, 1035, 255);
    FitFont(label, label->text());
    return label;
}

// Makes a framed box and, if a title is given, a bold heading centred across its top. The heading
// keeps 90 twips free on either side, so a panel 6615 wide gets one of 6435. The caller places the
// remaining children, in coordinates of the panel.
QFrame* Panel(QWidget* parent, const char* name, const QString& title, double left, double top, double width,
              double height)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    // The rule is tied to the object name because QLabel is itself a QFrame: a plain QFrame rule
    // would pass on to the labels inside and give each its own border and background. The name set
    // above and the name in this selector must stay the same, or the panel loses its colours.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgb(24, 48, 92); border: 1px solid rgb(70, 96, 140); }")
                             .arg(QLatin1String(name)));
    SetTwips(panel, left, top, width, height);
    if (!title.isEmpty()) {
        QLabel* heading = Caption(panel, title, 90, 60, width - 180, 285);
        // Starts from the heading's present font, so that only the weight changes and whatever
        // FitFont set in Caption is kept.
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        heading->setAlignment(Qt::AlignHCenter);
    }
    return panel;
}

// The timer is only prepared here, neither started nor connected. A QTimer repeats until it is
// stopped unless it is made single-shot, so a handler that wants one tick has to stop it, as
// tmrDelay_Timer does.
QTimer* Timer(QObject* parent, const char* name, int intervalMs)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

QString frmSplitter::SoundFileFilter()
{
    // These patterns serve the combined entry only. A new format has to be added here and, to be
    // offered by itself, as a pair of its own below.
    const QString all = QStringLiteral("*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;*.m4a;*.mp4;*.flac;*.aac;*.ac3;*.wv");
    // The text is a chain of pairs split by "|", first the caption and then its patterns, with ";"
    // between patterns: "WAV sounds (*.wav)" is followed by "*.wav". A missing or extra bar would
    // shift every later caption onto a pattern.
    return QStringLiteral("Supported sound formats (") + all + QStringLiteral("|") + all +
           QStringLiteral("|MP3 and MP2 sounds (*.mp3;*.mp2)|*.mp3;*.mp2"
                          "|AAC and MP4 sounds (*.aac;*.mp4)|*.aac;*.mp4"
                          "|WAV sounds (*.wav)|*.wav"
                          "|OGG Vorbis sounds (*.ogg)|*.ogg"
                          "|AIFF sounds (*.aiff)|*.aiff"
                          "|Windows Media sounds (*.wma;*.wmv;*.asx;*.asf)|*.wma;*.wmv;*.asx;*.asf"
                          "|AC3 sounds (*.ac3)|*.ac3"
                          "|ALAC sounds (*.m4a)|*.m4a"
                          "|FLAC sounds (*.flac)|*.flac"
                          "|WavPack sounds (*.wv)|*.wv"
                          "|All files (*.*)|*.*");
}

// Creates the dialog's layout as well as the menus, so buildWindow has to call it before it uses
// layout(), which would be null until then. The actions are made and named here but not connected
// to their commands.
void frmSplitter::buildMenus()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    // As the layout's menu bar, it gets its own strip above the client area, so the twips
    // positions in the client need not allow for its height.
    outer->setMenuBar(bar);
    // An entry without keys gets an empty QKeySequence, which means no shortcut. The menu owns the
    // action, and the member pointers only refer to it.
    const auto item = [](QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        return action;
    };
    const auto separator = [](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QLatin1String(name));
        return action;
    };
    mnuFile = bar->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = item(mnuFile, "mnuFileNew", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileLoad = item(mnuFile, "mnuFileLoad", QStringLiteral("Load..."));
    mnuFileExport = item(mnuFile, "mnuFileExport", QStringLiteral("Save Splits"));
    mnuSaveFile = item(mnuFile, "mnuSaveFile", QStringLiteral("Save Complete File"));
    separator(mnuFile, "mnuFileBar1");
    mnuFileExit = item(mnuFile, "mnuFileExit", QStringLiteral("Exit"));

    mnuEdit = bar->addMenu(QStringLiteral("Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditCut = item(mnuEdit, "mnuEditCut", QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = item(mnuEdit, "mnuEditCopy", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = item(mnuEdit, "mnuEditPaste", QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEditPasteInsert = item(mnuEdit, "mnuEditPasteInsert", QStringLiteral("Paste in 'Insert mode'"));
    mnuEditPasteMix = item(mnuEdit, "mnuEditPasteMix", QStringLiteral("Paste in 'Mix mode'"));
    mnuEditBar0 = separator(mnuEdit, "mnuEditBar0");
    // The clipboard entries exist but are not shown, so their pointers stay valid for code that
    // uses them. Their separator is hidden too, as the menu would otherwise have a dividing line
    // with nothing above it. That is why mnuEditBar0 is kept in a member while the other
    // separators are not.
    for (QAction* hidden : {mnuEditCut, mnuEditCopy, mnuEditPaste, mnuEditPasteInsert, mnuEditPasteMix, mnuEditBar0})
        hidden->setVisible(false);
    mnuEditDeleteSel = item(mnuEdit, "mnuEditDeleteSel", QStringLiteral("Delete selection"), QKeySequence(Qt::Key_Delete));
    mnuEditReduceToSel = item(mnuEdit, "mnuEditReduceToSel", QStringLiteral("Reduce to selection"));
    separator(mnuEdit, "mnuEditBar1");
    mnuEditSelectAll = item(mnuEdit, "mnuEditSelectAll", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEditRemoveSel = item(mnuEdit, "mnuEditRemoveSel", QStringLiteral("Remove selection"));

    mnuTools = bar->addMenu(QStringLiteral("Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuToolsInsertSilence = item(mnuTools, "mnuToolsInsertSilence", QStringLiteral("Insert silence..."));
    separator(mnuTools, "mnuToolsBar0");
    mnuToolsAppendSound = item(mnuTools, "mnuToolsAppendSound", QStringLiteral("Join sound file..."));

    mnuZoom = bar->addMenu(QStringLiteral("Zoom"));
    mnuZoom->setObjectName(QStringLiteral("mnuZoom"));
    mnuZoomToFullWaveform = item(mnuZoom, "mnuZoomToFullWaveform", QStringLiteral("Zoom to full waveform"));
    mnuZoomIn = item(mnuZoom, "mnuZoomIn", QStringLiteral("Zoom in"));
    mnuZoomOut = item(mnuZoom, "mnuZoomOut", QStringLiteral("Zoom out"));
}

// Every widget and timer gets a parent, so Qt deletes them with the window and the raw member
// pointers must not be deleted by hand. Siblings made later lie on top of earlier ones, so the
// order matters where places overlap, as in the status strip.
void frmSplitter::buildWindow()
{
    setObjectName(QStringLiteral("frmSplitter"));
    setWindowTitle(QStringLiteral("Audio Splitter / Joiner"));
    // Replaces the whole set of flags, so the title bar has just what is named here: a title and a
    // close button. It belongs before the window is shown, since changing the flags of a visible
    // window hides it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    app::CentreWhenShown(this);
    buildMenus();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("SplitterClient"));
    client->setFixedSize(app::Px(11940), app::Px(7770));
    // A plain child widget does not paint its palette's background unless this is on; without it
    // the Window colour set below would have no effect.
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, WindowBack);
    client->setPalette(palette);
    layout()->addWidget(client);
    // Ties the dialog to its layout's size, which is the fixed client plus the menu bar, so the
    // user cannot resize it and the fixed positions stay right.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Picture1 = new QWidget(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    SetTwips(Picture1, 0, 0, 11940, 3510);
    // A child hidden explicitly stays hidden when the window is shown, so the waveform's place
    // needs its own show() later.
    Picture1->hide();

    // Transport panel
    PanelPlay = new QFrame(client);
    PanelPlay->setObjectName(QStringLiteral("PanelPlay"));
    SetTwips(PanelPlay, 1485, 3630, 9180, 840);
    btnBack = new SplitterImage(PanelPlay, QStringLiteral("btnBack"), Picture::GoBack);
    SetTwips(btnBack, 375, 0, 795, 810);
    btnBack->setToolTip(QStringLiteral(" To Start of File "));
    btnPlay = new SplitterImage(PanelPlay, QStringLiteral("btnPlay"), Picture::Play);
    SetTwips(btnPlay, 1335, 0, 810, 810);
    btnPlay->setToolTip(QStringLiteral(" Play Sound "));
    BtnOffsetPlay = new SplitterImage(PanelPlay, QStringLiteral("BtnOffsetPlay"), Picture::PlaySelected);
    SetTwips(BtnOffsetPlay, 2340, 0, 810, 810);
    BtnOffsetPlay->setToolTip(QStringLiteral(" Play Selection "));
    btnPause = new SplitterImage(PanelPlay, QStringLiteral("btnPause"), Picture::Pause);
    SetTwips(btnPause, 3345, 0, 810, 795);
    btnPause->setToolTip(QStringLiteral(" Pause Sound "));
    PanelVolume = new SplitterImage(PanelPlay, QStringLiteral("PanelVolume"), Picture::VolumeTrack);
    SetTwips(PanelVolume, 4440, 285, 1770, 225);
    // The knob is a child of the track, so its left edge is measured from the track's. With a
    // track of 1770 and a knob of 285, it stays wholly inside from 0 to 1485 twips.
    btnVolume = new SplitterImage(PanelVolume, QStringLiteral("btnVolume"), Picture::KnobUp);
    SetTwips(btnVolume, 0, 45, 285, 135);
    PicSpec = new QWidget(PanelPlay);
    PicSpec->setObjectName(QStringLiteral("PicSpec"));
    SetTwips(PicSpec, 7155, 165, 1590, 540);

    // Status strip
    lblS = Caption(client, QStringLiteral("Status >"), 90, 4650, 720);
    lblS->setObjectName(QStringLiteral("lblS"));
    Shape1 = new QFrame(client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("color: rgb(110, 130, 160);"));
    SetTwips(Shape1, 810, 4620, 2460, 315);
    // Takes the same left edge and width as Shape1 and is made after it, so the text lies over the
    // frame. It starts empty.
    lblStatus = Caption(client, QString(), 810, 4650, 2460);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    Shape2 = new QFrame(client);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setStyleSheet(QStringLiteral("color: rgb(110, 130, 160);"));
    SetTwips(Shape2, 3375, 4650, 8520, 255);
    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    SetTwips(ProgressBar1, 3435, 4695, 8385, 165);
    ProgressBar1->hide();
    // Shares the trough inside Shape2 with ProgressBar1: both start at 3435, and the bar ends at
    // 11820, within the frame's 11895. Both start hidden. This picture is 1410 wide, so it has
    // room to move along the trough.
    imgProg = new SplitterImage(client, QStringLiteral("imgProg"), Picture::Progress);
    SetTwips(imgProg, 3435, 4710, 1410, 135);
    imgProg->hide();

    // Split Creator
    SSPanel2 = Panel(client, "SSPanel2", QStringLiteral("Split Creator"), -45, 4980, 6615, 2865);
    Caption(SSPanel2, QStringLiteral("Play Position"), 135, 825, 1050);
    lblPlayPos = TimeLabel(SSPanel2, "lblPlayPos", 1200, 795);
    cmdSetGraphicStart = new SplitterImage(SSPanel2, QStringLiteral("cmdSetGraphicStart"), Picture::RoundUp);
    SetTwips(cmdSetGraphicStart, 2505, 795, 360, 255);
    Caption(SSPanel2, QStringLiteral("Set as split start"), 2925, 825, 1400);
    cmdSetGraphicEnd = new SplitterImage(SSPanel2, QStringLiteral("cmdSetGraphicEnd"), Picture::RoundUp);
    SetTwips(cmdSetGraphicEnd, 4410, 795, 360, 255);
    Caption(SSPanel2, QStringLiteral("Set as split end"), 4830, 825, 1500);
    Caption(SSPanel2, QStringLiteral("Total File Duration"), 135, 1335, 1500);
    LabelTotalDuration = TimeLabel(SSPanel2, "LabelTotalDuration", 1665, 1305);
    QLabel* heading = Caption(SSPanel2, QStringLiteral("Graphic Selection"), 135, 1695, 6345);
    heading->setAlignment(Qt::AlignHCenter);
    Caption(SSPanel2, QStringLiteral("Start Position"), 135, 2235, 1140);
    LabelSelectionBegin = TimeLabel(SSPanel2, "LabelSelectionBegin", 1275, 2205);
    Caption(SSPanel2, QStringLiteral("End Position"), 2370, 2235, 990);
    LabelSelectionEnd = TimeLabel(SSPanel2, "LabelSelectionEnd", 3360, 2205);
    Caption(SSPanel2, QStringLiteral("Duration"), 4500, 2235, 825);
    LabelSelectionDuration = TimeLabel(SSPanel2, "LabelSelectionDuration", 5325, 2205);

    // Stored Splits
    SSPanel1 = Panel(client, "SSPanel1", QStringLiteral("Stored Splits"), 6585, 4980, 5370, 2865);
    buildStoredSplits();

    dlgCommonDialog = new commondialog::CommonDialog(this);
    dlgCommonDialog->setObjectName(QStringLiteral("dlgCommonDialog"));

    // StartupDelayMs is read at this moment, so a test has to shorten it before the window is
    // built; a later change does not reach this timer.
    tmrFormatsDelay = Timer(this, "tmrFormatsDelay", StartupDelayMs);
    tmrFormatsDelay->setSingleShot(true);
    TimerMenuEnabler = Timer(this, "TimerMenuEnabler", 100);
    TimerReload = Timer(this, "TimerReload", 100);
    TimerDisplayWaveform = Timer(this, "TimerDisplayWaveform", 100);
    tmrLoading = Timer(this, "tmrLoading", 100);
    tmrPlaying = Timer(this, "tmrPlaying", 100);
    // This interval is only a starting value: DoNext starts the timer with ExportDelayMs, which
    // replaces it. Changing the pause between two saved splits means changing ExportDelayMs, not
    // this number.
    tmrDelay = Timer(this, "tmrDelay", 2000);
}

} // namespace splitter
