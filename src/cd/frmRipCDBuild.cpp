// The CD window's controls, at the design's places (twips), and their connections.
#include "cd/frmRipCD.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "filepick/SkinButton.h"
#include "pictureviewer/PictureViewer.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

namespace cdwin {

using app::Px;
using app::SetTwips;
using app::TwipsLabel;
using app::TwipsRect;

namespace {

QPushButton* Push(QWidget* parent, const QString& name, const QString& text, double left, double top, double width,
                  double height)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Without this, Enter could press a button the user did not choose, as dialog buttons are
    // auto-default.
    button->setAutoDefault(false);
    SetTwips(button, left, top, width, height);
    return button;
}

SkinButton* ImageButton(QWidget* parent, const QString& name, const QString& caption, double left, const QString& tip)
{
    // The image buttons share one size and one top, so callers give just the left edge. Their
    // places step by 1245 twips, the width of 1230 plus a gap of 15: 75, 1320, 2565 and so on.
    auto* button = new SkinButton(caption, TwipsRect(0, 0, 1230, 495).size(), SkinButton::Kind::Push, parent);
    button->setObjectName(name);
    button->move(Px(left), Px(660));
    button->setToolTip(tip);
    return button;
}

QFrame* Panel(QWidget* parent, const QString& name, double left, double top, double width, double height)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    // A child frame is see-through by default; the fill keeps the track list underneath from
    // showing between the panel's controls.
    panel->setAutoFillBackground(true);
    SetTwips(panel, left, top, width, height);
    // Children appear together with their window unless hidden beforehand. Form_Load() shows the
    // wizard panel and tmrGetCD_Timer() the waiting panel when they are needed.
    panel->hide();
    return panel;
}

// A small round icon with a letter, for the CD database row and the folder pictures.
QPixmap Icon(QSize size, const QColor& colour, const QString& letter)
{
    QPixmap picture(size);
    // A new pixmap holds undefined pixels; the transparent fill leaves the corners around the
    // circle clear.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(160));
    // The circle is drawn one pixel inside the picture so that its outline is not cut off at the
    // edges.
    painter.drawEllipse(QRectF(picture.rect()).adjusted(1, 1, -1, -1));
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, letter);
    return picture;
}

} // namespace

// The empty-cover picture: a grey disc on a dark square.
QPixmap EmptyCoverPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(QColor(0x30, 0x30, 0x38));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin is 12 percent on each side: a picture 200 wide and high loses 24 at each edge,
    // which leaves a disc of 152. A picture that is not square gives an oval disc.
    const QRectF disc = QRectF(picture.rect()).adjusted(size.width() * 0.12, size.height() * 0.12,
                                                        -size.width() * 0.12, -size.height() * 0.12);
    // The gradient runs from a light centre to a darker rim and ends at half the disc's width, 76
    // in the same example.
    QRadialGradient shine(disc.center(), disc.width() / 2);
    shine.setColorAt(0, QColor(0xe8, 0xe8, 0xf0));
    shine.setColorAt(1, QColor(0x90, 0x90, 0xa0));
    painter.setBrush(shine);
    painter.setPen(QColor(0x60, 0x60, 0x70));
    painter.drawEllipse(disc);
    // The hole is painted in the colour of the square, so it looks cut out of the disc. Its radius
    // is 12 percent of the disc's width, about 18 for a disc of 152.
    painter.setBrush(QColor(0x30, 0x30, 0x38));
    const double hole = disc.width() * 0.12;
    painter.drawEllipse(disc.center(), hole, hole);
    return picture;
}

// Runs once, from the constructor, and its order matters. The help texts must all be in
// m_helpTexts before the loop that installs the event filters, and the controls and timers must
// exist before connectControls() uses their pointers.
void frmRipCD::build()
{
    setObjectName(QStringLiteral("frmRipCD"));
    setWindowTitle(QStringLiteral("CD"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsRect(0, 0, 11340, 5235).size());
    app::CentreWhenShown(this);
    // The background picture: a soft blue wash.
    QPalette background = palette();
    // The fixed size set above already applies, so height() is final here and the wash spans the
    // whole window.
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0, QColor(0xdc, 0xe6, 0xf2));
    wash.setColorAt(1, QColor(0xa8, 0xbc, 0xd6));
    background.setBrush(QPalette::Window, wash);
    setPalette(background);
    setAutoFillBackground(true);

    auto* label2 = TwipsLabel(this, QStringLiteral("Label2"), QStringLiteral("CD Drive >"), 60, 75, 900, 255);
    // m_helpTexts maps a control to the line that eventFilter() puts into lblInfo while the mouse
    // is over that control.
    m_helpTexts.insert(label2, QStringLiteral("Select the drive that contains the audio CD."));
    cboDevices = new QComboBox(this);
    cboDevices->setObjectName(QStringLiteral("cboDevices"));
    cboDevices->setEditable(false);
    SetTwips(cboDevices, 990, 30, 7005, 315);

    auto* image2 = TwipsLabel(this, QStringLiteral("Image2"), QString(), 45, 390, 7950, 765);
    image2->setFrameShape(QFrame::StyledPanel);
    // An empty text still counts as an entry: moving onto the bare strip wipes the help line of
    // the control left before. The entry for the window itself, further down, works the same way.
    m_helpTexts.insert(image2, QString());
    lblInfo = TwipsLabel(this, QStringLiteral("lblInfo"), QString(), 105, 420, 7335, 195);
    const QColor cddbColour(0x2a, 0x6a, 0xb0);
    // The pairs are icon number and left edge, listed from left to right. The gap between icon 4,
    // which ends at 4425, and icon 3 at 5100 holds the CDDB label, from 4500 to 5055.
    const std::pair<int, double> icons[] = {{5, 3600}, {6, 3900}, {4, 4200}, {3, 5100}};
    for (const auto& [index, left] : icons) {
        QLabel* icon = TwipsLabel(this, QStringLiteral("Image%1").arg(index), QString(), left, 420, 225, 225);
        icon->setPixmap(Icon(icon->size(), cddbColour, QString::number(index)));
        Image.insert(index, icon);
    }
    Label3 = TwipsLabel(this, QStringLiteral("Label3"), QStringLiteral("CDDB"), 4500, 420, 555, 225);
    imgFind = TwipsLabel(this, QStringLiteral("imgFind"), QString(), 6750, 390, 255, 255);
    imgFind->setPixmap(Icon(imgFind->size(), QColor(0xc0, 0x70, 0x10), QStringLiteral("?")));
    btnInfo = Push(this, QStringLiteral("btnInfo"), QStringLiteral("i"), 7725, 405, 225, 225);
    btnInfo->setToolTip(QStringLiteral(" Toggle Info On - Off "));
    m_helpTexts.insert(btnInfo, QStringLiteral("Hide or show this information."));

    buildButtons();

    lvwTracks = new QTreeWidget(this);
    lvwTracks->setObjectName(QStringLiteral("lvwTracks"));
    // The rows have no children, so the space for expand arrows is dropped and the check boxes
    // start at the left edge.
    lvwTracks->setRootIsDecorated(false);
    // The labels follow the order of the Column enum, with an empty one for the check box column.
    // A new column has to be added in both places.
    lvwTracks->setHeaderLabels({QString(), QStringLiteral("Track"), QStringLiteral("Start Time"),
                                QStringLiteral("End Time"), QStringLiteral("Length"), QStringLiteral("Track Type")});
    lvwTracks->headerItem()->setTextAlignment(ColType, Qt::AlignCenter);
    lvwTracks->setColumnWidth(ColCheck, 28);
    lvwTracks->setColumnWidth(ColTrack, 200);
    for (int column : {ColStart, ColEnd, ColLength})
        lvwTracks->setColumnWidth(column, 70);
    SetTwips(lvwTracks, 30, 1200, 7965, 3645);
    m_helpTexts.insert(lvwTracks, QStringLiteral("Shows tracks avialable on CD. Click CDDB to get track titles "
                                                 "(requires internet connection)."));

    // The panels lie over the track list and are stacked by creation order, so they must be built
    // after it to appear on top.
    buildCoverColumn();
    buildPanels();

    sbrStatus = new QStatusBar(this);
    sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
    sbrStatus->setSizeGripEnabled(false);
    m_status1 = new QLabel(sbrStatus);
    m_status1->setObjectName(QStringLiteral("Panels(1)"));
    m_status2 = new QLabel(sbrStatus);
    m_status2->setObjectName(QStringLiteral("Panels(2)"));
    // The stretch factors share the width one to three: the disc state gets a quarter and the
    // second text the rest.
    sbrStatus->addWidget(m_status1, 1);
    sbrStatus->addWidget(m_status2, 3);
    // The bar is placed by hand at the bottom: 5235 - 345 = 4890 twips, just below the list, which
    // ends at 1200 + 3645 = 4845.
    sbrStatus->setGeometry(0, height() - Px(345), width(), Px(345));
    m_helpTexts.insert(sbrStatus, QStringLiteral("Shows if CD is loaded or not. Windows takes several seconds to "
                                                 "recognise the CD"));
    m_helpTexts.insert(this, QString());

    Pic = new pictureviewer::PictureViewer(this, QStringLiteral("Pic"));
    Pic->hide();

    // The timers are set up here but not started. The constructor starts Timer1 after build(),
    // Form_Load() starts tmrGetCD when no track was read, and startFlash() starts tmrFlash.
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    tmrGetCD = new QTimer(this);
    tmrGetCD->setInterval(1000);
    tmrFlash = new QTimer(this);
    tmrFlash->setInterval(250);

    // The filter goes to the controls registered so far; a help text added after this loop would
    // not be shown unless its control got the filter separately.
    for (QObject* watched : m_helpTexts.keys()) {
        watched->installEventFilter(this);
        // Without mouse tracking a widget reports moves just while a button is held down. The cast
        // is needed because the map holds plain QObject pointers.
        if (auto* widget = qobject_cast<QWidget*>(watched))
            widget->setMouseTracking(true);
    }
    connectControls();
}

void frmRipCD::buildButtons()
{
    Command1 = ImageButton(this, QStringLiteral("Command1"), QStringLiteral("Select All"), 75,
                           QStringLiteral(" Select all Tracks for Conversion "));
    Command2 = ImageButton(this, QStringLiteral("Command2"), QStringLiteral("Remove All"), 1320,
                           QStringLiteral(" Remove tracks for Conversion "));
    cmdExtract = ImageButton(this, QStringLiteral("cmdExtract"), QStringLiteral("Extract Audio"), 2565,
                             QStringLiteral(" Get Audio from CD "));
    cmdCDDB = ImageButton(this, QStringLiteral("cmdCDDB"), QStringLiteral("Get Info"), 3810,
                          QStringLiteral(" Get CD Info from CDDB "));
    cmdChangeDir = ImageButton(this, QStringLiteral("cmdChangeDir"), QStringLiteral("Rip Folder"), 5055,
                               QStringLiteral(" Change Conversion File Folder "));
    cmdFindCover = ImageButton(this, QStringLiteral("cmdFindCover"), QStringLiteral("Find Cover"), 6300,
                               QStringLiteral(" Find Album Cover "));
    // The button starts hidden but has to exist, because tmrFlash_Timer() raises it at the end of
    // each flash.
    cmdFindCover->hide();
    imgFind->hide();
    Command3 = Push(this, QStringLiteral("Command3"), QStringLiteral("x"), 7620, 765, 255, 255);
    Command3->setToolTip(QStringLiteral(" Close Window "));
    // The table copies the pointers, so it must come after the buttons are created; earlier it
    // would register null as the key. The texts are read as Latin-1.
    const std::pair<QObject*, const char*> help[] = {
        {cmdCDDB, "Retrieves Track, Album, Artist, Year, Genre and Artwork (if available) for the selected CD."},
        {cmdChangeDir, "Change or create a new folder for files converted from this CD."},
        {cmdExtract, "Extract audio from CD and place in to the conversion queue."},
        {cmdFindCover, "Search for album cover artwork."},
        {Command1, "Select all tracks ready for conversion. Select individual tracks by clicking the box next to "
                   "the track."},
        {Command2, "Remove all tracks for conversion. Select individual tracks by clicking the box next to the "
                   "track."},
        {Command3, "Cancel this CD session."},
    };
    for (const auto& [control, text] : help)
        m_helpTexts.insert(control, QString::fromLatin1(text));
}

void frmRipCD::buildCoverColumn()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    // The selector names the frame, so the grey background applies to it alone; a rule without it
    // would pass to the labels and buttons inside.
    frame->setStyleSheet(QStringLiteral("#Frame1 { background: rgb(192, 192, 192); }"));
    SetTwips(frame, 8055, 30, 3240, 4800);
    // Turns window positions into positions inside the frame by taking off the frame's own corner
    // at 8055, 30. The cover at 8505, 855 lands at 450, 825.
    const auto inFrame = [](double left, double top) { return QPointF(left - 8055, top - 30); };
    auto* heading = TwipsLabel(frame, QStringLiteral("imgHeading"), QStringLiteral("Album"), 0, 60, 3240, 450);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(0, 0, 128);"));
    const QPointF name = inFrame(8130, 615);
    lblAlbumName = TwipsLabel(frame, QStringLiteral("lblAlbumName"), QString(), name.x(), name.y(), 3090, 225);
    const QPointF pic = inFrame(8505, 855);
    PicAlbum = TwipsLabel(frame, QStringLiteral("PicAlbum"), QString(), pic.x(), pic.y(), 2385, 2355);
    // A cover is stretched to the label's size without keeping its proportions; m_cover holds the
    // image separately from this display.
    PicAlbum->setScaledContents(true);
    PicAlbum->setFrameShape(QFrame::Box);
    m_helpTexts.insert(PicAlbum, QStringLiteral("Shows the album cover artwork if available. Can take several "
                                                "seconds to load."));
    const QPointF artist = inFrame(8145, 3240);
    lblArtist = TwipsLabel(frame, QStringLiteral("lblArtist"), QString(), artist.x(), artist.y(), 3090, 225);
    for (QLabel* label : {lblAlbumName, lblArtist})
        label->setAlignment(Qt::AlignCenter);
    const QPointF save = inFrame(8535, 3495), print = inFrame(8535, 3930), full = inFrame(8550, 4365);
    cmdSaveCover = Push(frame, QStringLiteral("cmdSaveCover"), QStringLiteral("Save Album Cover"), save.x(), save.y(),
                        2370, 375);
    cmdPrintCover = Push(frame, QStringLiteral("cmdPrintCover"), QStringLiteral("Print CD Cover"), print.x(),
                         print.y(), 2370, 375);
    cmdFullSize = Push(frame, QStringLiteral("cmdFullSize"), QStringLiteral("View full size"), full.x(), full.y(),
                       2370, 375);
    // There is no cover yet, so the three buttons start disabled. The call needs all of them
    // created, and Timer1_Timer() repeats it when the drive has no disc.
    setCoverButtons(false);
}

void frmRipCD::buildPanels()
{
    // The controls below are children of the panel, so their positions count from its corner and
    // they show and hide with it.
    PanelFolder = Panel(this, QStringLiteral("PanelFolder"), 1170, 1320, 6060, 3435);
    auto* title = TwipsLabel(PanelFolder, QStringLiteral("Label4"), QStringLiteral("Create folder for this album"), 0,
                             60, 6060, 300);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    TwipsLabel(PanelFolder, QStringLiteral("Label5"), QStringLiteral("Main folder"), 120, 450, 1200, 255);
    lblMainFolder = TwipsLabel(PanelFolder, QStringLiteral("lblMainFolder"), QString(), 1320, 450, 4200, 255);
    Image7 = Push(PanelFolder, QStringLiteral("Image7"), QStringLiteral("..."), 5580, 420, 375, 300);
    TwipsLabel(PanelFolder, QStringLiteral("Label6"), QStringLiteral("Create folder using options below"), 120, 900,
               3300, 255);
    cmdAuto = Push(PanelFolder, QStringLiteral("cmdAuto"), QStringLiteral("Create"), 3600, 870, 1200, 345);
    // Radio buttons with the same parent exclude each other, so checking one clears the other
    // without extra code. The indexes are those Form_Load() uses: 0 for the album folder, 1 for
    // artist and album.
    optFolder.insert(0, new QRadioButton(QStringLiteral("Create folder using album title"), PanelFolder));
    optFolder.insert(1, new QRadioButton(QStringLiteral("Create folders using artist and album title"), PanelFolder));
    for (int i : {0, 1}) {
        optFolder[i]->setObjectName(QStringLiteral("optFolder(%1)").arg(i));
        SetTwips(optFolder[i], 240, 1350 + i * 330, 3900, 285);
    }
    // The two folder sketches share one rectangle, so one must be hidden while the other is shown
    // or their texts would overlap.
    imgAlbum = TwipsLabel(PanelFolder, QStringLiteral("imgAlbum"), QStringLiteral("Music\n  \u2514 Album"), 4320, 1320,
                          1500, 660);
    imgArtistAlbum = TwipsLabel(PanelFolder, QStringLiteral("imgArtistAlbum"),
                                QStringLiteral("Music\n  \u2514 Artist\n      \u2514 Album"), 4320, 1320, 1500, 660);
    TwipsLabel(PanelFolder, QStringLiteral("Label7"), QStringLiteral("Create folder manually"), 120, 2310, 3300, 255);
    cmdManual = Push(PanelFolder, QStringLiteral("cmdManual"), QStringLiteral("Browse..."), 3600, 2280, 1200, 345);
    // The button is centred in the panel: (6060 - 1200) / 2 = 2430.
    cmdPanelClose = Push(PanelFolder, QStringLiteral("cmdPanelClose"), QStringLiteral("Close"), 2430, 2880, 1200, 375);

    PanelWizard = Panel(this, QStringLiteral("PanelWizard"), 2040, 1830, 4035, 2340);
    TwipsLabel(PanelWizard, QStringLiteral("Label8"), QStringLiteral("Wizard"), 120, 60, 3800, 255)
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    QLabel* hint =
        TwipsLabel(PanelWizard, QStringLiteral("lblWizard"),
                   QStringLiteral("Insert an Audio CD into your PC's CD-ROM drive and wait for track information "
                                  "to appear. Select tracks to be converted by clicking on the box next to the "
                                  "track number. Then press the Extract Audio button. If you are connected to "
                                  "the internet, press Get Info to automatically fill in track titles."),
                   120, 360, 3800, 1500);
    // A label keeps plain text on one line otherwise, and this hint is far wider than its 3800
    // twips.
    hint->setWordWrap(true);
    cmdContinue = Push(PanelWizard, QStringLiteral("cmdContinue"), QStringLiteral("Continue"), 1417, 1890, 1200, 345);

    // The label takes the panel's full 2400 by 510, so centring its text centres it in the panel.
    PanelWaiting = Panel(this, QStringLiteral("PanelWaiting"), 3015, 2505, 2400, 510);
    TwipsLabel(PanelWaiting, QStringLiteral("Label9"), QStringLiteral("Waiting for CD..."), 0, 0, 2400, 510)
        ->setAlignment(Qt::AlignCenter);
}

void frmRipCD::connectControls()
{
    // Index changes made by code count as well as the user's, so filling the drive list in
    // Form_Load() also reads the tracks. The new index is not passed on, because ReadTracks() asks
    // DriveIndex() for it.
    connect(cboDevices, &QComboBox::currentIndexChanged, this, [this] { ReadTracks(); });
    connect(Timer1, &QTimer::timeout, this, &frmRipCD::Timer1_Timer);
    connect(tmrGetCD, &QTimer::timeout, this, &frmRipCD::tmrGetCD_Timer);
    connect(tmrFlash, &QTimer::timeout, this, &frmRipCD::tmrFlash_Timer);
    connect(Command1, &QAbstractButton::clicked, this, &frmRipCD::Command1_Click);
    connect(Command2, &QAbstractButton::clicked, this, &frmRipCD::Command2_Click);
    connect(cmdExtract, &QAbstractButton::clicked, this, &frmRipCD::cmdExtract_Click);
    connect(cmdCDDB, &QAbstractButton::clicked, this, &frmRipCD::cmdCDDB_Click);
    connect(cmdChangeDir, &QAbstractButton::clicked, this, &frmRipCD::cmdChangeDir_Click);
    connect(cmdFindCover, &QAbstractButton::clicked, this, &frmRipCD::cmdFindCover_Click);
    connect(Command3, &QPushButton::clicked, this, &frmRipCD::Command3_Click);
    // The signal comes after the check box has taken the click, so the handler can remove a tick
    // just set on a data row.
    connect(lvwTracks, &QTreeWidget::itemClicked, this, [this] { lvwTracks_Click(); });
    connect(btnInfo, &QPushButton::clicked, this, &frmRipCD::btnInfo_Click);
    // The clicked signal leaves out setChecked(), so the choice Form_Load() restores does not run
    // the handler. Each lambda copies i and so keeps its own option index.
    for (int i : {0, 1})
        connect(optFolder[i], &QRadioButton::clicked, this, [this, i] { optFolder_Click(i); });
    connect(Image7, &QPushButton::clicked, this, &frmRipCD::Image7_Click);
    connect(cmdAuto, &QPushButton::clicked, this, &frmRipCD::cmdAuto_Click);
    connect(cmdManual, &QPushButton::clicked, this, &frmRipCD::cmdManual_Click);
    connect(cmdPanelClose, &QPushButton::clicked, this, &frmRipCD::cmdPanelClose_Click);
    connect(cmdContinue, &QPushButton::clicked, this, &frmRipCD::cmdContinue_Click);
    connect(cmdSaveCover, &QPushButton::clicked, this, &frmRipCD::cmdSaveCover_Click);
    connect(cmdFullSize, &QPushButton::clicked, this, &frmRipCD::cmdFullSize_Click);
    connect(cmdPrintCover, &QPushButton::clicked, this, &frmRipCD::cmdPrintCover_Click);
}

bool frmRipCD::eventFilter(QObject* watched, QEvent* event)
{
    // Enter covers the moment the mouse arrives, and moves keep the text right while it stays over
    // the control.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // Looking up the entry tells an empty text from a missing one: an empty text clears the
        // line, while an object that is not in the map leaves it unchanged.
        const auto it = m_helpTexts.constFind(watched);
        if (it != m_helpTexts.constEnd())
            lblInfo->setText(*it);
    }
    // The event goes on to the base class and is not swallowed here, so the control still reacts
    // to the mouse as usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace cdwin
