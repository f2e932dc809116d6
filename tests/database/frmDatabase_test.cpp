// The song database window on the real player: the update's walk over a folder tree, the readers on
// files made by ffmpeg and tagged by mutagen, sending songs to the player's list, and the search.
#include "../player/ModalDriver.h"
#include "../player/PlayListTestSupport.h"
#include "../tags/TaggedFiles.h"

#include "database/DatabaseState.h"
#include "database/FrmGeneral.h"
#include "database/SongTags.h"
#include "database/frmDatabase.h"
#include "database/frmFound.h"
#include "filepick/FolderList.h"
#include "filepick/SkinButton.h"
#include "tags/GenreTable.h"
#include "tags/TempoCache.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>

using namespace database;

namespace {

// Answers a standard box with OK and records "title: text".
ModalDriver::Action Box(QStringList& seen)
{
    // The action keeps a reference to the list, so the caller must declare the list before the
    // driver that uses it.
    return [&seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen << box->windowTitle() + QStringLiteral(": ") + box->text();
        // A box without an OK button is accepted directly, so that it cannot stay open and block
        // the test.
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
    };
}

ModalDriver::Action PickFolder(const QString& folder, bool subFolders)
{
    // The folder is set before OK is pressed, because OK ends the picker with what it shows at
    // that moment. The path is captured by copy, as the action runs later.
    return [folder, subFolders](QWidget* w) {
        auto* picker = qobject_cast<FrmGeneral*>(w);
        ASSERT_NE(picker, nullptr);
        picker->Dir1->setPath(folder);
        picker->chkSubs->setChecked(subFolders);
        picker->cmdOK->click();
    };
}

// Each test works in a folder named after itself, which holds both its music files and its
// database.
class DatabaseWindow : public PlayListTest {
protected:
    void SetUp() override
    {
        PlayListTest::SetUp();
        // The chosen order is a global that lasts for the whole run, so an earlier test's choice
        // would otherwise carry over. From 0 a new window starts with Song Title.
        DatabaseOrderColumn = 0;
        root = fixtures::TempPath(
            QStringLiteral("db-") + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Also removes an earlier run's database, which lies in the same folder; with it the table
        // would not start empty.
        QDir(root).removeRecursively();
        QDir().mkpath(root);
    }

    // Opens the window on this test's database once its first activation has run; `seen` gets the
    // boxes it showed.
    std::unique_ptr<frmDatabase> open(QStringList* seen = nullptr)
    {
        // A driver without actions still records the windows that appear, such as the notice about
        // an empty table.
        ModalDriver driver;
        auto db = std::make_unique<frmDatabase>(*window, root + QStringLiteral("/songs.sqlite"));
        db->show();
        // The order label is filled by the first activation, so its text is the sign that this has
        // run.
        EXPECT_TRUE(app::WaitUntil([&] { return !db->lblOrderedBy->text().isEmpty(); }, 5000));
        if (seen)
            *seen = driver.seen;
        return db;
    }

    // One byte is no audio, so the readers find no tags and the title comes from the file name.
    // That is enough for the tests of the walk and the search.
    QString touch(const QString& relative)
    {
        const QString path = root + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(fixtures::WriteFile(path, "x"));
        return path;
    }

    // Runs an update of `folder` and waits for its closing message.
    QStringList update(frmDatabase& db, const QString& folder, bool subFolders = true)
    {
        QStringList boxes;
        ModalDriver driver({PickFolder(folder, subFolders), Box(boxes)});
        db.cmdUpdate_Click();
        // The message alone is not the end: the Update button must also be back, as the Abort
        // button is shown while the walk runs. After 20 seconds the wait fails the test.
        EXPECT_TRUE(app::WaitUntil([&] { return !boxes.isEmpty() && db.cmdUpdate->isVisible(); }, 20000));
        return boxes;
    }

    QStringList stored(frmDatabase& db, int field)
    {
        // Sorting by rowid gives the order in which the update stored the songs, so callers can
        // check the path of the walk and not just its result.
        QSqlQuery query(QStringLiteral("SELECT * FROM SongData ORDER BY rowid"), db.table().connection());
        QStringList values;
        while (query.next())
            values << query.value(field).toString();
        return values;
    }

    QString root;
};

} // namespace

TEST_F(DatabaseWindow, OpeningSaysTheTableIsEmptyOnceAndRestoresTheFilters)
{
    // One type alone is on, and the file is written before the window opens, because the filters
    // are read from it on opening.
    TypeFlags saved{};
    saved[2] = 1;
    ASSERT_TRUE(SaveDataFilt(DataFiltFile(), saved));
    filepick::AddSongsMode = -1;
    QStringList seen;
    auto db = open(&seen);
    EXPECT_EQ(seen, QStringList{QStringLiteral("frmMessage:Database")});
    EXPECT_EQ(db->windowTitle(), QStringLiteral("Audio Database"));
    EXPECT_EQ(db->lblOrderedBy->text(), QStringLiteral("Song Title"));
    EXPECT_TRUE(db->chkFilter[2]->isChecked());
    EXPECT_FALSE(db->chkFilter[3]->isChecked());
    EXPECT_EQ(db->TypeFilePattern, QStringLiteral("*.MP3"));
    for (SkinButton* lamp : db->insertButtons)
        EXPECT_FALSE(lamp->isChecked()) << "no choice shown for a mode outside 0 to 2";
    // Order 8 is Tempo. It is chosen here and looked for in a second window at the end of the
    // test.
    db->mnuOrder_Click(8);
    db->cmdDeselectAll_Click();
    EXPECT_EQ(db->lblRecords->text(), QStringLiteral("0"));
    EXPECT_TRUE(db->TypeFilePattern.isEmpty());
    db->close();
    EXPECT_EQ(LoadDataFilt(DataFiltFile()), TypeFlags{}) << "the flags are written on closing";
    auto again = open();
    EXPECT_EQ(again->lblOrderedBy->text(), QStringLiteral("Tempo")) << "the order lasts for the run";
}

TEST_F(DatabaseWindow, UpdateWalksSubFoldersLastToFirstAndAddsOnlyNewFiles)
{
    touch(QStringLiteral("Songs/top.wav"));
    touch(QStringLiteral("Songs/A/a2.wav"));
    touch(QStringLiteral("Songs/A/a1.wav"));
    // These two names differ just in letter case, so the expected count needs a file system that
    // tells such names apart; elsewhere the second would overwrite the first.
    touch(QStringLiteral("Songs/A/A.mp3"));
    touch(QStringLiteral("Songs/A/a.mp3"));
    touch(QStringLiteral("Songs/B/b.flac"));
    touch(QStringLiteral("Songs/B/.hidden.wav"));
    touch(QStringLiteral("Songs/B/skip.ogg"));
    touch(QStringLiteral("Songs/B/.wav"));
    auto db = open();
    // The types start out ticked, so one click turns this one off.
    db->chkFilter[6]->click(); // OGG off
    const QString songs = root + QStringLiteral("/Songs");

    // The count is one file in B, four in A and one in the folder itself, which makes six.
    EXPECT_EQ(update(*db, songs), QStringList{QStringLiteral("Auto Update: Database updated - 6 titles found")});
    EXPECT_EQ(stored(*db, File), (QStringList{"b", "A", "a", "a1", "a2", "top"}))
        << "B, then A, then the folder's own files; names ascending; hidden and unticked left out";
    EXPECT_EQ(stored(*db, Type), (QStringList{"FLAC", "MP3", "MP3", "WAV", "WAV", "WAV"}));
    EXPECT_EQ(stored(*db, Path).first(), songs + QStringLiteral("/B"));
    EXPECT_EQ(stored(*db, PathFile).first(), songs + QStringLiteral("/B/b.flac"));
    // Skips the FLAC and the two MP3 rows; what is left are the WAV files, titled by their names.
    EXPECT_EQ(stored(*db, SongTitle).mid(3), (QStringList{"a1", "a2", "top"}));
    EXPECT_EQ(db->lblRecords->text(), QStringLiteral("6"));
    EXPECT_EQ(player::DatabaseUpdating, 0);

    EXPECT_EQ(update(*db, songs), QStringList{QStringLiteral("Auto Update: Database updated - 6 titles found")})
        << "a second update adds nothing";

    {
        // Clearing asks first, and the table is emptied after Yes.
        ModalDriver yes({[](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); }});
        db->cmdClearAll_Click();
    }
    EXPECT_EQ(db->lblRecords->text(), QStringLiteral("0"));
    update(*db, songs, false);
    EXPECT_EQ(stored(*db, File), QStringList{QStringLiteral("top")}) << "sub-folders left out";

    // With no type ticked the update stops at a message before it asks for a folder, so no folder
    // picker has to be answered.
    db->cmdDeselectAll_Click();
    BoxAnswerer said({});
    db->cmdUpdate_Click();
    EXPECT_TRUE(app::WaitUntil([&] { return !said.texts.isEmpty(); }, 5000));
    EXPECT_EQ(said.texts, QStringList{QStringLiteral("No filters selected")});
}

// A full disk (the file may not grow past a few pages): the closing box says the update failed, why, and
// counts only the titles that were stored.
TEST_F(DatabaseWindow, AFullDiskIsReportedWithWhatWasStored)
{
    // Three hundred files with names of over 80 characters need far more pages than the limit
    // below leaves, so the update is sure to fail partway.
    const int perFolder = 100;
    for (const char* folder : {"A", "B", "C"}) {
        for (int i = 0; i < perFolder; ++i)
            touch(QStringLiteral("Songs/%1/%2 %3.wav").arg(QLatin1String(folder), QString(80, u'x')).arg(i));
    }
    touch(QStringLiteral("Old/old.wav"));
    auto db = open();
    // Stores one record before the limit is set, so the test can show that a failed update keeps
    // what was there.
    update(*db, root + QStringLiteral("/Old"));
    QSqlQuery pages(QStringLiteral("PRAGMA page_count"), db->table().connection());
    ASSERT_TRUE(pages.next());
    const int room = pages.value(0).toInt() + 4;
    // Four more pages than now are allowed. SQLite keeps this limit for a connection and not in
    // the file, so it must be set on the connection the window itself uses.
    ASSERT_TRUE(QSqlQuery(db->table().connection()).exec(QStringLiteral("PRAGMA max_page_count = %1").arg(room)));

    const QStringList boxes = update(*db, root + QStringLiteral("/Songs"));
    const QStringList files = stored(*db, File);
    const qsizetype kept = files.size();
    EXPECT_EQ(files.value(0), QStringLiteral("old")) << "the records stored before stay";
    EXPECT_GT(kept, 1);
    EXPECT_LT(kept, 3 * perFolder);
    ASSERT_EQ(boxes.size(), 1);
    // The files number 301 with the old one, and kept counts the old one too. If 41 rows are
    // stored, 40 of the 300 new songs got in, and the box must say that 260 could not be stored
    // and 41 were found.
    EXPECT_EQ(boxes.first(), QStringLiteral("Auto Update: Database update failed - %1 new titles could not be stored "
                                            "(database or disk is full)\n%2 titles found")
                                 .arg(3 * perFolder + 1 - kept)
                                 .arg(kept));
    EXPECT_EQ(db->lblRecords->text(), QString::number(kept));
    EXPECT_EQ(player::DatabaseUpdating, 0);

    // Room again: the next update stores the rest and says so as usual.
    ASSERT_TRUE(QSqlQuery(db->table().connection()).exec(QStringLiteral("PRAGMA max_page_count = 100000")));
    // Songs already stored are skipped, so the total is 301 and the first part is not added twice.
    EXPECT_EQ(update(*db, root + QStringLiteral("/Songs")),
              QStringList{QStringLiteral("Auto Update: Database updated - %1 titles found").arg(3 * perFolder + 1)});
}

TEST_F(DatabaseWindow, AbortEndsTheWalkAtTheNextFolderAndTheCloseBoxAborts)
{
    // Forty folders with one file each give the walk many places to stop. The number is padded to
    // two digits, from F00 to F39, so that names sort as numbers do.
    for (int i = 0; i < 40; ++i)
        touch(QStringLiteral("Many/F%1/s.wav").arg(i, 2, 10, QLatin1Char('0')));
    auto db = open();
    QStringList boxes;
    ModalDriver driver({PickFolder(root + QStringLiteral("/Many"), true), Box(boxes)});
    // -1 means the window has not been closed yet; afterwards this holds the number of rows at
    // that moment.
    int aborted = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, db.get(), [&] {
        // The walk's state is -1 while it runs. The second condition lets the rest happen once,
        // although the timer keeps firing.
        if (DatabaseWalkRunning != -1 || aborted >= 0)
            return;
        // Other controls are locked while the walk runs.
        EXPECT_FALSE(db->cmdClearAll->isEnabled());
        EXPECT_TRUE(db->cmdAbort->isVisible());
        // Closing during the walk counts as Abort. The rows are counted directly after it, as the
        // mark that the walk must not pass.
        db->close();
        aborted = static_cast<int>(stored(*db, File).size());
    });
    // Started before the update, because the walk lets the timer fire while it runs and could be
    // over if polling began later.
    poll.start(1);
    db->cmdUpdate_Click();
    ASSERT_TRUE(app::WaitUntil([&] { return !boxes.isEmpty() && !db->isVisible(); }, 20000));
    // Also true if the timer never caught the walk, but then the value is still -1 and the next
    // comparison fails.
    EXPECT_LT(aborted, 40);
    EXPECT_EQ(static_cast<int>(stored(*db, File).size()), aborted) << "nothing after the abort";
    EXPECT_EQ(DatabaseWalkRunning, 0);
    EXPECT_EQ(player::DatabaseUpdating, 0);
}

TEST_F(DatabaseWindow, AddsTheCurrentSongWhereTheChoiceSaysAndCounts)
{
    for (const char* name : {"X", "Y"})
        QFile::copy(song(QLatin1String(name)), root + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".wav"));
    auto db = open();
    update(*db, root);
    ASSERT_EQ(db->RecordTotal, 2);

    // Mode 0 adds at the end, 1 after the selected entry and 2 after the playing one. Playing
    // entry 2 beats selected entry 1 and gives A, B, X, C; with nothing playing, mode 2 falls back
    // on the selection and gives A, X, B, C.
    const struct {
        int mode;
        // With mode 1 and no selection the song goes in front of the list.
        int selected; // 1-based entry, 0 none
        // An index of 9 lies beyond the three entries, and the song then goes to the end, as it
        // does for the unknown mode -1.
        int playing;  // NowPlayingIndex while a song plays, 0 when none
        QStringList expected;
    } cases[] = {
        {0, 2, 0, {"A", "B", "C", "X"}},  {1, 2, 0, {"A", "B", "X", "C"}}, {1, 3, 0, {"A", "B", "C", "X"}},
        {2, 1, 2, {"A", "B", "X", "C"}},  {2, 1, 0, {"A", "X", "B", "C"}}, {1, 0, 0, {"X", "A", "B", "C"}},
        {-1, 2, 0, {"A", "B", "C", "X"}}, {2, 1, 9, {"A", "B", "C", "X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " selected " << c.selected << " playing " << c.playing);
        // Loaded afresh for each case, so that the song added by the last one does not shift the
        // positions.
        loadList({"A", "B", "C"});
        filepick::AddSongsMode = c.mode;
        // Both values are set together, since the playing index counts just while a song plays.
        player::SongPlaying = c.playing > 0 ? 1 : 0;
        player::NowPlayingIndex = c.playing;
        if (c.selected > 0)
            selectRow(c.selected);
        else
            window->ListView1->setCurrentIndex({});
        db->setCurrentRow(0);
        EXPECT_TRUE(db->AddCurrentSong(db.get()));
        // The engine's list is compared after the player has settled, because adding may still be
        // under way when AddCurrentSong returns.
        EXPECT_TRUE(settle());
        EXPECT_EQ(engineNames(), c.expected);
    }
    player::SongPlaying = 0;

    // Repeated presses after one selected entry land in reverse order of pressing.
    loadList({"A", "B"});
    filepick::AddSongsMode = 1;
    selectRow(1);
    db->setCurrentRow(0);
    // X goes in after A and the grid moves on to Y. A is still the selected entry, so Y also goes
    // directly after it and pushes X back: A, Y, X, B.
    db->BtnAddToList_Click();
    db->BtnAddToList_Click();
    EXPECT_TRUE(settle());
    EXPECT_EQ(engineNames(), (QStringList{"A", "Y", "X", "B"}));

    // Into an empty list, then repeated presses: the grid steps on and the count follows.
    window->ClearAllLists(0, window->ListView1);
    // The count is a global that the presses above have already raised; from 0 the label can be
    // checked for both "file" and "files".
    FilesAddedCount = 0;
    filepick::AddSongsMode = 0;
    db->setCurrentRow(0);
    db->BtnAddToList_Click();
    EXPECT_EQ(db->lblAdded->text(), QStringLiteral("1 file added"));
    db->BtnAddToList_Click();
    EXPECT_EQ(db->lblAdded->text(), QStringLiteral("2 files added"));
    EXPECT_EQ(engineNames(), (QStringList{"X", "Y"}));
    EXPECT_EQ(db->currentRow(), -1) << "past the last record";
    db->BtnAddToList_Click();
    EXPECT_EQ(FilesAddedCount, 2) << "no current record: nothing added or counted";
    EXPECT_EQ(window->ListSubItem(1, 2), QStringLiteral("X")) << "the record's title, no tag read";
}

TEST_F(DatabaseWindow, SearchWalksTheMatchesInTheListOrder)
{
    for (const char* name : {"Don't Stop", "dont stop", "Stop Now", "Other"})
        touch(QStringLiteral("%1.wav").arg(QLatin1String(name)));
    auto db = open();
    update(*db, root);

    // Returns an action that fills in the search and starts it. Option 1 searches the Song Title
    // and option 3 the Album, as the messages for no match show.
    auto ask = [](const QString& text, int option) {
        return [text, option](QWidget* w) {
            auto* found = qobject_cast<frmFound*>(w);
            ASSERT_NE(found, nullptr);
            found->optSearch[option]->click();
            found->txtSearchText->setText(text);
            found->cmdSearch->click();
        };
    };
    QStringList shown;
    // Notes the title in the result window and presses Next, so one action serves one match.
    auto next = [&shown](QWidget* w) {
        auto* found = qobject_cast<frmFound*>(w);
        ASSERT_NE(found, nullptr);
        shown << found->lblResult[2]->text();
        found->cmdNext->click();
    };
    QStringList boxes;
    {
        // One action per window: the search, three matches, and the message that appears when Next
        // goes past the last match.
        ModalDriver driver({ask(QStringLiteral("stop"), 1), next, next, next, Box(boxes)});
        db->btnSearch_Click();
    }
    // The apostrophe sorts before the letter t, so "Don't Stop" comes ahead of "dont stop".
    EXPECT_EQ(shown, (QStringList{" Don't Stop", " dont stop", " Stop Now"}));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Search: No Song Title found")});

    shown.clear();
    boxes.clear();
    {
        // Just one of the files has an apostrophe in its name, so the first result is already the
        // right one and is closed at once.
        ModalDriver driver({ask(QStringLiteral("'"), 0), [&](QWidget* w) {
                                qobject_cast<frmFound*>(w)->cmdCancel->click();
                            }});
        db->btnSearch_Click();
    }
    EXPECT_EQ(db->CurrentField(SongTitle), QStringLiteral("Don't Stop")) << "Close leaves the match current";
    {
        ModalDriver driver({ask(QStringLiteral("zzz"), 3), Box(boxes)});
        db->btnSearch_Click();
    }
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Search: No Album found")});
}

TEST_F(DatabaseWindow, SearchIgnoresLetterCaseBeyondAscii)
{
    for (const char* name : {"Élan Vital", "Über Alles", "Plain Song"})
        touch(QString::fromUtf8(name) + QStringLiteral(".wav"));
    auto db = open();
    update(*db, root);

    // SQLite's own comparison folds the case of ASCII letters alone, so a search for "ÉLAN" would
    // miss "Élan Vital" if it were left to that.
    const struct {
        const char* text;
        const char* found;
    } searches[] = {
        {"élan", " Élan Vital"}, {"ÉLAN", " Élan Vital"}, {"über", " Über Alles"}, {"PLAIN", " Plain Song"}};
    for (const auto& s : searches) {
        SCOPED_TRACE(s.text);
        // Stays empty when no match is shown, so the comparison at the end fails with a clear
        // difference and the test does not hang on an unanswered box.
        QString shown;
        ModalDriver driver({[&](QWidget* w) {
                                auto* found = qobject_cast<frmFound*>(w);
                                ASSERT_NE(found, nullptr);
                                found->optSearch[1]->click();
                                found->txtSearchText->setText(QString::fromUtf8(s.text));
                                found->cmdSearch->click();
                            },
                            [&](QWidget* w) {
                                // a match shows the search window again; none, a message box
                                if (auto* box = qobject_cast<QMessageBox*>(w))
                                    return box->accept();
                                auto* found = qobject_cast<frmFound*>(w);
                                ASSERT_NE(found, nullptr);
                                shown = found->lblResult[2]->text();
                                found->cmdCancel->click();
                            }});
        db->btnSearch_Click();
        EXPECT_EQ(shown, QString::fromUtf8(s.found));
    }
}

TEST(DatabaseReaders, TakeTheTagsOfRealFiles)
{
    // The genre names are looked up in a table that has to be filled first; the check after it
    // makes sure that number 17 is there for the rest of the test.
    genres::InitGenre();
    ASSERT_EQ(genres::GenreTableName(17), QStringLiteral("Rock"));
    const QString folder = fixtures::TempPath(QStringLiteral("db-readers"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString mp3 = folder + QStringLiteral("/Song One.mp3");
    // A tempo is rounded and padded to three digits, so that sorting it as text follows the
    // number: unpadded, "95" would come after "120". Empty text, 0 and anything that is no number
    // all give "000".
    const struct {
        QString bpm;
        QString tempo;
    } tempos[] = {{"95", "095"}, {"127.6", "128"}, {"", "000"}, {"0", "000"}, {"abc", "000"}};
    for (const auto& t : tempos) {
        // Writes the same file again with the next tempo, so nothing but the tempo differs between
        // the rounds.
        ASSERT_TRUE(taggedfiles::MakeMP3(mp3, t.bpm));
        SongRecord record = RecordForFile(mp3);
        ReadSongTags(mp3, record);
        EXPECT_EQ(record.text(Tempo), t.tempo) << t.bpm.toStdString();
        EXPECT_EQ(record.text(SongTitle), QStringLiteral("Ünïcode Тема"));
        EXPECT_EQ(record.text(Genre), genres::GenreTableName(17)) << "a genre frame of only a number";
        EXPECT_EQ(record.text(Comment), QStringLiteral("Note"));
    }

    // Only an ID3v1 block with genre byte 17, and no title: the file-name title.
    const QString v1 = folder + QStringLiteral("/Old One.mp3");
    ASSERT_TRUE(fixtures::WriteToneWav(mp3 + QStringLiteral(".wav"), 440, 0.3, 8000, 1));
    // The options keep ffmpeg from writing an ID3v2 tag or an extra header frame, so the block
    // added below is the one tag in the file.
    ASSERT_TRUE(fixtures::FfmpegConvert(mp3 + QStringLiteral(".wav"), v1,
                                        {QStringLiteral("-write_xing"), QStringLiteral("0"),
                                         QStringLiteral("-id3v2_version"), QStringLiteral("0")}));
    QByteArray bytes = fixtures::ReadFile(v1);
    // An ID3v1 block is the last 128 bytes of a file: 3 for "TAG", 124 for the text fields, here
    // all zero, and 1 for the genre.
    bytes += "TAG" + QByteArray(124, '\0') + char(17);
    ASSERT_TRUE(fixtures::WriteFile(v1, bytes));
    SongRecord old = RecordForFile(v1);
    ReadSongTags(v1, old);
    EXPECT_EQ(old.text(Genre), genres::GenreTableName(17));
    EXPECT_EQ(old.text(SongTitle), QStringLiteral("Old One"));
    EXPECT_EQ(old.text(Tempo), QStringLiteral("000"));

    const QString wma = folder + QStringLiteral("/Cyr.wma");
    // Both genre fields are present and the ID comes first, so a reader that compares just the
    // start of the name would take "Rock". The date has eight digits, of which the first four are
    // stored as the year.
    ASSERT_TRUE(taggedfiles::MakeWMA(wma, {{QStringLiteral("Title"), QStringLiteral("Привет")},
                                           {QStringLiteral("Author"), QStringLiteral("Автор")},
                                           {QStringLiteral("WM/GenreID"), QStringLiteral("Rock")},
                                           {QStringLiteral("WM/Genre"), QStringLiteral("Jazz")},
                                           {QStringLiteral("WM/Year"), QStringLiteral("19991231")}}));
    tags::BPMCache.Clear();
    // The tempo of this file comes from the cache, which finds it by the path. It is padded like
    // one from a tag, so "95" becomes "095".
    tags::BPMCache.Store(wma, QStringLiteral("95"));
    SongRecord w = RecordForFile(wma);
    ReadSongTags(wma, w);
    EXPECT_EQ(w.text(SongTitle), QStringLiteral("Привет"));
    EXPECT_EQ(w.text(Artist), QStringLiteral("Автор"));
    EXPECT_EQ(w.text(Genre), QStringLiteral("Jazz")) << "WM/GenreID is not WM/Genre";
    EXPECT_EQ(w.text(Year), QStringLiteral("1999"));
    EXPECT_EQ(w.text(Tempo), QStringLiteral("095"));
    // A missing comment stays unset and is not stored as empty text.
    EXPECT_FALSE(w.isSet(Comment));

    const QString m4a = folder + QStringLiteral("/Small.m4a");
    ASSERT_TRUE(taggedfiles::MakeM4A(m4a, {{QStringLiteral("gnre"), 18}, {QStringLiteral("\u00a9ART"), QStringLiteral("Art")}}));
    // Makes sure this really is the small-file case; if the helper ever made larger files, the
    // check of the genre below would no longer cover it.
    ASSERT_LT(QFileInfo(m4a).size(), 32000);
    SongRecord m = RecordForFile(m4a);
    ReadSongTags(m4a, m);
    EXPECT_EQ(m.text(Genre), genres::GenreTableName(17)) << "gnre holds the number + 1, also in a small file";
    EXPECT_EQ(m.text(Artist), QStringLiteral("Art"));
    // No title was written to the file, so its name is used.
    EXPECT_EQ(m.text(SongTitle), QStringLiteral("Small"));
    EXPECT_EQ(m.text(Tempo), QStringLiteral("000")) << "a path the cache lacks";
    // The cache is shared by the whole program, so the entry made above is taken out again.
    tags::BPMCache.Clear();

    const QString book = folder + QStringLiteral("/Book.m4b");
    ASSERT_TRUE(taggedfiles::MakeM4A(book, {{QStringLiteral("\u00a9gen"), QStringLiteral("Audiobook")},
                                            {QStringLiteral("\u00a9nam"), QStringLiteral("Chapter")}}));
    SongRecord b = RecordForFile(book);
    ReadSongTags(book, b);
    EXPECT_EQ(b.text(Genre), QStringLiteral("Audiobook")) << "the free-text genre of a file without gnre";
    EXPECT_EQ(b.text(SongTitle), QStringLiteral("Chapter"));

    // This file is never made, and its name has nothing before the extension. With no tag and no
    // name to fall back on, the title becomes "No Title".
    SongRecord none = RecordForFile(folder + QStringLiteral("/.wav"));
    ReadSongTags(folder + QStringLiteral("/.wav"), none);
    EXPECT_EQ(none.text(SongTitle), QStringLiteral("No Title"));
}

TEST(FrmGeneral, AGoneDefaultFolderOpensAtItsParentWithItsFolders)
{
    const QString music = QDir::cleanPath(fixtures::TempPath(QStringLiteral("db-music")));
    // Makes the parent and one folder in it, while "Removed" never exists.
    QDir().mkpath(music + QStringLiteral("/Rock"));
    // Must be set before the picker is built, since its constructor chooses the folder to open.
    player::DefaultMusicFolder = music + QStringLiteral("/Removed");
    FrmGeneral picker;
    EXPECT_EQ(picker.Dir1->path(), music);
    // Shows that the parent's contents were read as well, and not just its path taken over.
    EXPECT_EQ(picker.Dir1->subFolders(), QStringList{music + QStringLiteral("/Rock")});
    EXPECT_GT(picker.Dir1->count(), 0);
}

TEST_F(DatabaseWindow, TheSearchWindowsCaptionsAreShownWhole)
{
    auto db = open();
    // With false the window takes the form that asks for a text, with true, further down, the form
    // that shows a result; each has its own captions.
    frmFound search(*db, false);
    for (QRadioButton* option : search.optSearch) {
        // sizeHint is the room the caption needs in the current font. If it is larger than the
        // button, part of the text is cut off.
        EXPECT_LE(option->sizeHint().height(), option->height()) << option->text().toStdString();
        EXPECT_LE(option->sizeHint().width(), option->width()) << option->text().toStdString();
    }
    frmFound results(*db, true);
    for (int i = 0; i < 3; ++i) {
        auto* label = results.findChild<QLabel*>(QStringLiteral("lblInsertChoice%1").arg(i));
        ASSERT_NE(label, nullptr);
        // These labels wrap their text, so the height needed depends on the width they have. The
        // label must be that tall and, as checked next, must end inside the window.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        EXPECT_LE(label->geometry().bottom(), results.height());
    }
}
