// The user's play-list files: saving and loading M3U, PLS and WPL lists with their side files, lists
// written by other programs, damaged lists, and the beat-matching order offered after a load.
#include "BoxAnswerer.h"
#include "PlayListTestSupport.h"

#include "app/AppFolder.h"
#include "common/DiskLimits.h"
#include "commondialog/CommonDialog.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListSideFile.h"
#include "player/skin/SkinImage.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

using namespace player;

namespace {

// Closes the system message boxes as they open and keeps their texts.
class SystemBoxCloser : public QObject {
public:
    SystemBoxCloser()
    {
        // A modal box runs its own event loop inside the call that opened it, so the test's code
        // stands still until the box closes. The timer still fires in that loop and can close it.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Other modal windows give a null box here and are left alone. The visibility check
            // keeps a box that is not yet shown, or is already closed, from being recorded.
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            box->accept();
        });
        m_poll.start(5);
    }
    QStringList texts;

private:
    // As a member the timer ends with the object, so boxes are closed only while a SystemBoxCloser
    // is in scope.
    QTimer m_poll;
};

class PlayListFiles : public PlayListTest {
protected:
    // The file dialog answers with `name` and the filter `filterIndex` (from 1); "" is Cancel.
    void answerDialog(const QString& name, int filterIndex = 1)
    {
        // The name and filter are captured by value, because the dialog asks for its answer after
        // answerDialog has returned. The folder and filter text the program set are noted before
        // the answer is filled in.
        window->CommonDialog1->Answer = [this, name, filterIndex](commondialog::CommonDialog& dialog, bool save) {
            asked << (save ? QStringLiteral("save ") : QStringLiteral("open ")) + dialog.InitDir;
            filters << dialog.Filter;
            dialog.FileName = name;
            dialog.FilterIndex = filterIndex;
        };
    }

    void load(const QString& name)
    {
        answerDialog(name);
        window->mnuLoadPlayList_Click();
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(settle());
    }

    // Gets one entry for each dialog opened, in step with `filters`, so the same index in both
    // lists means the same dialog.
    QStringList asked;
    QStringList filters;
};

} // namespace

TEST_F(PlayListFiles, EachFormRoundTripsWithItsSideFile)
{
    const QString folder = fixtures::TempPath(QStringLiteral("lists"));
    QDir().mkpath(folder);
    const struct {
        int filter;
        const char* name;
        const char* head; // how the engine's file begins
    } forms[] = {{1, "Mix.m3u", "/"}, {2, "Party.pls", "[playlist]"}, {3, "Quiet.wpl", "<?wpl"}};
    BPMMode = 1;
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        // The tempos fall from 120 to 090, an order that needs no beat matching. The load below
        // must therefore ask nothing.
        loadList({"A", "B", "C"}, {"120", "100", "090"});
        const QString list = folder + QLatin1Char('/') + QLatin1String(f.name);
        answerDialog(list, f.filter);
        window->mnuSavePlayList_Click();
        EXPECT_TRUE(fixtures::ReadFile(list).trimmed().startsWith(f.head));
        // The side file has four lines per song, in the order title, album, artist, tempo, and
        // this is the same for all three list forms.
        EXPECT_EQ(fixtures::ReadFile(SideFileName(list)),
                  QByteArray("Song A\r\nAlbum A\r\nArtist\r\n120\r\nSong B\r\nAlbum B\r\nArtist\r\n100\r\n"
                             "Song C\r\nAlbum C\r\nArtist\r\n090\r\n"));

        // The rows are emptied first, so the songs and columns checked below can only come from
        // the saved files.
        window->ClearAllLists(0, window->ListView1);
        BoxAnswerer answers({});
        load(list);
        EXPECT_TRUE(answers.captions.isEmpty()) << "falling tempos ask nothing";
        EXPECT_EQ(engineNames(), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(titles(), songTitles({"A", "B", "C"})) << "the columns come from the side file";
        EXPECT_EQ(window->ListSubItem(3, 5), QStringLiteral("090")) << "both load entries turn tempo mode on";
        EXPECT_EQ(window->PlayListFolder, folder + QLatin1Char('/'));
        EXPECT_EQ(window->Thetxt[2]->text(), QStringLiteral("3 Songs"));
    }
    // Each pass opens a save dialog and then a load dialog, so entry 0 is the first save and entry
    // 1 the first load. The save offers the forms in the order 1 M3U, 2 PLS, 3 WPL, while the load
    // puts a combined filter in front.
    EXPECT_EQ(filters.value(0), QStringLiteral("M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls|"
                                               "WPL PlayList (*.wpl)|*.wpl"));
    EXPECT_EQ(filters.value(1), QStringLiteral("Play List Formats  WPL / M3U / PLS|*.m3u;*.pls;*.wpl|M3U PlayList "
                                               "(*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls|WPL PlayList (*.wpl)|*.wpl"));
    // Entry 3 is the load of the second pass, after the first pass has loaded a list from this
    // folder.
    EXPECT_EQ(asked.value(3), QStringLiteral("open ") + folder + QLatin1Char('/'))
        << "the load dialog opens at the folder of the list loaded last";
}

TEST_F(PlayListFiles, AnEmptyListSavedByTheProgramLoadsAsAnEmptyList)
{
    const QString folder = fixtures::TempPath(QStringLiteral("empty-lists"));
    QDir().mkpath(folder);
    const struct {
        int filter;
        const char* name;
    } forms[] = {{1, "Empty.m3u"}, {2, "Empty.pls"}, {3, "Empty.wpl"}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        const QString list = folder + QLatin1Char('/') + QLatin1String(f.name);
        // The list is emptied before the save, because the pass before may have left something in
        // it.
        window->ClearAllLists(0, window->ListView1);
        answerDialog(list, f.filter);
        window->mnuSavePlayList_Click();
        ASSERT_TRUE(QFileInfo::exists(list));

        // Two songs are put back, so that a load which did nothing would be noticed: the empty
        // file must replace them.
        loadList({"A", "B"});
        // If the load did report an error, its box would be closed and its text kept, so the test
        // fails instead of hanging.
        SystemBoxCloser boxes;
        load(list);
        EXPECT_TRUE(boxes.texts.isEmpty()) << "no entries is no error";
        EXPECT_EQ(engine->PlayListCount(0), 0);
        EXPECT_EQ(window->ListRowCount(), 0);
        EXPECT_EQ(window->Thetxt[2]->text(), QStringLiteral("0 Songs"));
        EXPECT_EQ(window->PlayListFolder, folder + QLatin1Char('/'));
    }
}

TEST_F(PlayListFiles, TheFormFollowsTheFilterAndASideFileNeverReplacesTheList)
{
    loadList({"A", "B"});
    const QString folder = fixtures::TempPath(QStringLiteral("named"));
    QDir().mkpath(folder);
    // Filter 2 is the PLS form, and it wins over the .m3u in the name.
    answerDialog(folder + QStringLiteral("/Mix.m3u"), 2);
    window->mnuSavePlayList_Click();
    EXPECT_TRUE(fixtures::ReadFile(folder + QStringLiteral("/Mix.m3u")).startsWith("[playlist]"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Mix.VLB")));

    // A list named like a side file keeps its content; its side file goes beside it.
    answerDialog(folder + QStringLiteral("/Mix.vlb"), 1);
    window->mnuSavePlayList_Click();
    EXPECT_TRUE(fixtures::ReadFile(folder + QStringLiteral("/Mix.vlb")).startsWith(song("A").toUtf8()));
    // Replacing the extension here would give Mix.VLB, which is the list's own name wherever
    // letter case is ignored. The side file therefore takes the whole name and adds ".VLB".
    EXPECT_TRUE(fixtures::ReadFile(folder + QStringLiteral("/Mix.vlb.VLB")).startsWith("Song A\r\n"));
    window->ClearAllLists(0, window->ListView1);
    BoxAnswerer answers({});
    load(folder + QStringLiteral("/Mix.vlb"));
    EXPECT_EQ(titles(), songTitles({"A", "B"}));

    // A save that fails writes no side file.
    SystemBoxCloser boxes;
    // The folder "missing" was never made, so the list cannot be written there.
    answerDialog(folder + QStringLiteral("/missing/Mix.m3u"), 1);
    window->mnuSavePlayList_Click();
    EXPECT_EQ(boxes.texts, QStringList{"Error saving playlist"});
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/missing/Mix.VLB")));
}

// On a disk that has filled, a saved list and the files the quit writes keep their old content, and the
// user is told.
TEST_F(PlayListFiles, AFullDiskKeepsTheOldListAndSettingsAndSaysSo)
{
    loadList({"A", "B"});
    const QString folder = fixtures::TempPath(QStringLiteral("full"));
    QDir().mkpath(folder);
    const QString list = folder + QStringLiteral("/Mix.m3u");
    ASSERT_TRUE(fixtures::WriteFile(list, "old list\r\n"));
    // The settings, statistics and list are written once while there is room, so that the quit
    // below has old files to preserve.
    window->SavePlayerConfig();
    ASSERT_TRUE(window->SaveStats());
    const QDir programFolder(app::AppFolder());
    // Takes the content of each file in the program folder, to be compared after the failed quit.
    QMap<QString, QByteArray> before;
    for (const QString& name : programFolder.entryList(QDir::Files))
        before[name] = fixtures::ReadFile(programFolder.filePath(name));
    // Without the default list in the snapshot, the comparison at the end would pass without
    // saying anything about the play list.
    ASSERT_TRUE(before.contains(QStringLiteral("plst.m3u")));

    SystemBoxCloser boxes;
    BoxAnswerer answers({});
    {
        // The limit holds only inside this block. Both the save and the quit must run within it,
        // while the checks after the block are free of it.
        const fixtures::FileSizeLimit full(8); // no file may grow past its first 8 bytes
        answerDialog(list, 1);
        window->mnuSavePlayList_Click();
        window->close();
    }
    // The two failures are told in different ways: the save through one system message box, and
    // the quit through the player's own box, which `answers` records.
    EXPECT_EQ(boxes.texts, QStringList{"Error saving playlist"});
    EXPECT_EQ(fixtures::ReadFile(list), QByteArray("old list\r\n"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Mix.VLB")));
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts.at(0).startsWith(QStringLiteral("Settings and play list could not all be saved in ")))
        << answers.texts.at(0).toStdString();
    // Goes through the snapshot, so a file that was lost or cut short fails here as well as one
    // with new content.
    for (auto old = before.cbegin(); old != before.cend(); ++old)
        EXPECT_EQ(fixtures::ReadFile(programFolder.filePath(old.key())), old.value()) << old.key().toStdString();
}

TEST_F(PlayListFiles, ListsOfOtherProgramsLoadWithRelativePaths)
{
    const QString folder = fixtures::TempPath(QStringLiteral("foreign"));
    QDir().mkpath(folder + QStringLiteral("/music"));
    // Real, if very short, sound files are needed, because without a side file the columns are
    // read from the songs.
    for (const char* name : {"one", "two"})
        ASSERT_TRUE(
            fixtures::WriteToneWav(folder + QStringLiteral("/music/") + QLatin1String(name) + ".wav", 440, 0.05));
    // The paths are relative to the folder of the list. Lines starting with # are no entries, and
    // the titles they carry are not used: the rows show "one" and "two", not "Someone - One".
    ASSERT_TRUE(fixtures::WriteFile(folder + QStringLiteral("/list.m3u"),
                                    "#EXTM3U\n#EXTINF:1,Someone - One\nmusic/one.wav\n#EXTINF:1,Someone - Two\n"
                                    "music/two.wav\n"));
    // The order is turned round against the M3U list, so that the second load cannot be mistaken
    // for the first.
    ASSERT_TRUE(fixtures::WriteFile(folder + QStringLiteral("/list.pls"),
                                    "[playlist]\r\nFile1=music/two.wav\r\nTitle1=Two\r\nLength1=1\r\n"
                                    "File2=music/one.wav\r\nTitle2=One\r\nLength2=1\r\nNumberOfEntries=2\r\n"
                                    "Version=2\r\n"));
    BoxAnswerer answers({});
    load(folder + QStringLiteral("/list.m3u"));
    EXPECT_EQ(engineNames(), (QStringList{"one", "two"}));
    EXPECT_EQ(engine->PlayListItem(0, 0, Amp3dj::FieldPath), folder + QStringLiteral("/music/one.wav"));
    EXPECT_EQ(titles(), (QStringList{"one", "two"})) << "without a side file the songs themselves are read";
    EXPECT_EQ(window->ListSubItem(1, 3), QStringLiteral("No ID Tag"));
    load(folder + QStringLiteral("/list.pls"));
    EXPECT_EQ(engineNames(), (QStringList{"two", "one"}));
}

TEST_F(PlayListFiles, ADamagedOrMissingListLeavesThePlayListAsItWas)
{
    loadList({"A", "B"});
    const QString broken = fixtures::TempPath(QStringLiteral("broken.wpl"));
    // The text breaks off before the closing tags. It does name one song, but a damaged list must
    // not be loaded in part.
    ASSERT_TRUE(fixtures::WriteFile(broken, "<?wpl version=\"1.0\"?><smil><body><seq><media src=\"a.wav\"/>"));
    for (const QString& name : {broken, fixtures::TempPath(QStringLiteral("nowhere.m3u"))}) {
        SCOPED_TRACE(qPrintable(name));
        SystemBoxCloser boxes;
        load(name);
        // Both kinds of failure, a damaged file and a missing one, give the same message and keep
        // the songs, the titles and the ordinary arrow cursor.
        EXPECT_EQ(boxes.texts, QStringList{"Error loading playlist"});
        EXPECT_EQ(engineNames(), (QStringList{"A", "B"}));
        EXPECT_EQ(titles(), songTitles({"A", "B"}));
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(PlayListFiles, ALoadedListLeavesEachDeckEmptyOrWithASongThatPlays)
{
    loadList({"A", "B", "C"});
    // Deck A plays song A; deck B only names song C, which the next list does not have.
    selectRow(1);
    // Naming a song on a deck does not start it; the play button does. That gives the two states
    // wanted here: deck 0 playing, and deck 1 with a name only.
    window->NameOnDeck(0);
    window->btnPlay_MouseUp(1, 0, 0, 0);
    ASSERT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    selectRow(3);
    window->NameOnDeck(1);
    ASSERT_FALSE(window->Thetxt[6]->text().isEmpty());

    const QString other = fixtures::TempPath(QStringLiteral("other.m3u"));
    // The new list has the single song D, so neither deck's song is in it any more.
    ASSERT_TRUE(fixtures::WriteFile(other, song(QStringLiteral("D")).toUtf8() + "\n"));
    load(other);
    EXPECT_EQ(engineNames(), QStringList{"D"});
    EXPECT_FALSE(window->Thetxt[3]->text().isEmpty()) << "the playing deck keeps its song";
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
    // Deck B was not playing, so its name is cleared with the old list; otherwise it would point
    // to a song that is gone.
    EXPECT_TRUE(window->Thetxt[6]->text().isEmpty());
    {
        BoxAnswerer boxes({});
        // Pressing play on the emptied deck does nothing: no message appears and the button keeps
        // its picture 1.
        window->btnPlay2_MouseUp(1, 0, 0, 0);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    EXPECT_EQ(window->btnPlay2->Picture(), 1);

    // A deck named beyond the end of the list cannot load: it says so and stays idle.
    window->Thetxt[6]->setText(QStringLiteral("Song C"));
    // The loaded list has one song, so index 5 is past its end. Setting the name and the index by
    // hand makes the deck look loaded when nothing can be fetched for it.
    DeckBListIndex = 5;
    {
        BoxAnswerer boxes({});
        window->btnPlay2_MouseUp(1, 0, 0, 0);
        EXPECT_EQ(boxes.texts, QStringList{"Cannot load file"});
    }
    EXPECT_EQ(engine->PlayerStatus(1), Amp3dj::StatusEmpty);
    EXPECT_EQ(window->btnPlay2->Picture(), 1);
    // Clears the name left on the second deck, which the failed load does not do by itself.
    window->imgArr2_Click(4);
    EXPECT_TRUE(window->Thetxt[6]->text().isEmpty());
    // Deck A has been playing since the start of the test and is stopped before the window goes
    // away.
    engine->Stop(0);
}

TEST_F(PlayListFiles, CancelChangesNoSongButTurnsTempoModeOnAndTheOrderOff)
{
    loadList({"A", "B"});
    // The order is switched on and tempo mode off beforehand, so that both have to change for the
    // checks after Cancel to pass.
    window->ShowOrderSelectors(24);
    PlayListOrdered = -1;
    BPMMode = 0;
    // An empty file name is the dialog's Cancel. The mode and the order change all the same, so
    // they do not depend on a list being chosen.
    load(QString());
    EXPECT_EQ(engineNames(), (QStringList{"A", "B"}));
    EXPECT_EQ(BPMMode, 1);
    EXPECT_EQ(PlayListOrdered, 0);
    EXPECT_EQ(window->imgARR[27]->Picture(), 123);
    EXPECT_EQ(window->imgARR[24]->Picture(), 122);
    EXPECT_EQ(asked.value(0), QStringLiteral("open ") + DefaultMusicFolder)
        << "before the first load the dialog opens at the music folder";
}

TEST_F(PlayListFiles, RisingTemposOfferTheBeatOrderWhichSortsTheEngineListLikeTheRows)
{
    const QString list = fixtures::TempPath(QStringLiteral("beat.m3u"));
    QByteArray paths;
    for (const char* name : {"P", "Q", "R"})
        paths += song(QLatin1String(name)).toUtf8() + "\r\n";
    ASSERT_TRUE(fixtures::WriteFile(list, paths));
    // The tempos are 100, 120 and 110, and the step from P to Q rises, so the order is offered.
    // Album and artist are left as empty lines, because each song needs its four lines for the
    // tempo to be found.
    ASSERT_TRUE(fixtures::WriteFile(SideFileName(list), "Song P\r\n\r\n\r\n100\r\nSong Q\r\n\r\n\r\n120\r\n"
                                                        "Song R\r\n\r\n\r\n110\r\n"));
    BoxAnswerer answers({"imgOK"});
    load(list);
    EXPECT_EQ(answers.texts, QStringList{"Order list for beat matching?"});
    // The beat order runs from the fastest to the slowest: Q with 120, R with 110, P with 100.
    EXPECT_EQ(titles(), songTitles({"Q", "R", "P"}));
    EXPECT_EQ(engineNames(), (QStringList{"Q", "R", "P"})) << "the engine's list follows the rows";
    for (int row = 1; row <= 3; ++row) {
        // The number column is counted anew after the sort, so it shows 1 to 3 and not the places
        // the songs had before.
        EXPECT_EQ(window->ListSubItem(row, PlayListModel::ColIndex), QString::number(row));
        // The paths are indexed by row from 1 and the engine's items from 0, so row 1 belongs to
        // item 0. If the two came apart, a row would play another song than the one it shows.
        EXPECT_EQ(window->PlayListPaths.value(row), engine->PlayListItem(0, row - 1, Amp3dj::FieldPath));
    }
    EXPECT_EQ(window->ListSelectedRow(), 1);
    EXPECT_EQ(engine->PlayListCount(2), 3) << "the scratch list keeps the sorted copy";
}

TEST_F(PlayListFiles, EachFormLoadsUnderEveryNameAndQuitKeepsTheListShown)
{
    const QString folder = fixtures::TempPath(QStringLiteral("forms"));
    QDir().mkpath(folder);
    const QByteArray c = song(QStringLiteral("C")).toUtf8();
    const QByteArray d = song(QStringLiteral("D")).toUtf8();
    // The same two songs in the M3U, PLS and WPL forms. Each form is stored below under all three
    // extensions, which shows that the content decides how a list is read, not its name.
    const QByteArray forms[] = {
        c + "\r\n" + d + "\r\n",
        "[playlist]\r\nFile1=" + c + "\r\nFile2=" + d + "\r\nNumberOfEntries=2\r\nVersion=2\r\n",
        "<?wpl version=\"1.0\"?>\r\n<smil><body><seq><media src=\"" + c + "\"/><media src=\"" + d +
            "\"/></seq></body></smil>\r\n",
    };
    // The same side file goes with each list. For a list with one song or none it has lines left
    // over, and these must not add rows.
    const QByteArray side = "Song C\r\nAlbum C\r\nArtist\r\n000\r\nSong D\r\nAlbum D\r\nArtist\r\n000\r\n";
    const struct {
        QString name;
        QByteArray content;
        QStringList shown;
        QStringList savedAtQuit;
    } cases[] = {
        {QStringLiteral("m3u_in.m3u"), forms[0], {"C", "D"}, {"C", "D"}},
        {QStringLiteral("m3u_in.pls"), forms[0], {"C", "D"}, {"C", "D"}},
        {QStringLiteral("m3u_in.wpl"), forms[0], {"C", "D"}, {"C", "D"}},
        {QStringLiteral("pls_in.m3u"), forms[1], {"C", "D"}, {"C", "D"}},
        {QStringLiteral("pls_in.pls"), forms[1], {"C", "D"}, {"C", "D"}},
        {QStringLiteral("pls_in.wpl"), forms[1], {"C", "D"}, {"C", "D"}},
        {QStringLiteral("wpl_in.m3u"), forms[2], {"C", "D"}, {"C", "D"}},
        {QStringLiteral("wpl_in.pls"), forms[2], {"C", "D"}, {"C", "D"}},
        {QStringLiteral("wpl_in.wpl"), forms[2], {"C", "D"}, {"C", "D"}},
        // The older program's side-file name for an extension that is not three letters: LIST.MVLB.
        {QStringLiteral("list.m3u8"), forms[0], {"C", "D"}, {"C", "D"}},
        // One song: the saved default list is kept through the quit.
        {QStringLiteral("one.m3u"), c + "\r\n", {"C"}, {"A", "B"}},
        // Lists without entries load as an empty list, which the quit keeps as no plst.m3u.
        {QStringLiteral("nothing.m3u"), "#EXTM3U\r\n", {}, {}},
        {QStringLiteral("nothing.pls"), "[playlist]\r\nNumberOfEntries=0\r\n", {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(qPrintable(k.name));
        const QString list = folder + QLatin1Char('/') + k.name;
        // The side file's name is the list's name less its last three characters, in capitals,
        // plus VLB. For example, "m3u_in.pls" gives "M3U_IN.VLB" and "list.m3u8" gives
        // "LIST.MVLB". The load has to find it although the letter case differs.
        ASSERT_TRUE(fixtures::WriteFile(list, k.content));
        // The side file as Windows spells it: the same name in capitals.
        ASSERT_TRUE(fixtures::WriteFile(
            folder + QLatin1Char('/') + k.name.left(k.name.size() - 3).toUpper() + QStringLiteral("VLB"), side));
        // Puts A and B into the default list, which is what a quit with a single song must leave
        // on disk.
        loadList({"A", "B"});
        SystemBoxCloser boxes;
        BoxAnswerer answers({});
        load(list);
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(titles(), songTitles(k.shown)) << "the columns come from the side file";
        EXPECT_EQ(engineNames(), k.shown);

        // Closing the window is the quit that saves the default list.
        window->close();
        QByteArray saved;
        // With no names the expected content stays empty, which stands for the list without
        // entries.
        for (const QString& name : k.savedAtQuit)
            saved += song(name).toUtf8() + "\r\n";
        EXPECT_EQ(fixtures::ReadFile(player::DefaultListFile()), saved);
        // The closed window is replaced for the next case. The new one is built before the old one
        // is destroyed, and `engine` points into the old one until it is set again on the next
        // line.
        window = std::make_unique<frmPlayerMain>();
        engine = window->Amp3dj1;
    }
}
