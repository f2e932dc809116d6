// The CD window's CD database titles: the button, the answer, the title filling and the split of titles
// that carry an artist.
#include "cd/frmRipCD.h"

#include "cd/AlbumTitles.h"
#include "cd/CdState.h"
#include "cd/frmSplit.h"

#include "app/CdText.h"
#include "app/RuntimeText.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "cddrive/CdDisc.h"
#include "id3component/ID3TagComponent.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace cdwin {

namespace {

// Upper bound for one click; the loop ends sooner once CDDBAvailable is non-zero or a check gets
// no answer in time.
constexpr int ConnectionTries = 5;

void DriveNotReady(QWidget* parent)
{
    QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), QStringLiteral("CD Drive not ready"));
}

} // namespace

void frmRipCD::cmdCDDB_Click()
{
    // Each check answers later; wait for its answer before the next one.
    for (int i = 0; i < ConnectionTries && player::CDDBAvailable == 0; ++i) {
        bool answered = false;
        // Connected before the check starts, so an answer given inside the call itself is not
        // lost.
        const QMetaObject::Connection done = connect(&m_recorder, &recorder::ActiveSoundRecorder::CddbConnectionChecked,
                                                     this, [&answered] { answered = true; });
        m_recorder.CddbCheckConnection();
        // The wait outlasts the recorder's CddbTimeoutMs by 1000, so an answer that comes right at
        // that limit still counts.
        app::WaitUntil([&answered] { return answered; }, recorder::ActiveSoundRecorder::CddbTimeoutMs + 1000);
        // The lambda refers to a local of this loop pass, so it must be cut off before that local
        // goes out of scope.
        disconnect(done);
        if (!answered)
            break;
    }
    // The signal tells just that a check has ended; its outcome is read from CDDBAvailable, which
    // this method never sets.
    if (player::CDDBAvailable != 0) {
        m_recorder.CddbRequestInfo(DriveIndex(), 0);
        return;
    }
    // Two messages take turns: a count of 1 gives the connection hint, the next failed click gives
    // the second message and sets the count back to 0.
    ++NoConnectionCount;
    if (NoConnectionCount == 1) {
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(),
                                 QStringLiteral("Make sure you have an internet connection. If you are connected, try "
                                                "again, or connect and restart Korvane."));
    } else {
        NoConnectionCount = 0;
        QMessageBox::information(this, QStringLiteral("CDDB"),
                                 QStringLiteral("CDDB service is unavailable at the moment - please try later. "));
    }
}

void frmRipCD::CddbInfoReady(int drive, int status)
{
    if (status == 0) {
        // With a limit of 3, failures 1 and 2 would send the request again and the third would
        // show the message.
        if (++CDDBFailCount < CDDBFailLimit) {
            m_recorder.CddbRequestInfo(DriveIndex(), 0);
            return;
        }
        // Back to zero, so that the next request starts with its full number of retries.
        CDDBFailCount = 0;
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(),
                                 QStringLiteral("Cannot retrieve CDDB info for this CD"));
        return;
    }
    cmdPrintCover->setEnabled(true);
    // Fields are picked by number: 0 title, 1 artist, 2 year, 3 genre. Artist and title are
    // filtered here and later name the folders in cmdAuto_Click.
    app::AlbumArtist = app::FilterBadChars(m_recorder.CddbDiscField(drive, 1));
    app::AlbumTitle = app::FilterBadChars(m_recorder.CddbDiscField(drive, 0));
    app::AlbumGenre = m_recorder.CddbDiscField(drive, 3);
    // The converted tracks take this disc's genre, not one an earlier disc or file left in the component.
    id3component::TagComponent().Genre = app::AlbumGenre;
    app::AlbumYear = m_recorder.CddbDiscField(drive, 2);
    app::AlbumComment.clear();
    // May open the split question and wait for it, so the labels and the folder panel below follow
    // the answer.
    FillNamedTracksList(drive);
    lblAlbumName->setText(app::AlbumTitle);
    lblArtist->setText(app::AlbumArtist);
    m_player.CDDBAnswered = -1;
    Suggest();
}

void frmRipCD::FillNamedTracksList(int drive)
{
    const int count = m_recorder.CdTrackCount(drive);
    // Tested ahead of the plain count check because a missing disc gets a message, while a count
    // of zero ends silently.
    if (count == cd::NoDisc) {
        DriveNotReady(this);
        return;
    }
    if (count <= 0)
        return;
    // A new list with one empty entry per track drops the titles of an earlier disc. Track i is
    // stored at i - 1.
    app::AlbumTrackTitles = QStringList(count, QString());
    int separators = 0;
    for (int i = 1; i <= count; ++i) {
        const FilteredTitle title = FilterTrackTitle(m_recorder.CddbTrackTitle(drive, i));
        separators += title.separator ? 1 : 0;
        app::AlbumTrackTitles[i - 1] = title.text;
        if (QTreeWidgetItem* row = lvwTracks->topLevelItem(i - 1))
            row->setText(ColTrack, app::FormatDigits(i, 2) + QLatin1Char(' ') + title.text);
    }
    app::TrackArtistsSplit = 0;
    // The count must exceed the threshold; with a threshold of 3, the fourth title with a
    // separator brings up the question.
    if (separators > SplitQuestionThreshold) {
        frmSplit question(this);
        question.exec();
        // frmSplit::done has written SplitChoice by the time exec returns, and Split reads the
        // same value to tell choice 1 from 2.
        if (app::SplitChoice == 1 || app::SplitChoice == 2)
            Split(drive);
        if (app::SplitChoice == 1)
            app::TrackArtistsSplit = 1;
    }
}

// Works on the titles already stored by FillNamedTracksList. For a title split into "Ann" and
// "Song", choice 1 stores "Song" as title and "Ann" as artist; choice 2 changes just the title.
void frmRipCD::Split(int drive)
{
    const int count = m_recorder.CdTrackCount(drive);
    if (count == cd::NoDisc) {
        DriveNotReady(this);
        return;
    }
    if (count <= 0)
        return;
    if (app::SplitChoice == 1)
        app::AlbumTrackArtists = QStringList(count, QString());
    // The count is read again from the drive and may differ from the length of the stored list, so
    // both bound the loop.
    for (int i = 1; i <= count && i <= app::AlbumTrackTitles.size(); ++i) {
        const TitleParts parts = SplitAtHyphen(app::AlbumTrackTitles.at(i - 1));
        if (!parts.found)
            continue;
        // A title with nothing after the hyphen stays whole, though the part before it can still
        // become the artist.
        if (!parts.after.isEmpty()) {
            app::AlbumTrackTitles[i - 1] = parts.after;
            if (QTreeWidgetItem* row = lvwTracks->topLevelItem(i - 1))
                row->setText(ColTrack, app::FormatDigits(i, 2) + QLatin1Char(' ') + parts.after);
        }
        if (app::SplitChoice == 1 && !parts.before.isEmpty())
            app::AlbumTrackArtists[i - 1] = parts.before;
    }
}

} // namespace cdwin
