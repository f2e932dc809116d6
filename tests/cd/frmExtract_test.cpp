// The extract window on a BIN/CUE image through the player window's recorder: ticked tracks ripped one
// after another into the CD work folder, the status and total texts, the CD database names, Cancel and
// the close box during a run, the ripping library's error question, and the more-info window.
#include "CdTestSupport.h"

#include "common/DiskLimits.h"

#include "cd/CdHooks.h"
#include "cd/frmExtract.h"
#include "cd/frmMoreInfo.h"
#include "cd/frmRipCD.h"
#include "filepick/SkinButton.h"
#include "id3component/ID3TagComponent.h"
#include "recorder/ActiveSoundRecorder.h"
#include "ripper/cQuillon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Runs the extract window on a generated seven-track image and checks what a run leaves behind:
// files in the work folder, the shared app values and the label texts. SetUp clears the shared
// values, then builds the player window, the CD window and the extract window in that order,
// because each later one is constructed from the earlier ones. A test ticks rows on the CD window,
// calls go() to run the rip until the extract window hides itself, and then reads the results.
// Since the app values are global, whatever a test sets there beyond what SetUp clears stays for
// the next test.
class Extract : public ::testing::Test {
protected:
    void SetUp() override
    {
        cdtest::ResetAlbum();
        cdwin::InstallCdHooks();
        app::CDDBFileNameParts = {1, 1, 0, 0, 0};
        app::MoreInfoFields.fill(QString());
        // Lengths are in sectors, 75 to a second, so each of the seven tracks lasts one second and
        // holds 75 * 2352 = 176,400 bytes. imageTrack() relies on this equal length.
        cue = fixtures::WriteCdImage(QStringLiteral("extract"), {75, 75, 75, 75, 75, 75, 75});
        cdPlayer = std::make_unique<cdtest::CdPlayer>(cue);
        recorder = cdPlayer->window->ActiveSoundRecorder1;
        cd = std::make_unique<cdwin::frmRipCD>(*cdPlayer->window);
        cd->Form_Load();
        // Emptied so that ripped() lists only what this test writes.
        QDir(app::TempFolder()).removeRecursively();
        window = std::make_unique<cdwin::frmExtract>(*cd, *cdPlayer->window);
        window->show();
    }
    void TearDown() override
    {
        // Reverse order of construction: the extract window was given references to the CD window
        // and the player window, so it has to go before them.
        window.reset();
        cd.reset();
        cdPlayer.reset();
    }
    // Go, then waits until the window closed itself; records the status and totals at each track's start.
    void go()
    {
        // RipProgress comes repeatedly within a track, so an entry is added only when the status
        // text changes. Both lists grow together, which makes totals[i] the total shown when
        // statuses[i] first appeared. The window is the connection's context, so the connection
        // ends with it.
        QObject::connect(recorder, &recorder::ActiveSoundRecorder::RipProgress, window.get(), [this] {
            const QString status = window->StatusText(1);
            if (statuses.isEmpty() || statuses.last() != status) {
                statuses << status;
                totals << window->lblTotProg->text();
            }
        });
        window->cmdGo_Click();
        // Go returns while the rip is still running, and the window hiding is the sign that the
        // run ended. A failed ASSERT here leaves only go(), and the calling test carries on with
        // its own checks.
        ASSERT_TRUE(app::WaitUntil([&] { return !window->isVisible(); }, 60000));
    }
    // Plain files only, sorted by name: a folder that bears a track's file name is not listed.
    QStringList ripped() const { return QDir(app::TempFolder()).entryList(QDir::Files, QDir::Name); }
    QByteArray imageTrack(int track) const
    {
        // The path is copied first because replace() changes the string it is called on.
        const QByteArray bin = fixtures::ReadFile(QString(cue).replace(QStringLiteral(".cue"), QStringLiteral(".bin")));
        // Track 2 starts at 1 * 75 * 2352 = 176,400. This holds only for an image whose tracks are
        // all 75 sectors long.
        return bin.mid(qsizetype(track - 1) * 75 * 2352, 75 * 2352);
    }

    QString cue;
    std::unique_ptr<cdtest::CdPlayer> cdPlayer;
    // Taken from the player window in SetUp; use it only while cdPlayer is alive.
    recorder::ActiveSoundRecorder* recorder = nullptr;
    std::unique_ptr<cdwin::frmRipCD> cd;
    std::unique_ptr<cdwin::frmExtract> window;
    QStringList statuses;
    QStringList totals;
};

} // namespace

TEST_F(Extract, TracksTwoAndFiveWithoutTitlesRipToTheirNumberedTrackNames)
{
    window->Form_Activate();
    EXPECT_EQ(window->txtFilename->text(), QStringLiteral("Track"));
    EXPECT_EQ(app::MoreInfoFields[0], QStringLiteral("7"));
    cd->SetTicked(2, true);
    cd->SetTicked(5, true);
    // Without the CD database the genre chosen in the box stands, not one an earlier disc left.
    id3component::TagComponent().Genre = QStringLiteral("Hard Rock");
    // Genre 32 is "Classical" in the ID3 list, so the text, the index and the album's index
    // checked below must all move away from the stale "Hard Rock".
    window->cboGenre->setCurrentIndex(32);
    window->txtYear->setText(QStringLiteral("1984"));
    go();
    EXPECT_EQ(id3component::TagComponent().Genre, QStringLiteral("Classical"));
    EXPECT_EQ(id3component::TagComponent().GenreIndex, 32);
    EXPECT_EQ(id3component::TagComponent().Year, 1984);
    EXPECT_EQ(app::AlbumGenreIndex, 32);
    EXPECT_EQ(ripped(), QStringList({"02 Track.wav", "05 Track.wav"}));
    // The queue is filled from slot 1 in ripping order, so the second ticked track, number 5, sits
    // in slot 2.
    EXPECT_EQ(app::QueuedTrackNumbers[1], 2);
    EXPECT_EQ(app::QueuedTrackNumbers[2], 5);
    EXPECT_EQ(statuses, QStringList({"01 / 02", "02 / 02"}));
    // Names for converted tracks are built only from CD database titles, and this run has none.
    for (const QString& file : app::RippedTrackFiles)
        EXPECT_TRUE(file.isEmpty());
    // The first 44 bytes are the WAV header; the samples after it must equal the image byte for
    // byte. Comparing inside EXPECT_TRUE keeps a mismatch from printing both tracks.
    EXPECT_TRUE(fixtures::ReadFile(app::TempFolder() + "/02 Track.wav").mid(44) == imageTrack(2));
    EXPECT_TRUE(fixtures::ReadFile(app::TempFolder() + "/05 Track.wav").mid(44) == imageTrack(5));
    EXPECT_EQ(window->lblTotProg->text(), QStringLiteral("100%"));
    EXPECT_EQ(app::ExtractCancelled, 0);
}

TEST_F(Extract, CddbTitlesNameTheFilesAndThePartsNameTheConvertedTracks)
{
    app::AlbumTitle = QStringLiteral("Live");
    // The slash cannot stand in a file name: the tags and the text box keep "AC/DC", while the
    // converted name gets "AC-DC".
    app::AlbumArtist = QStringLiteral("AC/DC");
    app::AlbumGenre = QStringLiteral("Hard Rock");
    app::TitlesFromCDDB = 1;
    // One entry for each track, counted from 0, so index 6 belongs to track 7.
    app::AlbumTrackTitles = QStringList(7, QString());
    app::AlbumTrackTitles[0] = QStringLiteral("Opener");
    // Line breaks, ESC, tabs and direction marks of outside text never reach a file name.
    app::AlbumTrackTitles[6] = QStringLiteral("In\u200Ftro\n\u001B\t\u202E");
    app::AlbumTrackArtists = QStringList(7, QString());
    app::AlbumTrackArtists[0] = QStringLiteral("Guest");
    app::CDDBFileNameParts = {1, 1, 1, 1, 1};
    window->Form_Activate();
    EXPECT_EQ(window->txtFilename->text(), QStringLiteral("Automatic"));
    EXPECT_FALSE(window->txtFilename->isEnabled());
    EXPECT_EQ(window->cboGenre->currentIndex(), 17);
    EXPECT_EQ(window->lblCDDBFileName->text(), QStringLiteral("01 Track-Album-Artist 01"));
    cd->SetTicked(1, true);
    cd->SetTicked(7, true);
    id3component::TagComponent().Genre = QStringLiteral("Classical"); // what an earlier disc left
    go();
    // Go's presets reach the tag component the converted tracks take their tags from, with this disc's
    // genre as the CD database gave it (the box can only show "Rock").
    const id3component::ID3TagComponent& tag = id3component::TagComponent();
    EXPECT_EQ(tag.Genre, QStringLiteral("Hard Rock"));
    EXPECT_EQ(tag.GenreIndex, 17);
    EXPECT_EQ(tag.Album, QStringLiteral("Live"));
    EXPECT_EQ(tag.Artist, QStringLiteral("AC/DC"));
    EXPECT_EQ(tag.Title, QStringLiteral("Automatic"));
    // The ripped WAV is named by number and title alone, even with all five name parts switched
    // on. The parts shape only the converted names checked next.
    EXPECT_EQ(ripped(), QStringList({"01 Opener.wav", "07 Intro.wav"}));
    // Indexed by track number, unlike QueuedTrackNumbers: track 7 is the second one ripped but its
    // name is in slot 7.
    EXPECT_EQ(app::RippedTrackFiles[7], QStringLiteral("07 Intro-Live-AC-DC 07"));
    // The guest names its own track only; the album keeps its artist.
    EXPECT_EQ(app::RippedTrackFiles[1], QStringLiteral("01 Opener-Live-Guest 01"));
    EXPECT_EQ(window->txtArtist->text(), QStringLiteral("AC/DC"));
    EXPECT_EQ(app::AlbumArtist, QStringLiteral("AC/DC"));
    EXPECT_EQ(app::AlbumGenreIndex, 17);
}

TEST_F(Extract, TotalsOfThreeTracks)
{
    window->Form_Activate();
    for (int track : {1, 3, 4})
        cd->SetTicked(track, true);
    go();
    // Each total is read as a track starts, so it counts the tracks already finished: none gives
    // an empty text, one of three 33%, and two of three is 66.7, rounded to 67%.
    EXPECT_EQ(totals, QStringList({"", "33%", "67%"}));
    EXPECT_EQ(window->lblTotProg->text(), QStringLiteral("100%"));
}

TEST_F(Extract, ATrackThatCannotBeRippedIsNamedWithItsReasonAndTheRunGoesOn)
{
    // Two tracks of 176,444 bytes fit on the small disk, the third does not; a folder in the way of a track's
    // file fails that track on any disk.
    const struct {
        bool smallDisk;
        QStringList ripped;
        QString failure;
    } cases[] = {
        {false, {"01 Track.wav", "03 Track.wav"}, "Track 02: its file cannot be written"},
        {true, {"01 Track.wav", "02 Track.wav"}, "Track 03: no space left on the disk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        std::unique_ptr<fixtures::SmallDisk> disk;
        if (c.smallDisk) {
            // 409,600 bytes hold two files of 176,444 (352,888) but not a third (529,332).
            disk = std::make_unique<fixtures::SmallDisk>(QStringLiteral("extract_small"), 400 * 1024);
            // Skipping returns from the whole test, but the case with the blocking folder has
            // already run by then.
            if (!disk->mounted())
                GTEST_SKIP() << "no small file system can be mounted here";
            const QString temp = app::TempFolder();
            // The link takes the work folder's own path, so the folder must be gone before the
            // link can be made.
            QDir(temp).removeRecursively();
            ASSERT_TRUE(QFile::link(disk->path(), temp));
        } else {
            // A folder of this name makes opening the track's file for writing fail. mkpath
            // creates the work folder along with it.
            ASSERT_TRUE(QDir().mkpath(app::TempFolder() + "/02 Track.wav"));
        }
        // A new run has to drop this entry, since the list is later expected to hold only the new
        // failure.
        app::RipFailures = QStringList{"Track 09: what an earlier run left"};
        // The previous window hid itself at the end of its run, so each case gets a new one. The
        // new window is built before the assignment destroys the old one.
        window = std::make_unique<cdwin::frmExtract>(*cd, *cdPlayer->window);
        window->show();
        window->Form_Activate();
        // The CD window is shared by both cases, so the tracks that are not wanted are unticked
        // explicitly.
        for (int track = 1; track <= 7; ++track)
            cd->SetTicked(track, track <= 3);
        // Must exist before go(): the failure message is modal and would hold up the run until
        // something answers it.
        cdtest::Modals modals;
        go();
        EXPECT_EQ(ripped(), c.ripped);
        EXPECT_EQ(app::RipFailures, QStringList{c.failure});
        EXPECT_EQ(modals.seen, QStringList{"These tracks could not be ripped:\r\n" + c.failure});
        // A failed track still counts as finished, so the total reaches 100%.
        EXPECT_EQ(window->lblTotProg->text(), QStringLiteral("100%"));
        const QString temp = app::TempFolder();
        // Removing a link deletes the link and not its target, and the call fails on a real
        // folder, which is then deleted with its contents. This comes before the small disk goes
        // out of scope at the end of the pass.
        if (!QFile::remove(temp)) // the link to the small disk, else the folder
            QDir(temp).removeRecursively();
    }
}

TEST_F(Extract, CancelSkipsExactlyOneRipDoneAndTheCloseBoxCancelsToo)
{
    // Cancel and the close box, each while the track is read and once it is written but its end is still
    // on its way: a cancelled track leaves no file either way.
    for (const bool closeBox : {false, true}) {
        for (const bool written : {false, true}) {
            SCOPED_TRACE(std::string(closeBox ? "close box" : "Cancel") + (written ? ", track written" : ""));
            window = std::make_unique<cdwin::frmExtract>(*cd, *cdPlayer->window);
            window->show();
            window->Form_Activate();
            app::ExtractCancelled = 0;
            cd->SetTicked(2, true);
            int done = 0;
            // A cancelled track still reports its end once, and this counter shows when that late
            // signal has arrived.
            QObject::connect(recorder, &recorder::ActiveSoundRecorder::RipDone, window.get(), [&done] { ++done; });
            window->cmdGo_Click();
            ASSERT_TRUE(window->Running());
            // No event runs while this waits, so the track's end stays queued.
            for (int waited = 0; written && waited < 20000 && !QFile::exists(app::TempFolder() + "/02 Track.wav");
                 ++waited)
                QThread::msleep(1);
            // Applies only to the passes that wait for the file; it fails if the file did not
            // appear within the 20,000 sleeps of one millisecond.
            ASSERT_TRUE(!written || QFile::exists(app::TempFolder() + "/02 Track.wav"));
            if (closeBox)
                window->close();
            else
                window->cmdCancel_Click();
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(app::ExtractCancelled, 1);
            // One track end is still outstanding and must be ignored. If the count stayed at 1
            // after that end arrived, the next run would lose the end of its first track.
            EXPECT_EQ(app::SkipRipDone, 1);
            ASSERT_TRUE(app::WaitUntil([&] { return done == 1; }, 30000));
            EXPECT_EQ(app::SkipRipDone, 0);
            // The skipped end was not counted as a finished track.
            EXPECT_EQ(window->TracksDone, 0);
            EXPECT_TRUE(ripped().isEmpty());
        }
    }
}

TEST_F(Extract, CancelBeforeGoStillCancelsAndOkOnTheLibrarysErrorRipsNothing)
{
    window->Form_Activate();
    app::DirectRipping = 1;
    cdtest::Modals modals({cdtest::Press(QMessageBox::Ok)});
    // The signal is emitted by hand, without a failing drive. The question runs its own event
    // loop, in which the modals' timer presses OK, so the answer has taken effect when emit
    // returns.
    emit window->CDA->Error(1, QStringLiteral("Can't select device"));
    EXPECT_EQ(modals.seen, QStringList({"Can't direct rip this CD, try standard rip?"}));
    EXPECT_EQ(app::DirectRipFailed, 1);
    EXPECT_EQ(app::DirectRipping, 0);
    EXPECT_FALSE(recorder->ripping());
    EXPECT_TRUE(window->isVisible());
    // ResetAlbum() does not clear this flag, so it is put back here for the tests that follow.
    app::DirectRipFailed = 0;

    window->cmdCancel_Click();
    EXPECT_EQ(app::ExtractCancelled, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Extract, FiltersAndNamePartsFollowTheirBoxes)
{
    app::FilterFadeIn = 1;
    // The title part, index 1, is stored as off on purpose: activating the window has to tick its
    // box all the same.
    app::CDDBFileNameParts = {0, 0, 1, 0, 0};
    window->Form_Activate();
    EXPECT_TRUE(window->chkFilters[2]->isChecked());
    EXPECT_EQ(window->lblFilters->text(), QStringLiteral("ON"));
    EXPECT_TRUE(window->chkCDDBFileName[1]->isChecked()); // the title is always on
    window->chkFilters[2]->setChecked(false);
    // setChecked() does not emit clicked(), so the click handler is called directly.
    window->chkFilters_Click(2);
    EXPECT_EQ(app::FilterFadeIn, 0);
    EXPECT_EQ(window->lblFilters->text(), QStringLiteral("OFF"));
    window->chkCDDBFileName[1]->setChecked(false);
    window->chkCDDBFileName_Click(1);
    // Unticking the title is undone: index 1 is back at 1 while index 2 keeps its earlier value.
    EXPECT_EQ(app::CDDBFileNameParts, (std::array<int, 5>{0, 1, 1, 0, 0}));
    window->chkAddCover->setChecked(true);
    window->reject();
    EXPECT_EQ(app::AddCoverToTags, 1);
}

TEST_F(Extract, EveryCaptionAndTheFileNameSampleAreShownWhole)
{
    app::TitlesFromCDDB = 1;
    app::CDDBFileNameParts = {1, 1, 1, 1, 1};
    window->DoFileNameSample();
    // The loop below passes over empty labels, so an empty sample would otherwise go through
    // unmeasured.
    ASSERT_FALSE(window->lblCDDBFileName->text().isEmpty());
    QStringList cut;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        // A wrapped label is cut when its text needs more height than it has at its current width,
        // a single-line label when the text is wider than its contents area.
        if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                              : label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            cut << QStringLiteral("%1 (%2 px wide)").arg(label->text()).arg(label->width());
    }
    // The size hint includes the tick box and its spacing as well as the text.
    for (const QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->sizeHint().width() > box->width())
            cut << QStringLiteral("%1 (%2 px of %3)").arg(box->text()).arg(box->width()).arg(box->sizeHint().width());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Extract, MoreInfoButtons)
{
    app::MoreInfoSaved.fill(QStringLiteral("saved"));
    app::MoreInfoCopied.fill(QString());
    cdwin::frmMoreInfo info(12);
    EXPECT_EQ(info.txtMoreInfo[0]->text(), QStringLiteral("12"));
    info.txtMoreInfo[1]->setText(QStringLiteral("Composer"));
    info.cmdCopy_Click();
    EXPECT_EQ(app::MoreInfoCopied[1], QStringLiteral("Composer"));
    // Empties the boxes but not the copied set, which is why Paste can bring "Composer" back.
    info.SSCommand4_Click();
    EXPECT_TRUE(info.txtMoreInfo[0]->text().isEmpty());
    info.cmdPaste_Click();
    EXPECT_EQ(info.txtMoreInfo[1]->text(), QStringLiteral("Composer"));
    info.txtMoreInfo[0]->setText(QStringLiteral("9"));
    info.cmdRecover_Click();
    // Recover fills the other fields from the saved set but leaves the track count in field 0 as
    // it stands; otherwise it would read "saved".
    EXPECT_EQ(info.txtMoreInfo[0]->text(), QStringLiteral("9"));
    EXPECT_EQ(info.txtMoreInfo[24]->text(), QStringLiteral("saved"));
    info.txtMoreInfo[5]->setText(QStringLiteral("Lyricist"));
    // Done stores the fields twice, as the current set and as the set that Recover reads.
    info.cmdDone_Click();
    EXPECT_EQ(app::MoreInfoFields[5], QStringLiteral("Lyricist"));
    EXPECT_EQ(app::MoreInfoSaved[5], QStringLiteral("Lyricist"));

    // Done with only the track count keeps the saved set; Cancel empties the fields.
    cdwin::frmMoreInfo empty(3);
    empty.cmdDone_Click();
    EXPECT_EQ(app::MoreInfoFields[0], QStringLiteral("3"));
    EXPECT_EQ(app::MoreInfoSaved[5], QStringLiteral("Lyricist"));
    cdwin::frmMoreInfo cancel(3);
    cancel.SSCommand1_Click();
    for (const QString& field : app::MoreInfoFields)
        EXPECT_TRUE(field.isEmpty());
}
