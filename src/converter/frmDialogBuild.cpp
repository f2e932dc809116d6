// The converter window's controls, placed as the design lays them out (twips, 15 to a pixel).
#include "converter/CompletionSound.h"
#include "converter/ConverterPictures.h"
#include "converter/frmDialog.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "commondialog/CommonDialog.h"
#include "filepick/SkinButton.h"
#include "player/skin/EventHook.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace converter {

using app::Px;
using app::SetTwips;
using app::TwipsLabel;
using app::TwipsRect;

namespace {

// Only the corner is converted from twips; the size comes from the pixmap, which is already in
// pixels, so the picture is neither scaled nor cropped. The parent owns the label.
QLabel* Picture(QWidget* parent, const QString& name, const QPixmap& picture, double left, double top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(picture);
    label->setGeometry(QRect(QPoint(Px(left), Px(top)), picture.size()));
    return label;
}

// The size goes through TwipsRect into the constructor and the position follows with move, so 1005
// by 870 twips gives a button of 67 by 58 pixels. With no tip the tooltip is left unset.
SkinButton* Button(QWidget* parent, const QString& name, const QString& caption, double left, double top, double width,
                   double height, const QString& tip = QString())
{
    auto* button = new SkinButton(caption, TwipsRect(0, 0, width, height).size(), SkinButton::Kind::Push, parent);
    button->setObjectName(name);
    button->move(Px(left), Px(top));
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

// A button without a place in the layout, there to carry a click signal that build() connects. The
// explicit hide matters: a child that was never hidden would appear together with its window.
QPushButton* HiddenCommand(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->hide();
    return button;
}

// Runs `click` on a left-button release over the control.
void OnClick(QWidget* control, std::function<void()> click)
{
    control->setCursor(Qt::PointingHandCursor);
    // The callback is moved into the hook's own lambda, so it stays valid after this function has
    // returned. A release is reported as handled, every other event as not handled.
    new player::EventHook(control, [click = std::move(click)](QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease) {
            click();
            return true;
        }
        return false;
    });
}

} // namespace

// Creates all controls first and wires them afterwards. The sub-builders fill members such as
// cmdChangeDir, btnStartConversion and lstQueue that the connects below use, so a control must
// exist before its connect line. Child controls are owned by the window through their parent.
void frmDialog::build()
{
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("Velbrook Audio Batch Converter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 7140 by 7440 twips are 476 by 496 pixels. The places below are fixed numbers for this size,
    // so the window must not be resizable.
    setFixedSize(TwipsRect(0, 0, 7140, 7440).size());
    app::CentreWhenShown(this, app::CentreOn::Screen);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(224, 224, 224));
    colours.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(colours);
    // The design's small dialog font, so that the texts fit their places.
    QFont small = font();
    // Must come before the sub-builders: buildFormat() copies the window font for its bold
    // heading, and its shrinking loop counts in pixel sizes. A font set in points reports a pixel
    // size of -1, which would end that loop at once.
    small.setPixelSize(11);
    setFont(small);

    // Siblings stack in the order they are created, so the banner comes first and the buttons on
    // the same strip lie on top of it.
    Picture(this, QStringLiteral("imgBanner"), BannerPicture(TwipsRect(0, 0, 7140, 870).size()), 0, 0);
    btnSelectFiles = Button(this, QStringLiteral("btnSelectFiles"), QStringLiteral("Select Files"), 15, 0, 1005, 870,
                            QStringLiteral(" Select files for batch conversion "));
    btnSelectFolder = Button(this, QStringLiteral("btnSelectFolder"), QStringLiteral("Output Folder"), 1095, 0, 990,
                             870, QStringLiteral(" Select a folder for the converted files "));
    btnConvertCD = Button(this, QStringLiteral("btnConvertCD"), QStringLiteral("Convert CD"), 2160, 0, 990, 870,
                          QStringLiteral(" Convert audio CD "));
    Image5 = Button(this, QStringLiteral("Image5"), QStringLiteral("Setup"), 3225, 0, 990, 870,
                    QStringLiteral(" Set encoder options "));
    Picture(this, QStringLiteral("imgTitle"), TitlePicture(TwipsRect(0, 0, 2325, 360).size()), 4440, 240);

    // These four set members and do not depend on each other's controls, but all must have run
    // before the connects further down.
    buildQueue();
    buildFormat();
    buildOutput();
    buildBottom();

    cmdAddFile = HiddenCommand(this, QStringLiteral("cmdAddFile"), QStringLiteral("Select Files"));
    cmdSetOutputDir = HiddenCommand(this, QStringLiteral("cmdSetOutputDir"), QStringLiteral("Set Output Directory"));
    cmdConvert = HiddenCommand(this, QStringLiteral("cmdConvert"), QStringLiteral("Convert"));
    CommonDialog1 = new commondialog::CommonDialog(this);

    connect(btnSelectFiles, &QAbstractButton::clicked, this, &frmDialog::btnSelectFiles_Click);
    connect(btnSelectFolder, &QAbstractButton::clicked, this, &frmDialog::btnSelectFolder_Click);
    // The small "..." button beside the folder line shares its handler with the Output Folder
    // button, so a change there affects both.
    connect(cmdChangeDir, &QAbstractButton::clicked, this, &frmDialog::btnSelectFolder_Click);
    connect(cmdAddFile, &QAbstractButton::clicked, this, &frmDialog::cmdAddFile_Click);
    connect(cmdSetOutputDir, &QAbstractButton::clicked, this, &frmDialog::cmdSetOutputDir_Click);
    connect(cmdConvert, &QAbstractButton::clicked, this, &frmDialog::cmdConvert_Click);
    connect(btnStartConversion, &QAbstractButton::clicked, this, &frmDialog::btnStartConversion_Click);
    connect(btnAbort, &QAbstractButton::clicked, this, &frmDialog::btnAbort_Click);
    // The menu member is read at the click, not when connecting. The choice itself is handled by
    // the item's own triggered connection, made in buildFormat().
    connect(btnChangeFormat, &QAbstractButton::clicked, this, [this] { mnuFormats->exec(QCursor::pos()); });
    connect(btnHide, &QAbstractButton::clicked, this, &frmDialog::btnHide_Click);
    connect(bntQuit, &QAbstractButton::clicked, this, &frmDialog::bntQuit_Click);
    connect(lstQueue, &QListWidget::itemDoubleClicked, this, &frmDialog::lstQueue_DblClick);

    connect(btnConvertCD, &QAbstractButton::clicked, this, &frmDialog::btnConvertCD_Click);
    connect(Image5, &QAbstractButton::clicked, this, &frmDialog::Image5_Click);
    NCTWavPlayer1 = new wavplayer::NCTWavPlayer(this);
    NCTWavPlayer1->setObjectName(QStringLiteral("NCTWavPlayer1"));
    NCTWavPlayer1->hide();

    // The three timers are given an interval and a handler here but are not started. None is
    // single-shot, so once started each keeps firing, every 2 seconds, 3 seconds or 100
    // milliseconds, until it is stopped.
    tmr99 = new QTimer(this);
    tmr99->setInterval(2000);
    connect(tmr99, &QTimer::timeout, this, &frmDialog::tmr99_Timer);
    TmrEndConvert = new QTimer(this);
    TmrEndConvert->setInterval(3000);
    connect(TmrEndConvert, &QTimer::timeout, this, &frmDialog::TmrEndConvert_Timer);
    tmrGraphic = new QTimer(this);
    tmrGraphic->setInterval(100);
    connect(tmrGraphic, &QTimer::timeout, this, &frmDialog::tmrGraphic_Timer);
    MMControl = new CompletionSound(this);
}

void frmDialog::buildQueue()
{
    TwipsLabel(this, QString(), QStringLiteral("Conversion Queue"), 180, 990, 2000, 210);
    // Row n here shows the entry's name, and row n of lstFullFileName holds its full path. The run
    // and the CD path pair the two by row number, so whatever adds, removes or clears rows must do
    // it in both lists.
    lstQueue = new QListWidget(this);
    lstQueue->setObjectName(QStringLiteral("lstQueue"));
    SetTwips(lstQueue, 150, 1230, 6825, 2220);
    QPalette colours = lstQueue->palette();
    colours.setColor(QPalette::Base, QColor(253, 253, 236));
    colours.setColor(QPalette::Text, QColor(0, 0, 128));
    lstQueue->setPalette(colours);
    lstFullFileName = new QListWidget(this);
    lstFullFileName->setObjectName(QStringLiteral("lstFullFileName"));
    lstFullFileName->hide();
    lblCurrentFileName = TwipsLabel(this, QStringLiteral("lblCurrentFileName"), QString(), 150, 1230, 6825, 210);
    lblCurrentFileName->hide(); // lies under the queue
    // Shown by btnConvertCD_Click() while the CD window is being prepared, and hidden again by
    // finishCD() however that path ends.
    lblReadingDisk =
        TwipsLabel(this, QStringLiteral("lblReadingDisk"), QStringLiteral("Reading Disc...."), 2055, 900, 1320, 195);
    lblReadingDisk->hide();
}

void frmDialog::buildFormat()
{
    QFont bold = font();
    bold.setBold(true);
    TwipsLabel(this, QString(), QStringLiteral("Conversion Format"), 2775, 3555, 2000, 210)->setFont(bold);
    TwipsLabel(this, QString(), QStringLiteral("Audio files and CD's will be converted to this format"), 1395, 3780,
               5000, 210);
    // The coloured bar and the caption are two siblings with the same rectangle. The bar is made
    // first so that the caption is drawn over it.
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("picFormatBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setStyleSheet(QStringLiteral("#picFormatBar { background: rgb(200, 214, 236); border-radius: 3px; }"));
    SetTwips(bar, 720, 4080, 5565, 210);
    lblConversionFormat = TwipsLabel(this, QStringLiteral("lblConversionFormat"), QString(), 720, 4080, 5565, 210);
    lblConversionFormat->setAlignment(Qt::AlignCenter);
    // The bar is as wide as the design's small font needed; a wider system font gets smaller until every
    // format's caption fits whole.
    QFont captionFont = lblConversionFormat->font();
    // Captures the font by reference, so each call measures the size the loop has just set. The
    // bar's 5565 twips are 371 pixels; less 4 for a margin, a caption of 367 pixels still fits and
    // one of 368 does not.
    const auto fits = [&] {
        const QFontMetrics metrics(captionFont);
        for (const QuickFormat& quick : QuickFormats)
            if (metrics.horizontalAdvance(QLatin1String(quick.itemCaption)) > lblConversionFormat->width() - 4)
                return false;
        return true;
    };
    // Shrinks one pixel at a time and stops at 8 even if a caption is still too wide, so the text
    // stays readable and the loop ends. From 11 pixels it takes at most three steps.
    while (!fits() && captionFont.pixelSize() > 8)
        captionFont.setPixelSize(captionFont.pixelSize() - 1);
    lblConversionFormat->setFont(captionFont);
    btnChangeFormat = Button(this, QStringLiteral("btnChangeFormat"), QStringLiteral("Change"), 2895, 4395, 1110, 330);

    mnuFormats = new QMenu(QStringLiteral("Formats"), this);
    mnuFormats->setObjectName(QStringLiteral("mnuFormats"));
    // QuickMenuOrder decides only the order on screen. Its numbers index QuickFormats and mnuTo
    // alike and are what mnuFormat_Click() receives, so the menu can be reordered without touching
    // the handler.
    for (int index : QuickMenuOrder) {
        const QuickFormat& quick = QuickFormats[static_cast<size_t>(index)];
        // The caption is the item's name without its first three characters; the whole name
        // becomes the object name.
        QAction* item = mnuFormats->addAction(QString::fromLatin1(quick.menuItem).mid(3));
        item->setObjectName(QLatin1String(quick.menuItem));
        mnuTo[index] = item;
        // The index is captured by value, since the loop variable is gone by the time an item is
        // chosen.
        connect(item, &QAction::triggered, this, [this, index] { mnuFormat_Click(index); });
    }
}

void frmDialog::buildOutput()
{
    const QSize tick = TwipsRect(0, 0, 210, 210).size();
    const char* texts[] = {"Convert to same folders as original audio files", "Create mirror folders"};
    // The index is the mode number DoSaveType() takes: 0 for the source folders, 1 for mirror
    // folders. Both start with the cross; Form_Load() redraws a stored mode by switching it twice.
    for (int i = 0; i < 2; ++i) {
        const double top = i == 0 ? 4920 : 5280;
        imgOutputTo[i] = Picture(this, QStringLiteral("imgOutputTo(%1)").arg(i), CrossPicture(tick), 1905, top);
        lblOutputTo[i] =
            TwipsLabel(this, QStringLiteral("lblOutputTo(%1)").arg(i), QLatin1String(texts[i]), 2205, top, 3800, 210);
        // Picture and text both switch the mode. The casts give the braced list one common element
        // type, which it needs to be deduced.
        for (QWidget* control : {static_cast<QWidget*>(imgOutputTo[i]), static_cast<QWidget*>(lblOutputTo[i])})
            OnClick(control, [this, i] { DoSaveType(i); });
    }
    // Made before the folder label and the "..." button, which are siblings inside its outline and
    // so lie above it.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150);"));
    SetTwips(frame, 1080, 5640, 5745, 315);
    lblSaveDir = TwipsLabel(this, QStringLiteral("lblSaveDir"), QString(), 1170, 5700, 5220, 195);
    cmdChangeDir = Button(this, QStringLiteral("cmdChangeDir"), QStringLiteral("..."), 6525, 5700, 210, 210,
                          QStringLiteral(" Change Conversion Folder "));
}

void frmDialog::buildBottom()
{
    lblTo = TwipsLabel(this, QStringLiteral("lblTo"), QString(), 600, 6090, 2400, 210);
    TwipsLabel(this, QString(), QStringLiteral("File no"), 3450, 6090, 600, 210);
    lblFileNo = TwipsLabel(this, QStringLiteral("lblFileNo"), QString(), 4080, 6090, 600, 210);
    TwipsLabel(this, QString(), QStringLiteral("of"), 4710, 6090, 300, 210);
    lblTotFiles = TwipsLabel(this, QStringLiteral("lblTotFiles"), QString(), 5040, 6090, 900, 210);

    Picture(this, QStringLiteral("picProgress"), ProgressBackground(TwipsRect(0, 0, 6285, 570).size()), 375, 6360);
    // Builds one progress bar: a white panel of 302 by 6 pixels and a blue strip inside it. The
    // panel is returned and the strip handed out through `inner`. The strip needs its own style
    // because the panel's background rule also reaches its children.
    const auto bar = [this](const QString& panelName, const QString& barName, double top, QWidget** inner) {
        auto* panel = new QFrame(this);
        panel->setObjectName(panelName);
        panel->setStyleSheet(QStringLiteral("background: rgb(255, 255, 255);"));
        SetTwips(panel, 1695, top, 4530, 90);
        auto* progress = new QFrame(panel);
        progress->setObjectName(barName);
        progress->setStyleSheet(QStringLiteral("background: rgb(40, 90, 180);"));
        // Starts at zero width, an empty bar. The height is read from the panel, so the panel must
        // have been sized before this line.
        progress->setGeometry(0, 0, 0, panel->height());
        *inner = progress;
        return panel;
    };
    FileProg = bar(QStringLiteral("FileProg"), QStringLiteral("ProgressConvert"), 6525, &ProgressConvert);
    TotalProg = bar(QStringLiteral("TotalProg"), QStringLiteral("ProgressTotal"), 6675, &ProgressTotal);
    // The busy image that runs through the item bar's panel while the recorder works.
    auto* scroller = new QFrame(FileProg);
    scroller->setObjectName(QStringLiteral("Scroller"));
    scroller->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(255, 255, "
                                           "255), stop:0.5 rgb(40, 90, 180), stop:1 rgb(255, 255, 255));"));
    // Starts just left of the panel: at -1590 with a width of 1590 its right edge is at 0, and a
    // child is clipped to its parent, so nothing shows until it is moved right.
    SetTwips(scroller, -1590, 0, 1590, 90);
    scroller->hide();
    Scroller = scroller;
    // The decode's notice, where the item bar stands while it is hidden.
    lblaac = TwipsLabel(this, QStringLiteral("lblaac"), QString(), 1695, 6390, 4530, 210);
    lblaac->hide();
    // The events frame lies outside the window's client area: the run writes its status line there, but the
    // user never sees it (it would sit over the output folder's line).
    auto* events = new QFrame(this);
    events->setObjectName(QStringLiteral("frmEvent"));
    SetTwips(events, 375, 5820, 6285, 210);
    events->hide();
    // A child of the hidden frame, so it stays invisible without a hide of its own, and its text
    // can still be set and cleared.
    viewEvent = TwipsLabel(events, QStringLiteral("viewEvent"), QString(), 0, 0, 6285, 210);

    btnStartConversion =
        Button(this, QStringLiteral("btnStartConversion"), QStringLiteral("Start"), 2235, 7020, 1110, 330);
    // A disabled button emits no click, so a run cannot be started from here while the queue is
    // still empty after the build.
    btnStartConversion->setEnabled(false);
    bntQuit = Button(this, QStringLiteral("bntQuit"), QStringLiteral("Quit"), 3450, 7020, 1110, 330);
    // Takes exactly the place of Quit, so only one of the two may be visible at a time; Quit is
    // the one shown at first.
    btnAbort = Button(this, QStringLiteral("btnAbort"), QStringLiteral("Abort"), 3450, 7020, 1110, 330);
    btnAbort->hide();

    // Created last so that, when shown, it covers the Change button and most of the two output
    // choices beneath it. The style names the panel's id to keep its background and border off the
    // Hide button inside.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelHide"));
    panel->setStyleSheet(QStringLiteral("#PanelHide { background: rgb(200, 214, 236); border: 1px solid gray; }"));
    SetTwips(panel, 1440, 4395, 4305, 1170);
    PanelHide = panel;
    // Placed relative to the panel, not the window, and shown or hidden along with it.
    btnHide = Button(panel, QStringLiteral("btnHide"), QStringLiteral("Hide"), 1185, 165, 1995, 345);
    panel->hide();
}

} // namespace converter
