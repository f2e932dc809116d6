// The tag editor window through its controls: saved layout, modes, folder list, pages and the wheel.
#include "tageditor/frmMain.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "common/Fixtures.h"
#include "tageditor/TagEditorState.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using tageditor::frmMain;

namespace {

// The trailing slash puts each key of Store and Stored inside the settings group that SetUp
// removes, so a value stored by one test does not reach the next.
const QString Root = QStringLiteral("MP3 Advanced Tag Editor/");

void Store(const QString& key, const QVariant& value)
{
    app::Settings().setValue(Root + key, value);
}

QVariant Stored(const QString& key)
{
    return app::Settings().value(Root + key);
}

// A folder with tagged, untagged and look-alike files, made once per run.
const QString& SongFolder()
{
    // The lambda runs at the first call and its folder is then shared by the tests that ask for
    // it, so a test must not change these files.
    static const QString folder = [] {
        const QString dir = fixtures::TempPath(QStringLiteral("songs"));
        // A folder whose name fits *.mp3: it must stay out of the list although the pattern
        // matches. mkpath creates the song folder above it in the same call.
        QDir().mkpath(dir + QStringLiteral("/x.mp3"));
        const QString wav = fixtures::TempPath(QStringLiteral("tone.wav"));
        fixtures::WriteToneWav(wav, 440, 2.5);
        // The upper-case extension shows that the match ignores case. The constant 128k is what
        // the bit rate column later shows as "128 kbps CBR".
        fixtures::FfmpegConvert(
            wav, dir + QStringLiteral("/SONG.MP3"),
            {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")});
        // Copied before eyeD3 writes to SONG.MP3. In the other order this file would carry the
        // tags too, and the empty cells expected for it would be filled.
        QFile::copy(dir + QStringLiteral("/SONG.MP3"), dir + QStringLiteral("/untagged.mp3"));
        // Holds ".mp3" in its name but does not end with it, so a search for the extension
        // anywhere in the name would wrongly list it.
        QFile::copy(dir + QStringLiteral("/SONG.MP3"), dir + QStringLiteral("/song.mp3.bak"));
        // Stays out of the .mp3 list and becomes the single row once the extension is switched to
        // .mp2.
        fixtures::FfmpegConvert(wav, dir + QStringLiteral("/other.mp2"),
                                {QStringLiteral("-c:a"), QStringLiteral("mp2")});
        fixtures::Run(QStringLiteral("eyeD3"),
                      {QStringLiteral("--quiet"), QStringLiteral("-t"), QStringLiteral("Tone Title"),
                       QStringLiteral("-a"), QStringLiteral("Tone Artist"), QStringLiteral("-A"),
                       QStringLiteral("Tone Album"), QStringLiteral("-G"), QStringLiteral("Rock"), QStringLiteral("-n"),
                       QStringLiteral("3"), QStringLiteral("-N"), QStringLiteral("12"),
                       QStringLiteral("--recording-date"), QStringLiteral("2004"), QStringLiteral("-c"),
                       QStringLiteral("a comment"), dir + QStringLiteral("/SONG.MP3")});
        return dir;
    }();
    return folder;
}

QString Documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Gives each test empty editor settings and the same shared globals. The globals outlive a window,
// so a test that needs another mode, version or extension sets it in its own body, and the mode
// before it constructs the window.
class frmMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that the settings and data paths QStandardPaths hands out from here on
        // are its test locations and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        app::Settings().remove(QStringLiteral("MP3 Advanced Tag Editor"));
        tageditor::TagEditorMode = 0;
        app::TagEditorExtension = QStringLiteral(".mp3");
        tageditor::TagVersion = 3;
    }
    // Runs even after a failed ASSERT, so the cover search test cannot leave its mode behind for
    // tests outside this fixture.
    void TearDown() override { tageditor::TagEditorMode = 0; }

    // Shows the window and waits for its first fill.
    static void Open(frmMain& window)
    {
        window.show();
        // Both calls run pending events; the second also catches what the handlers of the first
        // have queued.
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

    // Reads from the top row down in the order shown, so comparing the result checks the sorting
    // as well as the content. The column is the logical one, whatever place the header gives it.
    static QStringList Column(const frmMain& window, int column)
    {
        QStringList cells;
        for (int r = 0; r < window.ListView1->topLevelItemCount(); ++r)
            cells << window.ListView1->topLevelItem(r)->text(column);
        return cells;
    }

    // One pixel is 15 twips, so y = 288 gives 4320. The position is relative to the parent widget,
    // which makes it negative for a panel scrolled upwards.
    static int TopTwips(const QWidget* widget) { return widget->y() * 15; }
};

} // namespace

TEST_F(frmMainTest, ListsTheFilesQtsFolderViewLists)
{
    // Links to files count, hidden files, broken links, links to folders, folders and pipes do not.
    const QString dir = fixtures::TempPath(QStringLiteral("kinds"));
    // QFile::link does not overwrite and mkfifo fails on an existing name, so leftovers of an
    // earlier run would spoil the setup.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/folder.mp3"));
    // The contents are 300 zero bytes, without tag or audio frame: a file is listed for its name
    // and kind, not for being playable. The escaped bytes are UTF-8 for a capital A with two dots.
    for (const char* name : {"b.mp3", "A.mp3", "\xc3\x84 song.mp3", ".hidden.mp3", "z.mp3.txt"})
        fixtures::WriteFile(dir + u'/' + QString::fromUtf8(name), QByteArray(300, '\0'));
    QFile::link(dir + QStringLiteral("/b.mp3"), dir + QStringLiteral("/link.mp3"));
    QFile::link(dir + QStringLiteral("/gone"), dir + QStringLiteral("/broken.mp3"));
    QFile::link(dir + QStringLiteral("/folder.mp3"), dir + QStringLiteral("/tofolder.mp3"));
    // Opening a pipe for reading can block until a writer appears, so a list that tried to read
    // its tag could hang. The ASSERT stops the test if the pipe is missing, as the check would
    // then prove nothing.
    ASSERT_EQ(fixtures::Run(QStringLiteral("mkfifo"), {dir + QStringLiteral("/pipe.mp3")}), 0);
    frmMain window;
    window.FillFolderList(dir);
    QStringList listed = Column(window, 0);
    // Sorting both sides takes the list's own order out of the comparison. Plain QString order
    // goes by character code: "A" before "b" and "link", and the accented letter last.
    listed.sort();
    QStringList expected = QDir(dir).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    expected.sort();
    EXPECT_EQ(listed, expected);
    // The names are also spelled out, so the test does not pass merely because the window and QDir
    // leave out the same file.
    EXPECT_EQ(listed, QStringList({QStringLiteral("A.mp3"), QStringLiteral("b.mp3"), QStringLiteral("link.mp3"),
                                   QString::fromUtf8("\xc3\x84 song.mp3")}));
}

TEST_F(frmMainTest, ARowsNewTextReachesTheView)
{
    frmMain window;
    window.FillFolderList(SongFolder());
    ASSERT_EQ(window.ListView1->topLevelItemCount(), 2);
    // Row 1 is untagged.mp3, which is why its genre reads "Unknown" and its title starts out
    // empty.
    QTreeWidgetItem* row = window.ListView1->topLevelItem(1);
    QAbstractItemModel* model = window.ListView1->model();
    const QModelIndex title = model->index(1, 1);
    EXPECT_EQ(row->columnCount(), 11);
    EXPECT_EQ(model->data(model->index(1, 7), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model->data(model->index(1, 4)).toString(), QStringLiteral("Unknown"));
    int changes = 0;
    // A signal names a rectangle of cells, so it counts when that rectangle contains row 1, column
    // 1. One covering the whole row counts as well as one for the single cell.
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        if (from.row() <= 1 && to.row() >= 1 && from.column() <= 1 && to.column() >= 1)
            ++changes;
    });
    // Empty to "New" is the first change, "New" again is none, and clearing it is the second: two
    // in all.
    for (const QString& text : {QStringLiteral("New"), QStringLiteral("New"), QString()})
        row->setText(1, text);
    EXPECT_EQ(changes, 2) << "an unchanged text is no change";
    EXPECT_EQ(model->data(title).toString(), QString());
    row->setText(1, QStringLiteral("Again"));
    EXPECT_EQ(model->data(title).toString(), QStringLiteral("Again"));
    EXPECT_EQ(row->text(1), QStringLiteral("Again"));
}

TEST_F(frmMainTest, FirstOpeningWithNothingStored)
{
    frmMain window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("MP3 Advanced Tag Editor"));
    // In twips: 9945 / 15 = 663 pixels.
    EXPECT_EQ(window.NormalXSize, 9945);
    EXPECT_EQ(window.SortKey, 0);
    EXPECT_EQ(window.SortOrder, 0);
    EXPECT_EQ(window.ListView1->header()->sortIndicatorSection(), 0);
    // The two numberings run opposite ways: SortOrder 0, the ascending one, goes with
    // Qt::DescendingOrder, and SortOrder 1 with Qt::AscendingOrder. Mapping them by name would
    // turn the indicator round.
    EXPECT_EQ(window.ListView1->header()->sortIndicatorOrder(), Qt::DescendingOrder); // Qt's upward arrow
    EXPECT_TRUE(window.ListView1->header()->isSortIndicatorShown());
    EXPECT_EQ(window.ListView1->columnWidth(0), app::Px(2500));
    EXPECT_EQ(window.ListView1->columnWidth(5), app::Px(900));
    EXPECT_EQ(window.Text1->text(), QDir::toNativeSeparators(Documents()));
    EXPECT_EQ(window.minimumWidth(), 568);
    EXPECT_EQ(window.minimumHeight(), 445);
}

TEST_F(frmMainTest, StoredLayoutIsLimitedAndRead)
{
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // Sizes are stored in twips. 100 pixels is below the minimum width of 568, so 568 * 15 = 8520
    // comes back; the height below is far above the screen's and is cut to it.
    Store(QStringLiteral("Window/XSize"), 100 * 15);
    Store(QStringLiteral("Window/YSize"), 100000 * 15);
    Store(QStringLiteral("Window/XPos"), -5);
    // Column keys count from 1, so "03" is logical column 2. Its 150 is raised to the smallest
    // width of 200, while the text "wide" is no number and leaves column 3 at its default of 2000.
    Store(QStringLiteral("Columns/03"), 150);
    Store(QStringLiteral("Columns/04"), QStringLiteral("wide"));
    // With 11 columns the entry 15 is out of range and is passed over, so column 0 stays in front.
    // The next two entries, 3 and 2, swap the second and third columns.
    Store(QStringLiteral("ColumnPos/01"), 15);
    Store(QStringLiteral("ColumnPos/02"), 3);
    Store(QStringLiteral("ColumnPos/03"), 2);
    Store(QStringLiteral("Columns/SortKey"), 7);
    Store(QStringLiteral("Columns/SortOrder"), 1);
    // The slash at the end must be gone when the folder shows in Text1.
    Store(QStringLiteral("MP3s/Directory"), SongFolder() + QLatin1Char('/'));
    frmMain window;
    EXPECT_EQ(window.NormalXSize, 568 * 15);
    EXPECT_EQ(window.NormalYSize, QGuiApplication::primaryScreen()->geometry().height() * 15);
    EXPECT_EQ(window.NormalXPos, 0);
    EXPECT_LE(window.NormalXSize, screenWidth * 15);
    EXPECT_EQ(window.ListView1->columnWidth(2), app::Px(200));
    EXPECT_EQ(window.ListView1->columnWidth(3), app::Px(2000));
    const QHeaderView* header = window.ListView1->header();
    EXPECT_EQ(header->logicalIndex(0), 0); // column 15 does not exist
    EXPECT_EQ(header->logicalIndex(1), 2);
    EXPECT_EQ(header->logicalIndex(2), 1);
    EXPECT_EQ(header->sortIndicatorSection(), 7);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder); // Qt's upward arrow
    EXPECT_EQ(window.Text1->text(), QDir::toNativeSeparators(SongFolder()));

    // The layout is read while a window is constructed, so the upper limit of the width needs a
    // second window.
    Store(QStringLiteral("Window/XSize"), 100000 * 15);
    frmMain wide;
    EXPECT_EQ(wide.NormalXSize, screenWidth * 15);
}

TEST_F(frmMainTest, FolderFallsBackToDocuments)
{
    const QString onlyFolders = fixtures::TempPath(QStringLiteral("only-folders"));
    // The folder exists and is not empty, but it holds no file, only another folder. That is
    // enough to fall back, just as a path that does not exist is.
    QDir().mkpath(onlyFolders + QStringLiteral("/inner"));
    for (const QString& stored : {fixtures::TempPath(QStringLiteral("vanished")), onlyFolders}) {
        Store(QStringLiteral("MP3s/Directory"), stored);
        frmMain window;
        EXPECT_EQ(window.Text1->text(), QDir::toNativeSeparators(Documents())) << stored.toStdString();
    }
}

TEST_F(frmMainTest, WindowStateFromSettingsAndAtClosing)
{
    // Of the three stored values only 2 opens maximised; 7, which matches no state checked here,
    // gives an ordinary window.
    const struct {
        int stored;
        bool maximised;
    } cases[] = {{1, false}, {2, true}, {7, false}};
    for (const auto& c : cases) {
        Store(QStringLiteral("Window/State"), c.stored);
        frmMain window;
        EXPECT_EQ(window.isMaximized(), c.maximised) << c.stored;
    }
    // The state the user left it in is what the next opening gets.
    {
        // Starting from a stored 2 makes the expected 0 meaningful: it can only come from accept()
        // writing the state at closing.
        Store(QStringLiteral("Window/State"), 2);
        frmMain window;
        Open(window);
        window.showNormal();
        window.accept();
        EXPECT_EQ(Stored(QStringLiteral("Window/State")).toInt(), 0);
    }
    {
        // Here the stored value is the 0 left by the block above, so the 2 must again come from
        // closing.
        frmMain window;
        Open(window);
        window.showMaximized();
        window.accept();
        EXPECT_EQ(Stored(QStringLiteral("Window/State")).toInt(), 2);
    }
}

TEST_F(frmMainTest, CloseAndReopenKeepsTheLayout)
{
    Store(QStringLiteral("MP3s/Directory"), SongFolder());
    {
        // The inner scope closes and destroys this window before the next one reads the settings.
        frmMain window;
        Open(window);
        window.move(40, 30);
        window.resize(600, 500);
        // Takes the section at place 4 to the front. The columns still stand in their default
        // order, so that is logical column 4, which the second window must show first.
        window.ListView1->header()->moveSection(4, 0);
        // An odd width on purpose: it must come back as exactly 77 pixels, with nothing lost to
        // rounding on the way through the settings.
        window.ListView1->setColumnWidth(1, 77);
        // Emits the header's signal directly, without a mouse. The first click on a new column
        // makes it the sort key in ascending order, the second one turns the order to 1.
        window.ListView1->header()->sectionClicked(1); // "Title" twice: ascending, then descending
        EXPECT_EQ(window.SortOrder, 0);
        window.ListView1->header()->sectionClicked(1);
        EXPECT_EQ(window.SortKey, 1);
        EXPECT_EQ(window.SortOrder, 1);
        window.cmdDone->click();
    }
    frmMain again;
    EXPECT_EQ(again.NormalXPos, 40 * 15);
    EXPECT_EQ(again.NormalYPos, 30 * 15);
    EXPECT_EQ(again.NormalXSize, 600 * 15);
    EXPECT_EQ(again.NormalYSize, 500 * 15);
    EXPECT_EQ(again.ListView1->header()->logicalIndex(0), 4);
    EXPECT_EQ(again.ListView1->columnWidth(1), 77);
    EXPECT_EQ(again.SortKey, 1);
    EXPECT_EQ(again.SortOrder, 1);
    EXPECT_EQ(Stored(QStringLiteral("MP3s/Directory")).toString(), SongFolder());
}

TEST_F(frmMainTest, CancelledSelectFolderChangesNothing)
{
    Store(QStringLiteral("MP3s/Directory"), SongFolder());
    frmMain window;
    Open(window);
    const int rows = window.ListView1->topLevelItemCount();
    // The click below returns only after the dialog has closed, so the rejection must be scheduled
    // before it. The timer then fires inside the dialog's own event loop.
    QTimer::singleShot(100, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(top))
                dialog->reject();
        }
    });
    window.Command1->click();
    EXPECT_EQ(window.Text1->text(), QDir::toNativeSeparators(SongFolder()));
    EXPECT_EQ(window.ListView1->topLevelItemCount(), rows);
}

TEST_F(frmMainTest, ListsTheFolderFiles)
{
    Store(QStringLiteral("MP3s/Directory"), SongFolder());
    frmMain window;
    Open(window);
    // The folder x.mp3, the .bak copy and the .mp2 file are absent, and the names come in
    // ascending order.
    ASSERT_EQ(Column(window, 0), QStringList({QStringLiteral("SONG.MP3"), QStringLiteral("untagged.mp3")}));
    const QTreeWidgetItem* song = window.ListView1->topLevelItem(0);
    EXPECT_EQ(song->text(1), QStringLiteral("Tone Title"));
    EXPECT_EQ(song->text(2), QStringLiteral("Tone Artist"));
    EXPECT_EQ(song->text(3), QStringLiteral("Tone Album"));
    EXPECT_EQ(song->text(4), QStringLiteral("Rock"));
    EXPECT_EQ(song->text(5), QStringLiteral("03")); // as eyeD3 writes it
    EXPECT_EQ(song->text(6), QStringLiteral("12"));
    EXPECT_EQ(song->text(7), QStringLiteral("2004"));
    EXPECT_EQ(song->text(10), QStringLiteral("a comment"));
    const QTreeWidgetItem* bare = window.ListView1->topLevelItem(1);
    // Columns 4, 8 and 9 are left out: the genre has a text for files without one, and play time
    // and bit rate are there without a tag.
    for (int c : {1, 2, 3, 5, 6, 7, 10})
        EXPECT_EQ(bare->text(c), QString()) << c;
    EXPECT_EQ(bare->text(4), QStringLiteral("Unknown"));
    // Play time and bit rate as ffprobe sees them.
    const double seconds = fixtures::ProbeDuration(SongFolder() + QStringLiteral("/untagged.mp3"));
    // The cast drops the fraction, so a length of 2.5 seconds would be expected as "0:02", with
    // the seconds padded to two digits.
    const auto whole = static_cast<int>(seconds);
    EXPECT_EQ(bare->text(8), QStringLiteral("0:%1").arg(whole, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(bare->text(9), QStringLiteral("128 kbps CBR"));
    EXPECT_TRUE(window.txtTitle->isEnabled());
    EXPECT_TRUE(window.Command2->isEnabled());
    EXPECT_EQ(window.ListView1->currentItem(), window.ListView1->topLevelItem(0));

    // The extension is taken up at the next fill, so the open window follows it. SetUp puts .mp3
    // back for the next test.
    app::TagEditorExtension = QStringLiteral(".mp2");
    window.FillFolderList(SongFolder() + QLatin1Char('/'));
    EXPECT_EQ(Column(window, 0), QStringList({QStringLiteral("other.mp2")}));

    const QString empty = fixtures::TempPath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    // Without a row there is nothing to edit, so the fields and tag buttons go grey. Command1
    // stays enabled, or the user could not choose another folder.
    window.FillFolderList(empty);
    EXPECT_EQ(window.ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(window.txtTitle->isEnabled());
    EXPECT_FALSE(window.cmbKey->isEnabled());
    EXPECT_FALSE(window.Command2->isEnabled());
    EXPECT_FALSE(window.Command6->isEnabled());
    EXPECT_TRUE(window.Command1->isEnabled());
}

TEST_F(frmMainTest, CoverSearchModesListTheHandedTitles)
{
    app::AlbumTrackTitles = {QStringLiteral("First Track"), QStringLiteral("Second")};
    app::AlbumArtist = QStringLiteral("Band");
    app::AlbumTitle = QStringLiteral("Record");
    // Two titles are handed over but the count says one, and one row is expected: the count
    // decides, not the length of the list.
    tageditor::TagEditorItemCount = 1;
    for (int mode : {1, 2}) {
        // Must be set before the window is constructed, since the mode decides which controls it
        // shows and what its buttons say.
        tageditor::TagEditorMode = mode;
        frmMain window;
        Open(window);
        EXPECT_FALSE(window.Frame1->isVisible());
        EXPECT_FALSE(window.Text1->isVisible());
        EXPECT_EQ(window.Command1->text(), QStringLiteral("Close"));
        EXPECT_EQ(window.cmdSaveImage->text(), QStringLiteral("Select"));
        EXPECT_TRUE(window.cmdGetit->isVisible());
        ASSERT_EQ(window.ListView1->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = window.ListView1->topLevelItem(0);
        EXPECT_EQ(row->text(0), QStringLiteral("First Track"));
        EXPECT_EQ(row->text(2), QStringLiteral("Band"));
        EXPECT_EQ(row->text(3), QStringLiteral("Record"));
        for (int c : {5, 6, 7})
            EXPECT_EQ(row->text(c), QStringLiteral("0"));
        // Column 0 is already the sort key at this point, so a click that still sorted could show
        // up as a turned order.
        window.ListView1->header()->sectionClicked(0); // header clicks change nothing here
        EXPECT_EQ(window.SortOrder, 0);
        window.Command1->click();
        EXPECT_FALSE(window.isVisible());
    }
    tageditor::TagEditorMode = 3; // left over: starts like mode 0
    frmMain window;
    // This window is not shown, so isVisible() would be false for each of its controls.
    // isVisibleTo asks whether the control would appear along with the window.
    EXPECT_TRUE(window.Text1->isVisibleTo(&window));
    EXPECT_EQ(window.Command1->text(), QStringLiteral("Select Folder"));
}

TEST_F(frmMainTest, AdvancedPageFollowsTheTagVersion)
{
    frmMain window;
    Open(window);
    // The lookup goes by object name inside Frame3. A name that is not found gives a null pointer,
    // which TopTwips would dereference, so renaming a control means renaming it here.
    auto top = [&](const char* name) { return TopTwips(window.Frame3->findChild<QWidget*>(QLatin1String(name))); };
    // A version-2.2 file while "Basic" shows leaves the hidden page alone.
    tageditor::TagVersion = 2;
    window.ShowVersionFields();
    EXPECT_EQ(top("txtPublisher"), 4320);
    EXPECT_EQ(window.VScroll1->maximum(), 20);

    // Opening the page applies the version set above. The rows below a hidden one move up by 360
    // twips each: txtPublisher by one row, from 4320 to 3960, and txtBPM by four, from 9480 to
    // 8040. The scroll range shrinks by the same four, from 20 to 16.
    window.TabStrip1->setCurrentIndex(1);
    EXPECT_TRUE(window.Frame2[1]->isVisible());
    EXPECT_FALSE(window.Frame2[0]->isVisible());
    EXPECT_EQ(top("txtPublisher"), 3960);
    EXPECT_EQ(top("txtISRC"), 4320);
    EXPECT_EQ(top("txtPublisherURL"), 7200);
    EXPECT_EQ(top("txtBPM"), 8040);
    EXPECT_FALSE(window.Frame3->findChild<QWidget*>(QStringLiteral("txtPaymentURL"))->isVisible());
    EXPECT_EQ(window.VScroll1->maximum(), 16);
    EXPECT_EQ(window.Frame3->height() * 15, 8385);

    // This time the page is showing, so the call itself must bring the hidden rows back.
    tageditor::TagVersion = 4;
    window.ShowVersionFields();
    EXPECT_EQ(top("txtPublisher"), 4320);
    EXPECT_EQ(top("txtBPM"), 9480);
    EXPECT_EQ(window.VScroll1->maximum(), 20);
    // Each step is one row: 19 * 360 = 6840 twips upwards. The last step would reach 7200 but
    // stops at 7170, where the panel ends.
    window.VScroll1->setValue(19);
    EXPECT_EQ(TopTwips(window.Frame3), -6840);
    window.VScroll1->setValue(20);
    EXPECT_EQ(TopTwips(window.Frame3), -7170);

    // No caption of the pages is clipped by its designed width.
    for (QWidget* page : window.Frame2) {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            // A wrapped label may spread over several lines, so the width of its whole text says
            // nothing about clipping.
            if (label->wordWrap())
                continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
    }
}

TEST_F(frmMainTest, WheelMovesThePanelOneRow)
{
    frmMain window;
    Open(window);
    window.TabStrip1->setCurrentIndex(1);
    // The event goes straight to the target, as if the pointer were over it. 120 is one notch of a
    // common wheel, and a negative value scrolls down.
    auto wheel = [](QWidget* target, int delta) {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        return QApplication::sendEvent(target, &event);
    };
    // The label is found by its caption. It has no use for the wheel itself, so it shows that
    // turning over plain parts of the panel scrolls it.
    QLabel* isrc = nullptr;
    for (QLabel* label : window.Frame3->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("ISRC:"))
            isrc = label;
    }
    ASSERT_NE(isrc, nullptr);
    wheel(isrc, -120);
    EXPECT_EQ(window.VScroll1->value(), 1);
    wheel(isrc, 240); // one row whatever the distance
    EXPECT_EQ(window.VScroll1->value(), 0);
    wheel(isrc, 120); // at the minimum nothing
    EXPECT_EQ(window.VScroll1->value(), 0);

    // A combo box normally changes its selection on the wheel. Here the entry must stay at 4 while
    // the panel moves, or scrolling past would alter the tag's key.
    window.cmbKey->setCurrentIndex(4);
    wheel(window.cmbKey, -120);
    EXPECT_EQ(window.cmbKey->currentIndex(), 4);
    EXPECT_EQ(window.VScroll1->value(), 1);

    // A scroll area receives its wheel events at the viewport. Over the list they must not move
    // the panel.
    wheel(window.ListView1->viewport(), -120);
    EXPECT_EQ(window.VScroll1->value(), 1);

    // The other end of the range: a further notch down leaves the value at 20.
    window.VScroll1->setValue(window.VScroll1->maximum());
    wheel(window.VScroll1, -120);
    EXPECT_EQ(window.VScroll1->value(), 20);
}
