// The converter's CD path: what the CD window left in the CD work folder is queued by name, converted in
// CD mode and deleted; a cancelled extraction deletes the ripped tracks and says so; a run that does not
// start deletes them at once. Only the path's own ripped tracks are deleted.
#include "player/ModalDriver.h"

#include "converter/ConverterHooks.h"
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "common/Fixtures.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace converter;
using player::OutputFolder;

namespace {

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Stands for an open CD window: reports each redraw.
class CdWindowStandIn : public QWidget {
public:
    // Left empty until a test sets it. paintEvent checks for that, because calling an empty
    // std::function throws.
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (painted)
            painted();
    }
};

// The bars show progress by their width within their parent, so a bar 50 pixels wide in a 200
// pixel frame reads as 25. The parent must have a width, and rounding absorbs the loss to whole
// pixels.
int PercentOf(const QWidget* bar)
{
    return qRound(100.0 * bar->width() / bar->parentWidget()->width());
}

// Replaces the CD window with a hook that writes files into the CD work folder, then presses the
// CD button and watches the path to its end. A test changes the hook, the cancel flag or a setting
// before it calls runPath().
class CdPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Formats and settings are globals shared by the whole process, so each test starts by
        // putting them at known values.
        for (bool* flag : QuickFormatFlags())
            *flag = false;
        SameFolderAsSource = 0;
        MirrorFolders = 0;
        ConvertingCD = 0;
        PlayDoneSound = 0;
        ConvertStartPos = 0;
        ConvertEndPos = 100;
        app::ExtractCancelled = 0;
        // Messages are recorded as "title: text" and no box opens, so a run cannot block on one.
        filepick::ShowPickerMessage = [this](QWidget*, const QString& text, const QString& title,
                                             filepick::MessageIcon) { messages << title + ": " + text; };
        folder = QDir::cleanPath(fixtures::TempPath(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())));
        QDir().mkpath(folder + "/out");
        OutputFolder = folder + "/out";
        {
            ModalDriver driver;
            window.Form_Load();
        }
        // Set a second time because Form_Load may leave another folder there. The driver above
        // lives only for the load, to deal with a dialog it might open.
        OutputFolder = folder + "/out";
        player::ChosenOutputFolder = OutputFolder;
        window.TurnOn(OutputFormat::MP3);
        // Tracks left by an earlier test would otherwise be queued with this one's.
        QDir(app::TempFolder()).removeRecursively();
        // What the extract window leaves: ripped tracks, plus files that are not ripped tracks.
        ShowRipCDWindow = [this](QWidget*, player::frmPlayerMain*) {
            ASSERT_TRUE(fixtures::WriteToneWav(app::TempFolder() + "/05 Song.wav", 440, 0.5));
            // Written second and with a capital extension, yet it must be queued, and ahead of "05
            // Song".
            ASSERT_TRUE(fixtures::WriteToneWav(app::TempFolder() + "/02 Old.WAV", 660, 0.5));
            fixtures::WriteFile(app::TempFolder() + "/notes.txt", "keep");
            ASSERT_TRUE(fixtures::WriteToneWav(folder + "/outside.wav", 220, 0.2));
            // A link ending in .wav is not a ripped track. Both the link and the file it points to
            // must outlive the path.
            QFile::link(folder + "/outside.wav", app::TempFolder() + "/link.wav");
            // Read when the hook runs, so a test can still set the member after SetUp.
            app::ExtractCancelled = cancel;
        };
    }
    void TearDown() override
    {
        // The hooks capture this fixture and must not outlive it.
        filepick::ShowPickerMessage = nullptr;
        ShowRipCDWindow = nullptr;
    }
    // Returns true once the path has ended, or false after a minute.
    bool runPath()
    {
        bool ended = false;
        // As the context object of both connections, it cuts them when this function returns. The
        // second lambda refers to the local flag and must not be called after that.
        QObject path; // the connections last for this path only
        QObject::connect(&window, &frmDialog::RunEnded, &path, [this] {
            // Copied at the end of the run, because the path empties both lists before it reports
            // its own end.
            queued = Items(window.lstQueue);
            files = Items(window.lstFullFileName);
        });
        QObject::connect(&window, &frmDialog::CdPathEnded, &path, [&ended] { ended = true; });
        window.btnConvertCD->click();
        return app::WaitUntil([&] { return ended; }, 60000);
    }
    QStringList left() const
    {
        // QDir::System also lists a link whose target has gone, so a wrongly deleted target would
        // not hide the link.
        return QDir(app::TempFolder()).entryList(QDir::Files | QDir::System, QDir::Name);
    }

    // Declared before the window, which holds a pointer to it: members are destroyed in reverse
    // order, so the window goes first.
    player::frmPlayerMain player;
    frmDialog window{&player};
    QString folder;
    QStringList messages;
    QStringList queued;
    QStringList files;
    int cancel = 0;
};

} // namespace

TEST_F(CdPath, RippedTracksAreQueuedByNameConvertedAndDeleted)
{
    // A value left from another disc, which the path must clear.
    app::MoreInfoFields[3] = QStringLiteral("Conductor");
    ASSERT_TRUE(runPath());
    EXPECT_EQ(queued, QStringList({"02 Old", "05 Song"}));
    EXPECT_EQ(files, QStringList({app::TempFolder() + "/02 Old.WAV", app::TempFolder() + "/05 Song.wav"}));
    EXPECT_TRUE(app::MoreInfoFields[3].isEmpty());
    EXPECT_EQ(QDir(folder + "/out").entryList(QDir::Files).size(), 2);
    EXPECT_EQ(left(), QStringList({"link.wav", "notes.txt"}));
    EXPECT_TRUE(QFile::exists(folder + "/outside.wav"));
    EXPECT_TRUE(Items(window.lstQueue).isEmpty());
    EXPECT_FALSE(window.lblReadingDisk->isVisibleTo(&window));
    EXPECT_EQ(ConvertingCD, 0);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(CdPath, ACancelledExtractionDeletesTheRippedTracksAndSaysSo)
{
    cancel = 1;
    // An entry queued by hand beforehand goes too: a cancelled extraction leaves the queue empty.
    window.lstQueue->addItem(QStringLiteral("queued before"));
    window.lstFullFileName->addItem(folder + "/before.wav");
    ASSERT_TRUE(runPath());
    EXPECT_EQ(messages, QStringList({"Pellory: Ripping aborted."}));
    EXPECT_EQ(left(), QStringList({"link.wav", "notes.txt"}));
    EXPECT_TRUE(Items(window.lstQueue).isEmpty());
    // Cleared again, or the next extraction would count as cancelled.
    EXPECT_EQ(app::ExtractCancelled, 0);
    EXPECT_TRUE(QDir(folder + "/out").entryList(QDir::Files).isEmpty());
}

TEST_F(CdPath, ARunThatDoesNotStartDeletesTheTracksAtOnceAndKeepsCdMode)
{
    // Without an output folder the start check refuses the run, after the tracks have already been
    // ripped and queued.
    OutputFolder.clear();
    ASSERT_TRUE(runPath());
    EXPECT_EQ(messages, QStringList({"Convert: Select a folder for the file"}));
    EXPECT_EQ(left(), QStringList({"link.wav", "notes.txt"}));
    EXPECT_TRUE(Items(window.lstQueue).isEmpty());
    EXPECT_EQ(ConvertingCD, 1);
    // The refused run leaves this shared flag at 1, so the test puts it back itself.
    ConvertingCD = 0;
}

TEST_F(CdPath, TheCdWindowClosedWithoutRippingKeepsTheQueue)
{
    // A hook that does nothing is a window closed without ripping: no tracks, no cancel and no
    // failures, so the queue stays as the user left it.
    ShowRipCDWindow = [](QWidget*, player::frmPlayerMain*) {};
    window.lstQueue->addItem(QStringLiteral("mine"));
    window.lstFullFileName->addItem(folder + "/mine.wav");
    ASSERT_TRUE(runPath());
    EXPECT_EQ(Items(window.lstQueue), QStringList({"mine"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CdPath, ACdRunConvertsWholeTracksWhateverTheEndSliderWasAndKeepsTheEndAt100)
{
    // If the run obeyed this, each half-second track would come out at 0.25 seconds, far outside
    // the margin of 0.06 below.
    ConvertEndPos = 50; // left there by an earlier run
    ASSERT_TRUE(runPath());
    EXPECT_EQ(ConvertEndPos, 100);
    for (const char* name : {"02 Old.mp3", "05 Song.mp3"})
        EXPECT_NEAR(fixtures::ProbeDuration(folder + "/out/" + name), 0.5, 0.06) << name;
}

TEST_F(CdPath, TheFilterStepShowsTheRunsProgressAndRedrawsTheCdWindowQuietly)
{
    ConvertEndPos = 50;
    FilterAmplify = 1;
    CdWindowStandIn cdWindow;
    cdWindow.setObjectName("frmRipCD");
    cdWindow.show();
    // Paint events arrive only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cdWindow));
    QStringList shown;
    cdWindow.painted = [&] {
        // Ordinary repaints are left out; only those made while the quiet flag is up are recorded.
        // Each notes the player's counter and both bars as they stand at that moment.
        if (app::QuietRipCDLoad == 1)
            shown << QStringLiteral("%1 item %2 queue %3")
                         .arg(player.Thetxt.value(2)->text())
                         .arg(PercentOf(window.ProgressConvert))
                         .arg(PercentOf(window.ProgressTotal));
    };
    // The result is kept so that the filter setting can be put back before an assertion may leave
    // the test.
    const bool ran = runPath();
    FilterAmplify = 0;
    ASSERT_TRUE(ran);
    // The counter gives the total, then the number done. The queue bar follows it, 0 of 2 and then
    // 1 of 2, while the item bar is at 100 both times.
    EXPECT_EQ(shown, (QStringList{"Convert 2/0 item 100 queue 0", "Convert 2/1 item 100 queue 50"}));
    EXPECT_EQ(app::QuietRipCDLoad, 0);
    for (const char* name : {"02 Old.mp3", "05 Song.mp3"})
        EXPECT_NEAR(fixtures::ProbeDuration(folder + "/out/" + name), 0.5, 0.06) << name;
}

TEST_F(CdPath, TracksThatCouldNotBeRippedCountInTheRunsSummary)
{
    const QString noSpace = QStringLiteral("Track 03: no space left on the disk");
    // Two tracks of three ripped; then none of two.
    ShowRipCDWindow = [&](QWidget*, player::frmPlayerMain*) {
        ASSERT_TRUE(fixtures::WriteToneWav(app::TempFolder() + "/01 One.wav", 440, 0.3));
        ASSERT_TRUE(fixtures::WriteToneWav(app::TempFolder() + "/02 Two.wav", 660, 0.3));
        // The summary counts failed rips with the queued files: two converted and one failure make
        // "2 of 3".
        app::RipFailures = QStringList{noSpace};
    };
    ASSERT_TRUE(runPath());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete, files saved in " + OutputFolder +
                                    "\r\n2 of 3 tracks of the disc converted; failed:\r\n" + noSpace});
    EXPECT_EQ(QDir(folder + "/out").entryList(QDir::Files, QDir::Name), QStringList({"01 One.mp3", "02 Two.mp3"}));
    // The list must be emptied by the run, or the next disc would report this failure again.
    EXPECT_TRUE(app::RipFailures.isEmpty());

    messages.clear();
    // No file at all but two failures. Unlike a window closed without ripping, this must end with
    // a failure message and leave CD mode.
    ShowRipCDWindow = [](QWidget*, player::frmPlayerMain*) {
        app::RipFailures = QStringList{"Track 01: the track cannot be read from the disc",
                                       "Track 02: the track cannot be read from the disc"};
    };
    ASSERT_TRUE(runPath());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion failed\r\n0 of 2 tracks of the disc converted; "
                                    "failed:\r\nTrack 01: the track cannot be read from the disc\r\n"
                                    "Track 02: the track cannot be read from the disc"});
    EXPECT_TRUE(app::RipFailures.isEmpty());
    EXPECT_EQ(ConvertingCD, 0);
}
