// The extract window's run: activation, Go, one rip step per ticked track, progress, the end of a track,
// Cancel and the component's error question.
#include "cd/frmExtract.h"

#include "cd/CdHooks.h"
#include "cd/ExtractNames.h"
#include "cd/frmRipCD.h"

#include "app/AppFolder.h"
#include "app/CdText.h"
#include "app/RuntimeText.h"
#include "app/SharedState.h"
#include "filepick/SkinButton.h"
#include "id3component/ID3TagComponent.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/ActiveSoundRecorder.h"
#include "ripper/cQuillon.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>

namespace cdwin {

namespace {

QPointer<frmExtract> g_window;

// Go's presets in the shared tag component, which the converted tracks take their tags from. The genre
// name goes with its number: a name an earlier disc or file left there would otherwise win.
void PresetTagComponent(const TagPresets& presets, const QString& genre)
{
    id3component::ID3TagComponent& tag = id3component::TagComponent();
    tag.Title = presets.title;
    tag.Album = presets.album;
    tag.Artist = presets.artist;
    tag.Comment = presets.comment;
    tag.Year = presets.year;
    if (presets.genreIndex >= 0)
        tag.GenreIndex = static_cast<qint16>(presets.genreIndex);
    tag.Genre = genre;
}

// Why a track could not be ripped, from the recorder's cause.
QString RipFailureReason(int error)
{
    switch (error) {
    case recorder::ActiveSoundRecorder::ConvertInputUnreadable:
        return QStringLiteral("the track cannot be read from the disc");
    case recorder::ActiveSoundRecorder::ConvertNoSpace:
        return QStringLiteral("no space left on the disk");
    case recorder::ActiveSoundRecorder::ConvertNoPermission:
        return QStringLiteral("no permission to write in the work folder");
    default:
        return QStringLiteral("its file cannot be written");
    }
}

} // namespace

frmExtract* ExtractWindow()
{
    return g_window.data();
}

void ShowExtract(frmRipCD& cdWindow, player::frmPlayerMain& player)
{
    frmExtract window(cdWindow, player, &cdWindow);
    // Activation runs once the window shows, so that a question it raises has a window to close.
    QMetaObject::invokeMethod(&window, &frmExtract::Form_Activate, Qt::QueuedConnection);
    window.exec();
}

frmExtract::frmExtract(frmRipCD& cdWindow, player::frmPlayerMain& player, QWidget* parent)
    : QDialog(parent), m_cd(cdWindow), m_recorder(*player.ActiveSoundRecorder1)
{
    g_window = this;
    build();
    CDA = new quillon::cQuillon(this);
    connect(CDA, &quillon::cQuillon::Error, this, &frmExtract::CDA_Error);
}

frmExtract::~frmExtract() = default;

void frmExtract::Form_Activate()
{
    showNameParts();
    app::RippedTrackFiles.fill(QString());
    if (MoreInfoPending) {
        MoreInfoPending = false;
        return;
    }
    DoFileNameSample();
    lblEncType->setText(app::ChosenFormatName);
    lblTrackProg->clear();
    lblTotProg->clear();
    const int drive = m_cd.DriveIndex();
    CDA->Init();
    CDA->setDeviceIndex(drive);
    CDA->SelectDevice(drive);
    CDA->setConvertTo(1);
    CDA->setWAV_SampleRate(44100);
    CDA->setWAV_BitsPerSample(16);
    CDA->setWAV_Cahnnels(2);
    CDA->setWAV_WrtieHeader(true);
    const int flags[] = {app::FilterNormalise, app::FilterAmplify,  app::FilterFadeIn,
                         app::FilterFadeOut,   app::FilterCropEnd,  app::FilterCropStart};
    for (int i = 0; i < 6; ++i)
        chkFilters[i]->setChecked(flags[i] == 1);
    CheckFilters();
    if (app::MoreInfoFields[0].isEmpty())
        app::MoreInfoFields[0] = QString::number(m_cd.TrackRows());
    cmdGo->setEnabled(true);
    prgTrack->setValue(0);
    prgTotal->setValue(0);
    unsetCursor();
    QDir().mkpath(app::TempFolder());
    txtFilename->setText(QStringLiteral("Track"));
    InitGenre();
    m_cddbGenreShown.clear();
    if (!app::AlbumTitle.isEmpty()) {
        txtYear->setText(app::AlbumYear);
        txtAlbum->setText(app::AlbumTitle);
        txtArtist->setText(app::AlbumArtist);
        txtComment->setText(app::AlbumComment);
        cboGenre->setCurrentIndex(GetListNumber(m_genres, app::AlbumGenre));
        if (cboGenre->currentIndex() < 0)
            cboGenre->setEditText(app::AlbumGenre);
        m_cddbGenreShown = cboGenre->currentText();
        lblFilename->setText(QStringLiteral("Output File Name - Using CDDB"));
        txtFilename->setText(QStringLiteral("Automatic"));
        txtFilename->setEnabled(false);
    }
    chkAddCover->setChecked(app::AddCoverToTags == 1);
}

void frmExtract::cmdGo_Click()
{
    Filters();
    CheckFilters();
    TagPresets presets;
    presets.title = txtFilename->text();
    presets.album = txtAlbum->text();
    presets.artist = txtArtist->text();
    presets.comment = txtComment->text();
    presets.year = static_cast<int>(app::Val(txtYear->text()));
    presets.genreIndex = cboGenre->currentIndex();
    if (PresetConversionTags)
        PresetConversionTags(presets);
    // The CD database's genre stands while the box shows it (the box's list may only hold a part of it,
    // "Rock" for "Hard Rock"); a genre the user chose stands otherwise.
    const QString genre = cboGenre->currentText();
    PresetTagComponent(presets, !app::AlbumGenre.isEmpty() && genre == m_cddbGenreShown ? app::AlbumGenre : genre);
    int ticked = 0;
    for (int i = 1; i <= m_cd.TrackRows(); ++i)
        ticked += m_cd.Ticked(i) ? 1 : 0;
    if (ticked == 0) {
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(),
                                 QStringLiteral("No Tracks Selected for Extraction."));
        accept();
        return;
    }
    app::SkipRipDone = 0;
    app::ExtractTrackCount = ticked;
    app::RipFailures.clear();
    setCursor(Qt::BusyCursor);
    TracksDone = 0;
    CurrentTrack = 1;
    m_running = true;
    RipTrack(1);
    Disable();
}

int frmExtract::firstTickedFrom(int start) const
{
    for (int i = std::max(1, start); i <= m_cd.TrackRows(); ++i)
        if (m_cd.Ticked(i))
            return i;
    return m_cd.TrackRows() + 1;
}

void frmExtract::RipTrack(int Start)
{
    StartTrack = Start;
    cmdGo->setEnabled(false);
    setStatus(1, QStringLiteral("Preparing to extract audio..."));
    CurrentTrack = firstTickedFrom(Start);
    if (CurrentTrack > m_cd.TrackRows()) {
        // No ticked track is left (the ticks changed under the run): nothing to rip, the run ends.
        finishRun();
        return;
    }
    if (TracksDone + 1 <= app::MaxQueuedTracks)
        app::QueuedTrackNumbers[size_t(TracksDone + 1)] = CurrentTrack;
    const QString NN = app::FormatDigits(CurrentTrack, 2);
    const QString title = app::AlbumTrackTitles.value(CurrentTrack - 1);
    QString name;
    if (!title.isEmpty()) {
        name = NN + QLatin1Char(' ') + title;
        txtFilename->setText(name);
    } else {
        name = NN + QLatin1Char(' ') + txtFilename->text();
    }
    // A typed or looked-up name cannot leave the work folder or hide in it: separators become hyphens,
    // control and direction marks go, a long one is cut to fit a file name, and a name with nothing left is
    // the plain track name.
    const QString extension = QStringLiteral(".wav");
    QString wavPath = app::SafeChildPath(app::TempFolder(),
                                         app::SafeFileName(name, NN + QStringLiteral(" Track"), extension) + extension);
    if (wavPath.isEmpty())
        wavPath = app::SafeChildPath(app::TempFolder(), NN + QStringLiteral(" Track.wav"));
    prgTrack->setRange(0, 100);
    prgTrack->setValue(0);
    // A track's own artist names that track only; the Artist box keeps the album's artist.
    const QString trackArtist = app::AlbumTrackArtists.value(CurrentTrack - 1);
    const QString artist = trackArtist.isEmpty() ? txtArtist->text() : trackArtist;
    setStatus(1, app::FormatDigits(TracksDone + 1, 2) + QStringLiteral(" / ") +
                     app::FormatDigits(app::ExtractTrackCount, 2));
    setStatus(2, QStringLiteral("Track ") + NN);
    lblCDDBFileName->clear();
    if (app::TitlesFromCDDB == 1) {
        const QString B = txtFilename->text();
        const int n = LeadingTrackNumber(B);
        if (n >= 0 && n <= app::MaxRippedTrack) {
            app::RippedTrackFiles[size_t(n)] =
                CddbFileName(app::RippedTrackFiles[size_t(n)], B, txtAlbum->text(), artist, app::CDDBFileNameParts);
            lblCDDBFileName->setText(app::RippedTrackFiles[size_t(n)]);
        }
    } else {
        app::RippedTrackFiles.fill(QString());
    }
    m_recorder.CdRipTrack(m_cd.DriveIndex(), CurrentTrack, wavPath);
}

void frmExtract::UpdateProgress()
{
    prgTrack->setValue(std::clamp(app::RipPercent, 0, 100));
    lblTrackProg->setText(QString::number(app::RipPercent) + QLatin1Char('%'));
}

void frmExtract::RipDone()
{
    if (!m_running)
        return;
    // A track that could not be ripped has no file: it is named with its reason, so that it is never
    // dropped in silence (here at the end of the run, and in the converter's report).
    if (m_recorder.RipResult() == 2)
        app::RipFailures << QStringLiteral("Track ") + app::FormatDigits(CurrentTrack, 2) + QStringLiteral(": ") +
                                RipFailureReason(m_recorder.RipError());
    ++TracksDone;
    const int count = std::max(1, app::ExtractTrackCount);
    const int percent = static_cast<int>(std::min<qint64>(100, app::RoundHalfEven(100.0 / count * TracksDone)));
    lblTotProg->setText(QString::number(percent) + QLatin1Char('%'));
    prgTotal->setValue(percent);
    prgTotal->repaint();
    ++CurrentTrack;
    if (CurrentTrack <= m_cd.TrackRows())
        CurrentTrack = firstTickedFrom(CurrentTrack);
    if (TracksDone < app::ExtractTrackCount)
        RipTrack(CurrentTrack);
    else
        finishRun();
}

void frmExtract::finishRun()
{
    m_running = false;
    prgTotal->setValue(100);
    cmdGo->setEnabled(true);
    unsetCursor();
    app::AlbumArtist = txtArtist->text();
    app::AlbumTitle = txtAlbum->text();
    app::AlbumGenreIndex = cboGenre->currentIndex();
    app::AlbumYear = txtYear->text();
    app::AlbumComment = txtComment->text();
    if (!app::RipFailures.isEmpty())
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             QStringLiteral("These tracks could not be ripped:\r\n") +
                                 app::RipFailures.join(QStringLiteral("\r\n")));
    accept();
}

void frmExtract::cmdCancel_Click()
{
    app::SkipRipDone = 1;
    m_recorder.CdRipCancel();
    app::ExtractCancelled = 1;
    m_running = false;
    m_closing = true;
    reject();
}

void frmExtract::closeEvent(QCloseEvent* event)
{
    // Closing during a run would hand half-ripped tracks to the converter: it cancels instead.
    if (m_running && !m_closing) {
        event->ignore();
        cmdCancel_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void frmExtract::done(int result)
{
    if (m_running && !m_closing) {
        // Escape during a run: the same as Cancel.
        cmdCancel_Click();
        return;
    }
    Filters();
    app::AddCoverToTags = chkAddCover->isChecked() ? 1 : 0;
    QDialog::done(result);
}

void frmExtract::CDA_Error(int, const QString&)
{
    const auto answer = QMessageBox::question(this, QGuiApplication::applicationDisplayName(),
                                              QStringLiteral("Can't direct rip this CD, try standard rip?"),
                                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer != QMessageBox::Ok) {
        cmdCancel_Click();
        return;
    }
    app::DirectRipFailed = 1;
    CDA->Cancel();
    app::DirectRipping = 0;
    CheckFilters();
    // Before Go no run has begun: the flags are set and nothing is ripped until Go.
    if (m_running)
        RipTrack(StartTrack);
}

void frmExtract::Disable()
{
    for (QCheckBox* box : chkFilters)
        box->setEnabled(false);
    for (QCheckBox* box : chkCDDBFileName)
        box->setEnabled(false);
}

QString frmExtract::StatusText(int panel) const
{
    return panel == 1 ? m_status1->text() : m_status2->text();
}

void frmExtract::setStatus(int panel, const QString& text)
{
    (panel == 1 ? m_status1 : m_status2)->setText(text);
}

} // namespace cdwin
