// The editor window's controls: menus, toolbar, waveform, transport, sliders, status bar, load panel.
#include "editor/frmDialog2.h"

#include "app/CentredWindow.h"

#include "commondialog/CommonDialog.h"
#include "editor/EditorState.h"
#include "editor/frmAACSetup.h"
#include "editor/frmMP3Setup.h"
#include "editor/frmWAVSetup.h"
#include "editor/frmWMASetup.h"
#include "mixer/BWMixer.h"
#include "recorder/ActiveSoundRecorder.h"
#include "slider/Slider.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace editor {

namespace {

// Design sizes are divided by this to give pixels: 9495 / 15 = 633 wide and 6540 / 15 = 436 high
// for the window, 2685 / 15 = 179 for the wave control. The division is on integers, so a size
// that is not a multiple of 15 would be cut down to a whole pixel.
constexpr int Twips = 15;
// 24 of these and five separators fit the window's 633 pixels
constexpr int ToolbarButtonWidth = 25;

// Hands back the pointer it was given, with its concrete type, so a control can be created, named
// and stored in its member in one expression. Ownership does not change: the parent passed to the
// constructor still deletes the widget.
template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The fixed size keeps the four transport buttons alike whatever their captions. Signals are left
// to buildTransport, which connects the buttons once all of them exist.
QPushButton* TransportButton(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* button = Named(new QPushButton(text, parent), name);
    button->setToolTip(tip);
    button->setFixedSize(40, 28);
    return button;
}

} // namespace

// Creates the controls and stores them in the window's public members, so it must run once per
// window and before anything reads those members. The order inside matters: the window's size is
// fixed first because buildTransport and the load panel compute positions from width(), and each
// build function runs before its member is put in the layout.
void frmDialog2::buildWindow()
{
    setObjectName(QStringLiteral("frmDialog2"));
    setWindowTitle(QStringLiteral("Audio Editor"));
    setFixedSize(9495 / Twips, 6540 / Twips);
    // Changing window flags hides a window that is already showing, so this belongs here, before
    // the first show. The maximise button would have no use on a window of fixed size.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    app::CentreWhenShown(this);
    setAutoFillBackground(true);
    // The changed palette also reaches child widgets that set no Window colour of their own, so
    // the panels and labels take the same grey.
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* bar = new QMenuBar(this);
    // A menu bar set this way is placed by the layout above its rows and does not count as one of
    // them, so the toolbar is still the first item added.
    outer->setMenuBar(bar);
    buildMenus(bar);
    buildToolbar();
    outer->addWidget(Toolbar1);

    NCTWavPlayer1 = Named(new wavplayer::NCTWavPlayer(this), "NCTWavPlayer1");
    NCTWavPlayer1->setFixedHeight(2685 / Twips);
    outer->addWidget(NCTWavPlayer1);

    auto* progressRow = new QHBoxLayout;
    lblProgress = Named(new QLabel(QStringLiteral("Progress"), this), "lblProgress");
    lblProgress->setAutoFillBackground(true);
    lblProgress->setFixedWidth(120);
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    // The scale matches the percentage that OnProgress takes, so a value can be set without
    // conversion.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(14);
    progressRow->addWidget(lblProgress);
    progressRow->addWidget(ProgressBar1);
    outer->addLayout(progressRow);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(6, 0, 6, 0);
    auto* left = new QWidget(lower);
    buildTransport(left);
    auto* right = new QWidget(lower);
    buildSliders(right);
    lowerLayout->addWidget(left);
    // Stretch 1 gives the effect sliders the width that the transport side leaves over. The
    // stretch on the row below does the same for height, so the toolbar, waveform and status bar
    // keep their sizes.
    lowerLayout->addWidget(right, 1);
    outer->addWidget(lower, 1);

    buildStatus();
    outer->addWidget(StatusBar1);

    // the load panel floats over the middle of the waveform
    PanelLoad = Named(new QWidget(this), "PanelLoad");
    PanelLoad->setAutoFillBackground(true);
    // The selector goes by object name, so the border and background apply to the panel and not to
    // the labels inside it. Renaming the panel would silently drop this style.
    PanelLoad->setStyleSheet(QStringLiteral("#PanelLoad { background: #d0d0d0; border: 2px outset #e0e0e0; }"));
    auto* panelLayout = new QHBoxLayout(PanelLoad);
    lblInfo = Named(new QLabel(PanelLoad), "lblInfo");
    imgLoadAni = Named(new QLabel(PanelLoad), "imgLoadAni");
    imgLoadAni->setFixedSize(24, 24);
    lblTime = Named(new QLabel(QStringLiteral("0"), PanelLoad), "lblTime");
    panelLayout->addWidget(imgLoadAni);
    panelLayout->addWidget(lblInfo, 1);
    panelLayout->addWidget(lblTime);
    // The panel is in no layout, so it needs explicit geometry: 633 / 2 - 130 = 186, which centres
    // its 260 pixels across the window. It is created after the waveform, and Qt stacks later
    // siblings on top, which is why it covers the wave control rather than lying under it.
    PanelLoad->setGeometry(width() / 2 - 130, 90, 260, 44);
    PanelLoad->hide();

    // The three timers get an interval here but are not started, so nothing ticks while the window
    // is still being built.
    tmrFormatsDelay = Named(new QTimer(this), "tmrFormatsDelay");
    tmrFormatsDelay->setInterval(2000);
    tmrImgLoad = Named(new QTimer(this), "tmrImgLoad");
    tmrImgLoad->setInterval(125);
    tmrPlayTime = Named(new QTimer(this), "tmrPlayTime");
    tmrPlayTime->setInterval(500);

    ActiveSoundRecorder1 = Named(new recorder::ActiveSoundRecorder(this), "ActiveSoundRecorder1");
    Mixer = Named(new mixer::BWMixer(this), "Mixer");
    CommonDialog1 = new commondialog::CommonDialog(this);
}

// The parameter is a plain QWidget so that the header needs no menu bar type. The cast is
// unchecked: the caller must pass a real QMenuBar, as buildWindow does.
void frmDialog2::buildMenus(QWidget* barWidget)
{
    auto* bar = static_cast<QMenuBar*>(barWidget);
    // Adds one named entry and returns its action, so the few entries that are switched on and off
    // later can be kept in members. The window is the context object of the connection, which ends
    // the connection when the window is destroyed.
    auto item = [this](QMenu* menu, const char* name, const char* text, auto slot) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = Named(bar->addMenu(QStringLiteral("&File")), "mnuFile");
    item(file, "mnuNew", "New", [this] { NewFile(); });
    item(file, "mnuOpen", "Open ...", [this] { OpenSourceFile(); });
    item(file, "mnuClose", "Close", [this] { CloseSound(); });
    file->addSeparator();
    struct SaveItem {
        const char* name;
        const char* text;
        int format;
        bool selection;
    };
    // The numbers are the format values SaveSound takes: 0 WAV, 1 MP3, 2 WMA, 3 AAC, 4 M4A, 5 MP4.
    // Each format has two rows, the whole sound and then the selected area. Row order is menu
    // order, so rows can be moved without changing what they save.
    const SaveItem saves[] = {
        {"mnuSaveAsMP3", "Save as MP3", 1, false},
        {"mnuSaveSelectedMP3", "Save Selected Area as MP3", 1, true},
        {"mnuSave", "Save as WAV", 0, false},
        {"mnuSaveSelectedWAV", "Save Selected Area as WAV", 0, true},
        {"mnuSaveAsWMA", "Save as WMA", 2, false},
        {"mnuSaveSelectedWMA", "Save Selected Area as WMA", 2, true},
        {"mnuSaveasAAC", "Save as AAC", 3, false},
        {"mnuSaveSelectedasAAC", "Save Selected Area as AAC", 3, true},
        {"mnuSaveasM4A", "Save as M4A", 4, false},
        {"mnuSaveSelectedasM4A", "Save Selected Area as M4A", 4, true},
        {"mnuSaveasMP4", "Save as MP4", 5, false},
        {"mnuSaveSelectedasMP4", "Save Selected Area as MP4", 5, true},
    };
    for (const SaveItem& s : saves) {
        // The values are copied out because the table is local to this function and the handler
        // runs long after it has returned; capturing the row by reference would dangle. Choosing
        // "Save Selected Area as M4A" ends in SaveSound(4, true), the same call SaveSelectedasM4A
        // makes.
        const int format = s.format;
        const bool selection = s.selection;
        item(file, s.name, s.text, [this, format, selection] { SaveSound(format, selection); });
    }
    file->addSeparator();
    item(file, "mnuConvert", "Convert from Menu ...", [this] { ConvertFormat(); });
    file->addSeparator();
    // Going through close() sends the window a close event, so Exit takes the same path through
    // closeEvent as the title bar's close button.
    item(file, "mnuExit", "Exit", [this] { close(); });

    QMenu* edit = Named(bar->addMenu(QStringLiteral("&Edit")), "mnuEdit");
    item(edit, "mnuUndo", "Undo", [this] { EditUndo(); });
    item(edit, "mnuRedo", "Redo", [this] { EditRedo(); });
    edit->addSeparator();
    item(edit, "mnuSelectAll", "Select All", [this] { EditSelectAll(); });
    item(edit, "mnuCut", "Cut", [this] { EditCut(); });
    item(edit, "mnuCopy", "Copy", [this] { EditCopy(); });
    item(edit, "mnuPaste", "Paste", [this] { EditPaste(); });
    item(edit, "mnuMix", "Mix", [this] { EditMix(); });
    mnuPasteFromFile = item(edit, "mnuPasteFromFile", "Paste from file ...", [this] { PasteFromFile(); });
    // Starts disabled, since no sound is loaded while the window is being built; the action is
    // kept in its member so that it can be enabled later.
    mnuPasteFromFile->setEnabled(false);

    QMenu* view = Named(bar->addMenu(QStringLiteral("&View")), "mnuView");
    item(view, "mnuZoomIn", "Zoom In", [this] { ViewZoomIn(); });
    item(view, "mnuZoomOut", "Zoom Out", [this] { ViewZoomOut(); });
    item(view, "mnuFull", "Full", [this] { ViewZoomFull(); });
    // the tag-entry dialog is the converter's, reached through the program's wiring where it exists
    mnuIDInfo = item(view, "mnuIDInfo", "ID Info", [this] { showTagEntry(); });
    // The hook is tested once, while the menu is built, so it has to be set before the window is
    // created for the entry to start enabled.
    mnuIDInfo->setEnabled(static_cast<bool>(ShowTagEntry));

    mnuEncoding = Named(bar->addMenu(QStringLiteral("Encoding Options")), "mnuEncoding");
    // The handlers capture the window, not the dialog, so the dialog pointer is read when the
    // entry is chosen. At this point the member is still null, and a captured copy would stay null
    // for good.
    item(mnuEncoding, "mnuMP3Encoder", "MP3 Encoding", [this] { showEncoderDialog(MP3Setup); });
    item(mnuEncoding, "mnuWMAEncoder", "WMA Encoding", [this] { showEncoderDialog(WMASetup); });
    item(mnuEncoding, "mnuAACEncoder", "AAC / M4A / MP4 Encoding", [this] {
        // Created on first use and then reused, so the settings made in it last as long as the
        // window. Being a child of the window, it is deleted with it.
        if (!AACSetup)
            AACSetup = new frmAACSetup(this);
        showEncoderDialog(AACSetup);
    });
    item(mnuEncoding, "mnuWAVSettings", "WAV Format", [this] { showEncoderDialog(WAVSetup); });
    // Disabling the menu itself blocks all four encoder entries at once, without touching their
    // own enabled states.
    mnuEncoding->setEnabled(false);
}

void frmDialog2::buildToolbar()
{
    Toolbar1 = Named(new QToolBar(this), "Toolbar1");
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar1->setMovable(false);
    Toolbar1->setContentsMargins(0, 0, 0, 0);
    // 24 buttons and five separators across the window's fixed width: short captions in a small font on
    // buttons of one fixed width, the full name in the tool tip, so none falls into the overflow menu
    Toolbar1->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } "
                                           "QToolButton { padding: 0px; margin: 0px; font-size: 7pt; }"));
    struct Button {
        const char* key;
        const char* tip;
        const char* text;
    };
    // Each inner array is one block of buttons between separators. Entries not filled in are
    // zeroed, so their key is null, and the loop below stops there. The longest group has 7 of the
    // 8 places, and a group of 8 would simply run to the end of its array. A seventh group needs
    // both this bound and the loop's limit raised.
    const Button groups[6][8] = {
        {{"New", "New", "New"}, {"Open", "Open", "Open"}, {"Save", "Save", "Save"}, {"Convert", "Convert", "Conv"}},
        {{"Cut", "Cut (select an area first)", "Cut"},
         {"Copy", "Copy (select an area first)", "Copy"},
         {"Paste", "Paste (select an position first)", "Pst"},
         {"Mix", "Mix", "Mix"}},
        {{"Undo", "Undo", "Undo"}, {"Redo", "Redo", "Redo"}},
        {{"ZoomIn", "ZoomIn (select an area first)", "Z+"}, {"ZoomOut", "ZoomOut", "Z-"}, {"Full", "Full", "1:1"}},
        {{"Amplify+", "Amplify increase", "A+"},
         {"Amplify-", "Amplify decrease", "A-"},
         {"Null", "Null signal (select an area first)", "Null"},
         {"InsSilence", "Insert silence (select a position first)", "Sil"}},
        {{"FadeIn", "Fade In (select an area first)", "FIn"},
         {"FadeOut", "FadeOut (select an area first)", "FOut"},
         {"Invert", "Invert", "Inv"},
         {"Reverse", "Reverse", "Rev"},
         {"Normalize", "Normalize", "Norm"},
         {"Echo", "Echo", "Echo"},
         {"Stretch", "Stretch", "Str"}},
    };
    for (int g = 0; g < 6; ++g) {
        // The separator goes before every group but the first, which gives five for six groups.
        // The 24 buttons of 25 pixels take 600 of the 633 available, leaving 33 for the
        // separators, so one more button would leave just 8.
        if (g > 0)
            Toolbar1->addSeparator();
        for (const Button& b : groups[g]) {
            if (!b.key)
                break;
            // The key, not the caption, identifies the command: it goes into the object name
            // ("Toolbar1:Amplify+"), the action's data and the handler. Captions such as "A+" can
            // be changed freely, while a changed key must also be changed in RunToolbarKey.
            const QString key = QString::fromLatin1(b.key);
            QAction* action = Toolbar1->addAction(QString::fromLatin1(b.text));
            action->setObjectName(QStringLiteral("Toolbar1:") + key);
            action->setData(key);
            action->setToolTip(QString::fromLatin1(b.tip));
            // The toolbar makes its own button for the action, and this is the way to reach it.
            // The width is fixed on that button because an action has no size.
            if (QWidget* button = Toolbar1->widgetForAction(action))
                button->setFixedWidth(ToolbarButtonWidth);
            connect(action, &QAction::triggered, this, [this, key] {
                setCursor(Qt::WaitCursor);
                RunToolbarKey(key);
            });
        }
    }
}

void frmDialog2::buildTransport(QWidget* area)
{
    // Row 0 holds the buttons, time and lamp across all three columns. Below it the volume slider
    // fills column 0 for rows 1 to 3, beside the punch controls in columns 1 and 2.
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    cmdToStart = TransportButton(area, "cmdToStart", QStringLiteral("|<"), QStringLiteral(" Rewind "));
    cmdPlay = TransportButton(area, "cmdPlay", QStringLiteral(">"), QStringLiteral(" Play "));
    cmdStop = TransportButton(area, "cmdStop", QStringLiteral("[]"), QStringLiteral(" Stop "));
    cmdPause = TransportButton(area, "cmdPause", QStringLiteral("||"), QStringLiteral(" Pause "));
    for (QPushButton* b : {cmdToStart, cmdPlay, cmdStop, cmdPause})
        row->addWidget(b);
    lblPosn = Named(new QLabel(QStringLiteral("00:00"), area), "lblPosn");
    lblPosn->setToolTip(QStringLiteral(" Time "));
    lblPosn->setStyleSheet(
        QStringLiteral("background: black; color: #00ff00; padding: 2px 6px; font: bold 11pt monospace;"));
    LED = Named(new QLabel(area), "LED");
    LED->setFixedSize(14, 14);
    row->addWidget(lblPosn);
    row->addWidget(LED);
    row->addStretch(1);
    grid->addLayout(row, 0, 0, 1, 3);

    // The slider's constructor takes the maximum and then the starting value, so the volume starts
    // halfway, at 50 of 100.
    Volume = Named(new slider::Slider(100, 50, area), "Volume");
    Volume->setOrientation(Qt::Vertical);
    Volume->setFixedHeight(90);
    grid->addWidget(Volume, 1, 0, 3, 1);
    cmdPunchInOut = Named(new QPushButton(QStringLiteral("Punch In"), area), "cmdPunchInOut");
    lblStart = Named(new QLabel(area), "lblStart");
    lblEnd = Named(new QLabel(area), "lblEnd");
    for (QLabel* box : {lblStart, lblEnd}) {
        box->setFrameShape(QFrame::Box);
        box->setMinimumWidth(80);
    }
    cmdSelect = Named(new QPushButton(QStringLiteral("Select"), area), "cmdSelect");
    cmdSelect->setEnabled(false);
    imgStopPlayToSelect = Named(new QLabel(QStringLiteral("Stop, then Select"), area), "imgStopPlayToSelect");
    // Hiding it explicitly matters: a child that was never hidden would appear together with the
    // window.
    imgStopPlayToSelect->hide();
    grid->addWidget(cmdPunchInOut, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("In"), area), 2, 1);
    grid->addWidget(lblStart, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Out"), area), 3, 1);
    grid->addWidget(lblEnd, 3, 2);
    grid->addWidget(cmdSelect, 1, 2);
    grid->addWidget(imgStopPlayToSelect, 4, 1, 1, 2);

    // off the visible area as designed: the record gain only travels with the settings
    Gain = Named(new slider::Slider(100, 50, this), "Gain");
    // Positions from here on are in window coordinates, as the parent is the window and not the
    // transport area. With a width of 633 the slider starts at x = 643, past the right edge, so it
    // is clipped away but still holds its value. This needs the fixed size set earlier in
    // buildWindow.
    Gain->setGeometry(width() + 10, 0, 20, 90);
    VUGain = Named(new QProgressBar(this), "VUGain");
    VUGain->setRange(0, 100);
    VUGain->setGeometry(width() + 40, 0, 10, 90);
    Check6 = Named(new QCheckBox(QStringLiteral("AGC"), this), "Check6");
    Check6->setChecked(true);
    Check6->setGeometry(width() + 60, 0, 60, 20);
    auto* autoGain = new QLabel(QStringLiteral("Auto Gain"), this);
    autoGain->setGeometry(width() + 60, 20, 80, 20);
    // follows the volume and the output level, hidden as designed
    VUVolume = Named(new QProgressBar(area), "VUVolume");
    VUVolume->setRange(0, 100);
    VUVolume->setOrientation(Qt::Vertical);
    // It belongs to the transport area but to no layout, so without this it would be drawn over
    // the controls in the area's top left corner.
    VUVolume->hide();

    connect(cmdPlay, &QPushButton::clicked, this, [this] { PlayClicked(); });
    connect(cmdPause, &QPushButton::clicked, this, [this] { PauseClicked(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { StopClicked(); });
    connect(cmdToStart, &QPushButton::clicked, this, [this] { RewindClicked(); });
    connect(cmdPunchInOut, &QPushButton::clicked, this, [this] { PunchClicked(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { SelectClicked(); });
}

void frmDialog2::buildSliders(QWidget* area)
{
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    auto* heading = new QLabel(QStringLiteral("Effects Parameters"), area);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(heading, 0, 0, 1, 4);
    struct Row {
        // Points at the window's member, so the loop can both create the slider and store it
        // there.
        slider::Slider** slider;
        const char* name;
        const char* group;
        const char* label;
        int maximum;
        int value;
    };
    // The last two numbers are the slider's maximum and starting value. Row order decides the
    // place in the grid: the first four go down the left half, the next four down the right.
    const Row rows[] = {
        {&SlAmpInc, "SlAmpInc", "Amplify", "Inc", 100, 25},
        {&SlAmpDec, "SlAmpDec", "Amplify", "Dec", 100, 25},
        {&SlNormalize, "SlNormalize", "Normalize", "Percent", 100, 98},
        {&SlEchoDelay, "SlEchoDelay", "Echo", "Delay", 1000, 150},
        {&SlEchoAmp, "SlEchoAmp", "Echo", "Amplitude", 100, 30},
        {&SlStretch, "SlStretch", "Stretch", "Percent", 200, 120},
        {&SlFadeStart, "SlFadeStart", "Fade In/Out", "Amp Start", 100, 0},
        {&slFadeEnd, "slFadeEnd", "Fade In/Out", "Amp End", 100, 100},
    };
    int index = 0;
    for (const Row& r : rows) {
        *r.slider = Named(new slider::Slider(r.maximum, r.value, area), r.name);
        auto* value = new QLabel(area);
        value->setFixedWidth(32);
        // Set by hand because valueChanged fires on a change and not for the starting value;
        // without it the number would stay blank until the slider moved. The fixed width above
        // keeps the slider's length steady as the number grows from one digit to four.
        value->setNum(r.value);
        // setNum also exists for double, so the int version has to be picked explicitly for the
        // connection to compile.
        connect(*r.slider, &QSlider::valueChanged, value, qOverload<int>(&QLabel::setNum));
        // Row 0 is taken by the heading, hence the 1. Each cell spans two grid columns, hence the
        // 2. The stretch slider has index 5: 1 + 5 % 4 = row 2, and 5 / 4 * 2 = column 2, so it is
        // second on the right.
        const int row = 1 + index % 4;
        const int col = (index / 4) * 2;
        auto* label =
            new QLabel(QStringLiteral("%1 %2").arg(QString::fromLatin1(r.group), QString::fromLatin1(r.label)), area);
        label->setStyleSheet(QStringLiteral("font-size: 8pt;"));
        auto* cell = new QVBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(label);
        auto* line = new QHBoxLayout;
        line->addWidget(*r.slider);
        line->addWidget(value);
        cell->addLayout(line);
        grid->addLayout(cell, row, col, 1, 2);
        // hidden until the window first paints, as designed (the fade sliders show from the start)
        if (r.slider != &SlFadeStart && r.slider != &slFadeEnd)
            (*r.slider)->hide();
        ++index;
    }
}

void frmDialog2::buildStatus()
{
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const int widths[5] = {150, 110, 110, 110, 80};
    for (int i = 0; i < 5; ++i) {
        StatusPanels[i] = Named(new QLabel(StatusBar1), "");
        // Panel names count from 1 while the array counts from 0, so StatusPanels[0] is
        // "Panel(1)". The name is built at run time, which is why it is set here rather than
        // through Named.
        StatusPanels[i]->setObjectName(QStringLiteral("Panel(%1)").arg(i + 1));
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        // The first panel alone has a stretch and takes the spare width. The minimum widths add up
        // to 560, which fits the 633 pixels of the window.
        StatusBar1->addWidget(StatusPanels[i], i == 0 ? 1 : 0);
    }
}

} // namespace editor
