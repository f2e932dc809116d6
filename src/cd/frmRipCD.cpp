// The CD window's life: loading, activation, the track list, the disc poll, the wait for a disc, the
// attention flash, the ticks and the hand-over to the extract window.
#include "cd/frmRipCD.h"

#include "cd/CdHooks.h"
#include "cd/frmExtract.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/SharedState.h"
#include "cddrive/CdDisc.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace cdwin {

// The definition stands in frmRipCDBuild.cpp, outside its unnamed namespace so that it links here.
// A change to the signature must be made in both places.
QPixmap EmptyCoverPicture(QSize size);

namespace {

// A QPointer turns null by itself when the window is destroyed, which is how CdWindow() knows that
// it has gone.
QPointer<frmRipCD> g_window;

// The trailing space is part of the text. ReadTracks() writes this constant and untickDataRows()
// compares against it, so both must keep using it.
const QString DataType = QStringLiteral("Data ");

} // namespace

frmRipCD* CdWindow()
{
    return g_window.data();
}

void ShowRipCD(QWidget* owner, player::frmPlayerMain& player)
{
    // The window lives on the stack: Form_Load() finishes before it is shown, and it is destroyed
    // when the modal loop ends.
    frmRipCD window(player, owner);
    window.Form_Load();
    window.exec();
}

frmRipCD::frmRipCD(player::frmPlayerMain& player, QWidget* parent)
    : QDialog(parent), m_player(player), m_recorder(*player.ActiveSoundRecorder1)
{
    g_window = this;
    // The controls and timers are created here, so it must come before ShowEmptyCover(), which
    // draws into PicAlbum, and before Timer1 is started.
    build();
    ShowEmptyCover();
    connect(&m_recorder, &recorder::ActiveSoundRecorder::CddbConnectionChecked, this,
            [this] { CddbCheck.answered(); });
    // The disc poll runs from the start; a quiet load leaves only it running.
    Timer1->start();
}

frmRipCD::~frmRipCD() = default;

void frmRipCD::Form_Load()
{
    if (app::QuietRipCDLoad == 1)
        return;
    // The work folder's ripped tracks of an earlier session, then the cover chosen then.
    app::RemoveWorkFolderWavs();
    QFile::remove(app::ProgramFile(QStringLiteral("NewPhoto.jpg")));

    app::AlbumTrackTitles = QStringList(app::MaxRippedTrack, QString());
    app::AlbumTrackArtists = QStringList(app::MaxRippedTrack, QString());
    app::AlbumTitle.clear();
    app::AlbumArtist.clear();
    app::AlbumGenre.clear();
    app::AlbumYear.clear();
    app::AlbumComment.clear();
    app::CDCoverFound = 0;
    app::TitlesFromCDDB = 0;

    // Style 1 selects option 0, the album folder; other values select option 1, artist and album.
    optFolder[app::CDFolderStyle == 1 ? 0 : 1]->setChecked(true);
    if (ConverterReadingDone)
        ConverterReadingDone();
    if (app::GuideActive == 1)
        PanelWizard->show();
    setWindowTitle(QStringLiteral("CD"));
    Toggle();

    const int count = m_recorder.CdDriveCount();
    for (int i = 0; i < count; ++i)
        cboDevices->addItem(m_recorder.CdDriveName(i));
    if (count > 0)
        cboDevices->setCurrentIndex(0); // rebuilds the track list
    if (player::CDDBAvailable == 0 && CddbCheck.due())
        m_recorder.CddbCheckConnection();
    // With no rows yet, a timer keeps looking for a disc; otherwise the Get Info button flashes at
    // once.
    if (lvwTracks->topLevelItemCount() == 0) {
        tmrGetCD->start();
    } else {
        startFlash(0);
    }
}

void frmRipCD::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Qt sends this event on losing activation too, so isActiveWindow() picks out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmRipCD::Form_Activate()
{
    QFile::remove(app::ProgramFile(QStringLiteral("CoverPhoto.jpg")));
    ShowStatusFolder();
    m_recorder.CdEnable(1);
    update();
}

void frmRipCD::ReadTracks()
{
    // The poll can clear or rebuild this same list, so it is held off until the rows are complete.
    Timer1->stop();
    lvwTracks->clear();
    TracksStale = 0;
    const int drive = DriveIndex();
    const int count = m_recorder.CdTrackCount(drive);
    // Lengths add up from zero: tracks of 1000 and 2000 give rows from 0 to 1000 and from 1000 to
    // 3000. A track without a length is marked as data, gets no times and moves neither sum.
    qint64 start = 0;
    qint64 end = 0;
    for (int i = 1; i <= count; ++i) {
        // A negative duration counts as 0 and so makes a data row.
        const qint64 length = std::max(0, m_recorder.CdTrackDuration(drive, i));
        auto* row = new QTreeWidgetItem(lvwTracks);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(ColCheck, Qt::Unchecked);
        row->setText(ColTrack, app::FormatDigits(i, 2));
        if (length > 0) {
            row->setText(ColStart, app::FormatMS(start));
            start += length;
            end += length;
            row->setText(ColEnd, app::FormatMS(end));
            row->setText(ColLength, app::FormatMS(length));
        }
        row->setText(ColType, length > 0 ? QStringLiteral("Audio") : DataType);
        row->setTextAlignment(ColType, Qt::AlignCenter);
    }
    lvwTracks->update();
    Timer1->start();
}

void frmRipCD::Timer1_Timer()
{
    pollCddbCheck();
    QString status;
    if (m_recorder.CdDriveStatus(DriveIndex()) == cd::StatusLoaded) {
        // The list is rebuilt once, on the first poll that finds a disc after one that found none.
        // Rebuilding at each poll would lose the user's ticks, since new rows start unticked.
        if (TracksStale == -1)
            ReadTracks();
        cmdCDDB->setEnabled(true);
        status = QStringLiteral("Disc Loaded...");
    } else {
        lvwTracks->clear();
        TracksStale = -1;
        setCoverButtons(false);
        ShowEmptyCover();
        app::CDCoverFound = 0;
        lblAlbumName->clear();
        lblArtist->clear();
        status = QStringLiteral("No Disc Loaded...");
    }
    setStatus(1, status);
}

void frmRipCD::pollCddbCheck()
{
    // The recorder is asked at a pace that slows down while the database stays unreachable.
    if (player::CDDBAvailable == 0 && CddbCheck.due())
        m_recorder.CddbCheckConnection();
}

void frmRipCD::tmrGetCD_Timer()
{
    PanelWaiting->show();
    ReadTracks();
    // The timer repeats, so the disc is tried again each second, with the waiting panel in view,
    // until tracks appear.
    if (lvwTracks->topLevelItemCount() > 0) {
        tmrGetCD->stop();
        PanelWaiting->hide();
        startFlash(0);
    }
}

void frmRipCD::startFlash(int findCover)
{
    FlashFindCover = findCover;
    tmrFlash->start();
}

void frmRipCD::tmrFlash_Timer()
{
    SkinButton* button = FlashFindCover == 1 ? cmdFindCover : cmdCDDB;
    button->setDown(FlashPhase == 0);
    FlashPhase = FlashPhase == 1 ? 0 : 1;
    // Ten ticks of 250 ms make a flash of 2.5 seconds, with the button down on five of them. An
    // even number also brings FlashPhase back to 0, so the next flash starts with the button down.
    if (++FlashTicks >= 10) {
        FlashTicks = 0;
        // Both buttons are raised, because startFlash() can change the target in the middle of a
        // flash.
        cmdFindCover->setDown(false);
        cmdCDDB->setDown(false);
        tmrFlash->stop();
    }
}

void frmRipCD::untickDataRows()
{
    for (int i = 0; i < lvwTracks->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvwTracks->topLevelItem(i);
        if (row->text(ColType) == DataType)
            row->setCheckState(ColCheck, Qt::Unchecked);
    }
}

void frmRipCD::Command1_Click()
{
    for (int i = 0; i < lvwTracks->topLevelItemCount(); ++i)
        lvwTracks->topLevelItem(i)->setCheckState(ColCheck, Qt::Checked);
    // This must follow the loop, which ticks data rows as well.
    untickDataRows();
}

void frmRipCD::Command2_Click()
{
    for (int i = 0; i < lvwTracks->topLevelItemCount(); ++i)
        lvwTracks->topLevelItem(i)->setCheckState(ColCheck, Qt::Unchecked);
}

void frmRipCD::lvwTracks_Click()
{
    untickDataRows();
}

void frmRipCD::cmdExtract_Click()
{
    // SetTicked() accepts data rows, so they are unticked again before the count.
    untickDataRows();
    int ticked = 0;
    for (int i = 1; i <= TrackRows(); ++i)
        ticked += Ticked(i) ? 1 : 0;
    if (ticked == 0) {
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(),
                                 QStringLiteral("No Tracks Selected for Extraction."));
        return;
    }
    // A poll without a disc would clear the rows that the extract window asks this window for. The
    // timer stays stopped, as the window closes afterwards.
    Timer1->stop();
    ShowExtract(*this, m_player);
    accept();
}

void frmRipCD::Command3_Click()
{
    reject();
}

void frmRipCD::SetTicked(int track, bool on)
{
    // The tree returns null for a row outside the list, so track 0 or one past the end is ignored.
    if (QTreeWidgetItem* row = lvwTracks->topLevelItem(track - 1))
        row->setCheckState(ColCheck, on ? Qt::Checked : Qt::Unchecked);
}

bool frmRipCD::Ticked(int track) const
{
    const QTreeWidgetItem* row = lvwTracks->topLevelItem(track - 1);
    return row && row->checkState(ColCheck) == Qt::Checked;
}

int frmRipCD::TrackRows() const
{
    return lvwTracks->topLevelItemCount();
}

QString frmRipCD::Cell(int track, Column column) const
{
    const QTreeWidgetItem* row = lvwTracks->topLevelItem(track - 1);
    return row ? row->text(column) : QString();
}

int frmRipCD::DriveIndex() const
{
    // An empty drive list has index -1, which becomes drive 0.
    return std::max(0, cboDevices->currentIndex());
}

QString frmRipCD::StatusText(int panel) const
{
    return panel == 1 ? m_status1->text() : m_status2->text();
}

void frmRipCD::setStatus(int panel, const QString& text)
{
    (panel == 1 ? m_status1 : m_status2)->setText(text);
}

void frmRipCD::setCoverButtons(bool enabled)
{
    for (QWidget* button : {cmdSaveCover, cmdFullSize, cmdPrintCover})
        button->setEnabled(enabled);
}

void frmRipCD::ShowEmptyCover()
{
    m_cover = QImage();
    PicAlbum->setPixmap(EmptyCoverPicture(PicAlbum->size()));
}

} // namespace cdwin
