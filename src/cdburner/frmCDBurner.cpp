/*
 * Builds the burner window, prepares a job and closes it again; the steps between are driven by
 * events. The constructor makes the controls and joins the recorder's and the writer's events to
 * their handlers. Form_Load then has to succeed before the window is shown, because the first
 * showEvent queues StartConvert, which works on the song lists filled there. The flags m_waiting
 * and m_ended tell a conversion's end that is still wanted from one that comes too late.
 */
#include "cdburner/frmCDBurner.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "cdburner/BurnConversions.h"
#include "cdburner/CdPictures.h"
#include "engine/Amp3dj.h"
#include "player/dialogs/frmMessage.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace cdburner {

namespace {

// Hands back the same pointer, so that a control is created, named and stored in one expression.
template <class T> T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel* FixedLabel(QWidget* parent, const QString& text, int x, int y, int w, int h = 20)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

// A song's WAV name: its place in the list keeps equal file names apart and the burn in list order.
QString WavNameFor(int song, const QString& fileName)
{
    QString base = QFileInfo(fileName).completeBaseName();
    // A name such as ".mp3" has nothing before its last dot.
    if (base.isEmpty())
        base = QStringLiteral("Track");
    // Room for the number and the extension within a file name's 255 bytes.
    while (base.toUtf8().size() > 240)
        base.chop(1);
    // Song 7 from "01.Intro.mp3" gives "007 01.Intro.wav". The base name goes in last, so a "%1"
    // inside it is not taken for a place to fill.
    return QStringLiteral("%1 %2.wav").arg(song, 3, 10, QLatin1Char('0')).arg(base);
}

} // namespace

frmCDBurner::frmCDBurner(player::frmPlayerMain& player, BurnConversions* conversions, QWidget* parent)
    : QDialog(parent ? parent : &player), m_player(player),
      m_conversions(conversions ? conversions : new RecorderConversions(player.ActiveSoundRecorder1))
{
    m_conversions->setParent(this);
    // The burn button's hook looks for a child of the player with this name to refuse a second
    // burner.
    setObjectName(QStringLiteral("frmCDBurner"));
    setWindowTitle(QStringLiteral("Create CD"));
    setModal(true);
    build();
    connect(m_conversions, &BurnConversions::Finished, this, [this] {
        if (m_ended || !m_waiting || app::BurnConvertDone != 100)
            return;
        // Both are reset before ConvertDone, which may start the next song and set m_waiting
        // again; resetting them afterwards would lose that song's end.
        app::BurnConvertDone = 0;
        m_waiting = false;
        ConvertDone();
    });
    connect(AudioBurner1, &burner::AudioBurner::BurnProgress, this, &frmCDBurner::burnProgress);
    connect(AudioBurner1, &burner::AudioBurner::SessionClosing, this, &frmCDBurner::sessionClosing);
    connect(AudioBurner1, &burner::AudioBurner::BurnFinished, this, &frmCDBurner::burnFinished);
    connect(AudioBurner1, &burner::AudioBurner::BurnError, this, &frmCDBurner::burnError);
}

frmCDBurner::~frmCDBurner() = default;

void frmCDBurner::build()
{
    setFixedSize(530, 300);
    PanelCDBurner = Named(new QFrame(this), QStringLiteral("PanelCDBurner"));
    PanelCDBurner->setGeometry(0, 0, 530, 300);
    FixedLabel(PanelCDBurner, QStringLiteral("CD Drive"), 16, 14, 200);
    cboCDDrive = Named(new QComboBox(PanelCDBurner), QStringLiteral("cboCDDrive"));
    cboCDDrive->setGeometry(16, 36, 498, 26);
    FixedLabel(PanelCDBurner, QStringLiteral("CD Capacity"), 16, 74, 200);
    opt650 = Named(new QRadioButton(QStringLiteral("650 MB"), PanelCDBurner), QStringLiteral("opt650"));
    opt700 = Named(new QRadioButton(QStringLiteral("700 MB"), PanelCDBurner), QStringLiteral("opt700"));
    opt800 = Named(new QRadioButton(QStringLiteral("800 MB"), PanelCDBurner), QStringLiteral("opt800"));
    opt650->setGeometry(16, 96, 100, 22);
    opt700->setGeometry(126, 96, 100, 22);
    opt800->setGeometry(236, 96, 100, 22);
    opt700->setChecked(true);
    FixedLabel(PanelCDBurner, QStringLiteral("Progress"), 16, 132, 200);
    PBCDCap = Named(new QProgressBar(PanelCDBurner), QStringLiteral("PBCDCap"));
    PBCDCap->setGeometry(16, 154, 498, 22);
    // The bar counts whole megabytes: ConvertDone adds each WAV's rounded size.
    PBCDCap->setRange(0, 700);
    PBCDCap->setValue(0);
    lblBurnProgress = Named(FixedLabel(PanelCDBurner, QString(), 16, 182, 498), QStringLiteral("lblBurnProgress"));
    FixedLabel(PanelCDBurner, QStringLiteral("CD will be ejected once burning is complete"), 16, 214, 498);
    Image1 = Named(new QToolButton(PanelCDBurner), QStringLiteral("Image1"));
    Image1->setGeometry(418, 252, 96, 34);
    Image1->setAutoRaise(true);
    Image1->setIcon(AbortPicture());
    Image1->setIconSize(QSize(96, 34));
    Image1->setToolTip(QStringLiteral("Abort"));
    for (int i = 0; i < 3; ++i) {
        // These labels stay hidden and just hold the frames, which are copied to the player
        // window's small CD picture.
        CDFrames[i] = Named(new QLabel(this), QStringLiteral("CD%1").arg(i + 1));
        CDFrames[i]->setPixmap(CdFrame(i, 32));
        CDFrames[i]->hide();
    }

    PanelOption = Named(new QFrame(this), QStringLiteral("PanelOption"));
    PanelOption->setGeometry(0, 0, 530, 300);
    // The panel lies over the whole of PanelCDBurner, so it needs a background of its own to cover
    // those controls.
    PanelOption->setAutoFillBackground(true);
    PanelOption->setFrameShape(QFrame::StyledPanel);
    lblOptions = Named(FixedLabel(PanelOption, QStringLiteral("CD capacity reached - select an option"), 16, 16, 498, 44),
                       QStringLiteral("lblOptions"));
    lblOptions->setWordWrap(true);
    optCDGroup = new QButtonGroup(this);
    const QString choices[] = {QStringLiteral("Stop and remove some songs from the play list."),
                               QStringLiteral("Burn songs converted so far."),
                               QStringLiteral("Burn these songs then insert another blank CD for the remaining songs.")};
    for (int i = 0; i < 3; ++i) {
        optCD[i] = Named(new QRadioButton(choices[i], PanelOption), QStringLiteral("optCD(%1)").arg(i));
        optCD[i]->setGeometry(16, 72 + i * 36, 498, 28);
        // The ids run from 0 and FullChoice is the id plus 1: the third button, id 2, gives choice
        // 3.
        optCDGroup->addButton(optCD[i], i);
    }
    cmdOptOK = Named(new QPushButton(QStringLiteral("OK"), PanelOption), QStringLiteral("cmdOptOK"));
    cmdOptOK->setGeometry(426, 252, 88, 32);
    PanelOption->hide();

    tmrCD = Named(new QTimer(this), QStringLiteral("tmrCD"));
    tmrCD->setInterval(250);
    AudioBurner1 = Named(new burner::AudioBurner(this), QStringLiteral("AudioBurner1"));

    connect(cboCDDrive, &QComboBox::currentIndexChanged, this, [this](int index) { AudioBurner1->setDriveIndex(index); });
    // A click is reported for the button pressed, not for the one that loses its mark, and not for
    // setChecked; Form_Load therefore sets the starting capacity itself.
    connect(opt650, &QRadioButton::clicked, this, [this] { setCapacity(Capacity650, 650); });
    connect(opt700, &QRadioButton::clicked, this, [this] { setCapacity(Capacity700, 700); });
    connect(opt800, &QRadioButton::clicked, this, [this] { setCapacity(Capacity800, 800); });
    connect(cmdOptOK, &QPushButton::clicked, this, &frmCDBurner::cmdOptOK_Click);
    connect(Image1, &QToolButton::clicked, this, &frmCDBurner::Image1_Click);
    connect(tmrCD, &QTimer::timeout, this, &frmCDBurner::tmrCD_Timer);
}

// The byte limit decides when the disc is full and the bar maximum is for display; they change
// together. A change during the job counts from the next finished conversion.
void frmCDBurner::setCapacity(double bytes, int barMaximum)
{
    CapacityBytes = bytes;
    PBCDCap->setMaximum(barMaximum);
}

// A number outside the list gives an empty path, which names no file, instead of an index out of
// range.
QString frmCDBurner::WavPath(int song) const
{
    if (song < 1 || song > WavNames.size())
        return QString();
    return QDir(app::TempFolder()).filePath(WavNames[song - 1]);
}

// The questions come before the song lists and the clearing of the work folder, so a job refused
// here leaves that folder alone.
bool frmCDBurner::Form_Load()
{
    AudioBurner1->Init();
    for (const burner::AudioBurner::Drive& drive : AudioBurner1->Drives())
        cboCDDrive->addItem(drive.Letter + QLatin1Char(' ') + drive.Name);
    cboCDDrive->setCurrentIndex(0);
    // Setting an unchanged index sends no signal, and an empty list has no index 0, so the writer
    // is told directly.
    AudioBurner1->setDriveIndex(0);
    setCapacity(Capacity700, 700);

    const int entries = m_player.ListView1->model() ? m_player.ListView1->model()->rowCount() : 0;
    if (entries == 0) {
        message(QStringLiteral("Play list empty"), QStringLiteral("Add songs to the play list"), 0);
        endJob();
        return false;
    }
    message(QStringLiteral("Burn CD"), QStringLiteral("Burn songs in play list to CD?"), 1);
    // An answer of 1 is Cancel.
    if (player::MessageAnswer == 1) {
        endJob();
        return false;
    }
    message(QStringLiteral("Burn CD"), QStringLiteral("Insert a blank CD"), 0);
    // A written image is never overwritten: say so now, not after every song has been converted.
    if (const QString image = AudioBurner1->ImageInTheWay(); !image.isEmpty()) {
        message(QStringLiteral("Burn CD"),
                QStringLiteral("The image ") + QDir::toNativeSeparators(image) +
                    QStringLiteral(" exists already. Choose another image file or remove it."),
                0);
        endJob();
        return false;
    }

    SongPaths.clear();
    WavNames.clear();
    for (int i = 1; i <= entries; ++i) {
        // The player's selection moves with the loop and is not put back.
        m_player.ListView1->selectRow(i);
        const int index = m_player.ListView1->currentIndex().row();
        // Both lists grow by one entry per pass and must stay in step: a song's number finds its
        // source in one and its WAV name in the other.
        SongPaths << m_player.Amp3dj1->PlayListItem(0, index, 0);
        WavNames << WavNameFor(i, m_player.Amp3dj1->PlayListItem(0, index, 1));
    }
    // ConvertDone counts, and burnDisc adds, whatever file it finds under a song's name, so
    // leftovers of an earlier job have to go first.
    app::RemoveWorkFiles(app::TempFolder());
    return true;
}

// The job starts at the first showing. When burnFinished shows the window again for another disc,
// JobStarted keeps a second chain from starting, as burnFinished calls StartConvert itself.
void frmCDBurner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (JobStarted)
        return;
    JobStarted = true;
    // Queued so that the showing completes first; the window may be closed before the timer fires,
    // hence the check of m_ended.
    QTimer::singleShot(0, this, [this] {
        if (!m_ended)
            StartConvert();
    });
}

// After endJob m_ended is already true and the first branch is skipped, which is why Image1_Click
// stops the conversion before it calls endJob.
void frmCDBurner::closeEvent(QCloseEvent* event)
{
    // Closing the window ends the job; a conversion under way is stopped, so nothing more is written.
    if (!m_ended && m_waiting) {
        m_conversions->Stop();
        app::BurnConvertDone = 100;
    }
    if (AudioBurner1->isBurning())
        stopBurnDisplay(); // the burn stops with the window
    m_ended = true;
    m_waiting = false;
    QDialog::closeEvent(event);
}

// The flags are set before closing, so a conversion's end arriving meanwhile starts nothing. The
// window may be set to delete itself on closing; callers return straight after this.
void frmCDBurner::endJob()
{
    m_ended = true;
    m_waiting = false;
    close();
}

// Before the first showing and while hidden for a burn, this window cannot carry a message, so the
// player does.
void frmCDBurner::message(const QString& caption, const QString& text, int style)
{
    player::Message(caption, text, style, isVisible() ? static_cast<QWidget*>(this) : &m_player);
}

// Shows the current frame, then steps on: 0, 1, 2, 0. At 250 ms a frame, one round takes 750 ms.
void frmCDBurner::tmrCD_Timer()
{
    m_player.imgCDSmall->setPixmap(CDFrames[AnimFrame]->pixmap());
    AnimFrame = (AnimFrame + 1) % 3;
}

// Takes the burn's traces off the player window, whether the burn finished, failed or was closed.
void frmCDBurner::stopBurnDisplay()
{
    tmrCD->stop();
    m_player.imgCDSmall->hide();
    m_player.lblBurningCD->clear();
}

} // namespace cdburner
