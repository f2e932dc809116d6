// The CD window on a BIN/CUE image: the track list with a data track, the disc poll, the ticks, the CD
// database answer from a local server with the split question, failed answers, and the covers.
#include "CdTestSupport.h"

#include "common/FakeCddb.h"

#include "cd/CdHooks.h"
#include "cd/CdState.h"
#include "cd/frmCover.h"
#include "cd/frmRipCD.h"
#include "commondialog/CommonDialog.h"
#include "filepick/SkinButton.h"
#include "id3component/ID3TagComponent.h"
#include "player/state/PlayerState.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Runs the CD window on a generated image, with a local server standing in for the CD database.
// SetUp points the recorder at that server before the window is built and loaded, so lookups stay
// local. Tests call the window's handlers directly and read its cells, its buttons and the shared
// app values. answer() carries a whole lookup through, from the prepared replies to the album name
// appearing in the window. Changing the KORVANE_CD_IMAGE variable changes the disc for a later
// poll or a newly loaded window.
class RipCD : public ::testing::Test {
protected:
    void SetUp() override
    {
        cdtest::ResetAlbum();
        cdwin::InstallCdHooks();
        cdwin::CDDBFailCount = 0;
        // This value is global and outlives the fixture; TearDown sets it to 0 again.
        player::CDDBAvailable = -1;
        // Lengths in sectors, 75 to a second: two seconds, one second and four seconds, with track
        // 3 as the data track.
        cue = fixtures::WriteCdImage(QStringLiteral("ripcd"), {150, 75, 300}, {3});
        cdPlayer = std::make_unique<cdtest::CdPlayer>(cue);
        recorder = cdPlayer->window->ActiveSoundRecorder1;
        recorder->setCddbServer(server.address());
        window = std::make_unique<cdwin::frmRipCD>(*cdPlayer->window);
        window->Form_Load();
    }
    void TearDown() override
    {
        // The CD window was constructed from the player window, so it goes first.
        window.reset();
        cdPlayer.reset();
        player::CDDBAvailable = 0;
    }
    // Serves a disc of `titles` and waits until the window took the answer.
    void answer(const QStringList& titles)
    {
        // The header carries artist and album in one DTITLE line, separated by " / ". The dot and
        // brackets in the album name are there to be filtered out.
        QByteArray read = "210 rock 00000000 follows\r\nDTITLE=The Band / Night. (Live)\r\nDYEAR=1999\r\n"
                          "DGENRE=Hard Rock\r\n";
        // TTITLE numbers count from 0, so TTITLE0 is the title of track 1.
        for (qsizetype i = 0; i < titles.size(); ++i)
            read += "TTITLE" + QByteArray::number(i) + "=" + titles.at(i).toUtf8() + "\r\n";
        // The query gets an exact match, which leads to the read. The line holding a single dot
        // ends the read reply.
        fixtures::StandardReplies(server, "200 rock 00000000 x\r\n", read + ".\r\n");
        // The window must be visible to take the answer; with the window hidden, the answer goes
        // to the player panel alone.
        window->show();
        window->cmdCDDB_Click();
        // The album name is the sign of arrival, so this works once per window: a name left by an
        // earlier answer would end the wait at once.
        ASSERT_TRUE(app::WaitUntil([&] { return !window->lblAlbumName->text().isEmpty(); }, 15000));
    }
    QStringList trackCells() const
    {
        QStringList cells;
        // Rows count from 1, but the returned list counts from 0, so track 1 is
        // trackCells().value(0).
        for (int i = 1; i <= window->TrackRows(); ++i)
            cells << window->Cell(i, cdwin::frmRipCD::ColTrack);
        return cells;
    }

    fixtures::FakeCddb server;
    QString cue;
    std::unique_ptr<cdtest::CdPlayer> cdPlayer;
    recorder::ActiveSoundRecorder* recorder = nullptr;
    std::unique_ptr<cdwin::frmRipCD> window;
};

} // namespace

TEST_F(RipCD, ADataTrackLastReadsDataWithEmptyTimesAndNeverStaysTicked)
{
    using C = cdwin::frmRipCD;
    ASSERT_EQ(window->TrackRows(), 3);
    EXPECT_EQ(window->cboDevices->count(), 1);
    const QStringList row1 = {window->Cell(1, C::ColTrack), window->Cell(1, C::ColStart), window->Cell(1, C::ColEnd),
                              window->Cell(1, C::ColLength), window->Cell(1, C::ColType)};
    // 150 sectors at 75 a second end at 00:02, and track 2 with its 75 sectors runs from there to
    // 00:03.
    EXPECT_EQ(row1, QStringList({"01", "00:00", "00:02", "00:02", "Audio"}));
    EXPECT_EQ(window->Cell(2, C::ColStart), QStringLiteral("00:02"));
    EXPECT_EQ(window->Cell(2, C::ColEnd), QStringLiteral("00:03"));
    // The trailing space is part of the cell's text.
    EXPECT_EQ(window->Cell(3, C::ColType), QStringLiteral("Data "));
    for (C::Column column : {C::ColStart, C::ColEnd, C::ColLength})
        EXPECT_TRUE(window->Cell(3, column).isEmpty());

    window->Command1_Click();
    EXPECT_TRUE(window->Ticked(1));
    EXPECT_TRUE(window->Ticked(2));
    EXPECT_FALSE(window->Ticked(3));
    window->SetTicked(3, true);
    // SetTicked() by itself lets the data row be ticked; it is the click handler that takes the
    // tick off again.
    window->lvwTracks_Click();
    EXPECT_FALSE(window->Ticked(3));

    // Extract with only the data row ticked: the message, and the window stays.
    window->Command2_Click();
    // No click handler follows this time, so the tick is still there when Extract is pressed, and
    // Extract has to drop it itself.
    window->SetTicked(3, true);
    window->show();
    cdtest::Modals modals;
    window->cmdExtract_Click();
    EXPECT_EQ(modals.seen, QStringList({"No Tracks Selected for Extraction."}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Ticked(3));
}

TEST_F(RipCD, ThePollEmptiesTheListWithoutADiscAndRebuildsItWhenOneReturns)
{
    // Gives the window a cover, so that losing the disc has something to clear.
    window->CoverChosen(QImage(300, 300, QImage::Format_RGB32));
    EXPECT_TRUE(window->cmdFullSize->isEnabled());
    // A path with no file behind it acts as an empty drive.
    qputenv("KORVANE_CD_IMAGE", (cue + QStringLiteral(".gone")).toLocal8Bit());
    // Called directly, so the test does not wait for the timer.
    window->Timer1_Timer();
    EXPECT_EQ(window->TrackRows(), 0);
    EXPECT_EQ(window->TracksStale, -1);
    EXPECT_EQ(window->StatusText(1), QStringLiteral("No Disc Loaded..."));
    EXPECT_FALSE(window->cmdFullSize->isEnabled());
    EXPECT_FALSE(window->cmdSaveCover->isEnabled());
    EXPECT_EQ(app::CDCoverFound, 0);
    EXPECT_TRUE(window->Cover().isNull());

    qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
    window->Timer1_Timer();
    EXPECT_EQ(window->TrackRows(), 3);
    EXPECT_EQ(window->StatusText(1), QStringLiteral("Disc Loaded..."));
}

TEST_F(RipCD, AnAnswerFillsTheTitlesAndSixLongTitlesWithSeparatorsAskToSplit)
{
    // Six titles: the question comes; "Remove first part and use as Artist" is its default.
    window->deleteLater();
    // Ownership is given up because deleteLater() already has the old window queued for deletion;
    // keeping it in the pointer would delete it at the assignment below. It lives on until the
    // event loop runs.
    window.release();
    const QString six = fixtures::WriteCdImage(QStringLiteral("six"), {75, 75, 75, 75, 75, 75});
    qputenv("KORVANE_CD_IMAGE", six.toLocal8Bit());
    window = std::make_unique<cdwin::frmRipCD>(*cdPlayer->window);
    window->Form_Load();
    cdtest::Modals modals;
    id3component::TagComponent().Genre = QStringLiteral("Classical"); // what an earlier disc left
    // The titles mix " / ", " - " and a bare "-", and each kind has to count as a separator.
    answer({"Artist / Song", "Second Artist - Two", "Third Artist - Three", "Fourth Band-Four", "Fifth One - Five",
            "Sixth Singer - Six"});
    EXPECT_EQ(modals.seen, QStringList({"frmSplit"}));
    EXPECT_EQ(app::SplitChoice, 1);
    EXPECT_EQ(app::TrackArtistsSplit, 1);
    // The cut is made exactly at the separator and the spaces around it stay: "Artist / Song"
    // gives "Artist " and " Song", hence the two spaces in the cell "01  Song".
    EXPECT_EQ(app::AlbumTrackTitles.value(0), QStringLiteral(" Song"));
    EXPECT_EQ(app::AlbumTrackArtists.value(0), QStringLiteral("Artist "));
    EXPECT_EQ(app::AlbumTrackTitles.value(3), QStringLiteral("Four"));
    EXPECT_EQ(trackCells().value(0), QStringLiteral("01  Song"));
    // From "Night. (Live)" the dot and both brackets are gone, and two spaces remain between the
    // words.
    EXPECT_EQ(app::AlbumTitle, QStringLiteral("Night  Live"));
    EXPECT_EQ(app::AlbumArtist, QStringLiteral("The Band"));
    // The DGENRE line wins over the category "rock" in the reply's first line.
    EXPECT_EQ(app::AlbumGenre, QStringLiteral("Hard Rock"));
    EXPECT_EQ(id3component::TagComponent().Genre, QStringLiteral("Hard Rock")) << "the tracks' genre from now on";
    EXPECT_EQ(app::AlbumYear, QStringLiteral("1999"));
    EXPECT_EQ(window->lblArtist->text(), QStringLiteral("The Band"));
    EXPECT_EQ(app::TitlesFromCDDB, 1);
    EXPECT_EQ(cdPlayer->window->CDDBAnswered, -1);
    EXPECT_TRUE(window->PanelFolder->isVisible());
    // Extract stays disabled while the folder panel is open, and closing the panel enables it
    // again.
    EXPECT_FALSE(window->cmdExtract->isEnabled());
    EXPECT_TRUE(window->cmdPrintCover->isEnabled());
    // The panel closes onto a flashing Find Cover.
    window->cmdPanelClose_Click();
    EXPECT_FALSE(window->PanelFolder->isVisible());
    EXPECT_TRUE(window->cmdFindCover->isVisible());
    EXPECT_TRUE(window->cmdExtract->isEnabled());
    EXPECT_EQ(window->FlashFindCover, 1);
}

TEST_F(RipCD, FiveLongTitlesWithSeparatorsDoNotAsk)
{
    // This disc has six tracks too; the five in its name are the titles long enough to count.
    const QString five = fixtures::WriteCdImage(QStringLiteral("five"), {75, 75, 75, 75, 75, 75});
    qputenv("KORVANE_CD_IMAGE", five.toLocal8Bit());
    window = std::make_unique<cdwin::frmRipCD>(*cdPlayer->window);
    window->Form_Load();
    cdtest::Modals modals;
    // All six titles contain a separator, but "Six/Short" is too short to count, which leaves
    // five, one fewer than the test above where the question comes.
    answer({"Artist / Song", "Second Artist - Two", "Third Artist - Three", "Fourth Band-Four", "Fifth One - Five",
            "Six/Short"});
    EXPECT_TRUE(modals.seen.isEmpty());
    EXPECT_EQ(app::TrackArtistsSplit, 0);
    // Without a split the title stays whole and only its slash is replaced by a dash.
    EXPECT_EQ(app::AlbumTrackTitles.value(0), QStringLiteral("Artist - Song"));
    EXPECT_EQ(trackCells().value(5), QStringLiteral("06 Six-Short"));
}

TEST_F(RipCD, TheFifthFailedAnswerShowsTheMessageAndAnswersForTheClosedWindowLeaveTheAlbumAlone)
{
    fixtures::StandardReplies(server, "202 No match found\r\n", "");
    window->show();
    cdtest::Modals modals;
    // One click is enough: each failed answer leads to another query until the limit is reached,
    // and only then does the message appear.
    window->cmdCDDB_Click();
    ASSERT_TRUE(app::WaitUntil([&] { return !modals.seen.isEmpty(); }, 30000));
    EXPECT_EQ(modals.seen, QStringList({"Cannot retrieve CDDB info for this CD"}));
    int queries = 0;
    for (const QByteArray& line : server.received)
        queries += line.startsWith("cddb query") ? 1 : 0;
    EXPECT_EQ(queries, cdwin::CDDBFailLimit);
    // The count starts over after the message, so a later click gets the full number of tries
    // again.
    EXPECT_EQ(cdwin::CDDBFailCount, 0);

    // Closed window: the answer is the player panel's.
    window->hide();
    app::AlbumTitle = QStringLiteral("Kept");
    fixtures::StandardReplies(server, "200 rock 00000000 x\r\n",
                              "210 rock 00000000 follows\r\nDTITLE=Other / Album\r\nTTITLE0=T\r\n.\r\n");
    bool answered = false;
    // Nothing in the hidden window changes, so the recorder's own signal has to show that the
    // answer came.
    QObject::connect(recorder, &recorder::ActiveSoundRecorder::CddbInfoReady, window.get(), [&] { answered = true; });
    recorder->CddbRequestInfo(0, 0);
    ASSERT_TRUE(app::WaitUntil([&] { return answered; }, 15000));
    EXPECT_EQ(app::AlbumTitle, QStringLiteral("Kept"));
    EXPECT_TRUE(window->lblAlbumName->text().isEmpty());
    // The player panel takes the part after " / " in "Other / Album", while the shared album title
    // keeps its old value.
    EXPECT_EQ(cdPlayer->window->lblCDTitle->text(), QStringLiteral("Album"));
}

TEST_F(RipCD, CoversAreSavedAsJpegsAtTheirSizes)
{
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    window->CoverChosen(picture);
    EXPECT_EQ(app::CDCoverFound, 1);
    EXPECT_TRUE(window->cmdSaveCover->isEnabled());

    // Find Cover with no search installed re-saves the cover found earlier, at CoverSize.
    app::CoverSize = 120;
    window->cmdFindCover_Click();
    const QString found = app::ProgramFile(QStringLiteral("NewPhoto.jpg"));
    QByteArray size;
    // The file is read by an outside program, which reports the real format as well as the size,
    // whatever the file's extension says.
    ASSERT_EQ(fixtures::Run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %m"), found},
                            &size),
              0);
    EXPECT_EQ(size, QByteArray("120 120 JPEG"));

    // Save Album Cover keeps the picture's size; ".JPG" typed or not gives one ".jpg" file.
    window->cdlSave = new commondialog::CommonDialog(window.get());
    for (const char* typed : {"Mine.JPG", "Mine"}) {
        // Stands in for the user: it puts the typed name into the dialog, with no window to
        // operate.
        window->cdlSave->Answer = [typed](commondialog::CommonDialog& dialog, bool) {
            dialog.FileName = fixtures::TempPath(QString::fromLatin1(typed));
        };
        // Both passes write the same file, so it is removed first; otherwise the second pass could
        // succeed on the first one's picture.
        QFile::remove(fixtures::TempPath(QStringLiteral("Mine.jpg")));
        window->cmdSaveCover_Click();
        EXPECT_EQ(QImageReader(fixtures::TempPath(QStringLiteral("Mine.jpg"))).size(), QSize(300, 300)) << typed;
    }
    // The extension is recognised in capitals too, so ".jpg" is not added after ".JPG".
    EXPECT_FALSE(QFile::exists(fixtures::TempPath(QStringLiteral("Mine.JPG.jpg"))));

    // A cancelled save dialog writes nothing.
    window->cdlSave->Answer = [](commondialog::CommonDialog& dialog, bool) { dialog.FileName.clear(); };
    window->cmdSaveCover_Click();

    // The printable cover prints once, to a PDF here.
    cdwin::frmCover cover(*window);
    const QString pdf = fixtures::TempPath(QStringLiteral("cover.pdf"));
    // The ".pdf" ending makes QPrinter write a PDF file, so no printer is needed.
    cover.Printer().setOutputFileName(pdf);
    cover.cmdPrint_Click();
    EXPECT_TRUE(fixtures::ReadFile(pdf).startsWith("%PDF"));
    EXPECT_FALSE(cover.cmdPrint->isEnabled());
    EXPECT_TRUE(cover.lblTitles->text().contains(QStringLiteral("\n01\n")) ||
                cover.lblTitles->text().contains(QStringLiteral("\n\n")));
}
