// Adding songs: the picker's hand-over, the order and place of the songs, tempo reads, the analysis on the
// clip player with its size and time limits, the questions, and cancelling.
#include "PlayListTestSupport.h"

#include "app/RuntimeText.h"
#include "app/SharedState.h"
#include "filepick/frmSelectFilesNew.h"
#include "player/playlist/TempoAnalysis.h"
#include "player/skin/SkinImage.h"
#include "tags/TagValues.h"
#include "tags/TempoCache.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

using namespace player;

namespace {

// The analysis's time limit on demand: at once, or never.
class FakeClock : public AnalysisClock {
public:
    explicit FakeClock(bool expireAtOnce) : m_expireAtOnce(expireAtOnce) {}
    // With expireAtOnce the callback runs inside start, before it returns, so the analysis must
    // cope with a time-out that early. Otherwise the callback is dropped, and the analysis can end
    // only by other means, such as the engine's result.
    void start(int ms, std::function<void()> expired) override
    {
        ++starts;
        limit = ms;
        if (m_expireAtOnce)
            expired();
    }
    // Nothing is ever pending here: the callback has either run already or been dropped.
    void stop() override {}
    // Counts the calls of start, which the tests read as the number of songs analysed; limit keeps
    // the milliseconds of the latest call.
    int starts = 0;
    int limit = 0;

private:
    bool m_expireAtOnce;
};

class AddSongs : public PlayListTest {
protected:
    void SetUp() override
    {
        PlayListTest::SetUp();
        // The tempo cache and TagBPM are globals that outlast a test, so a tempo stored by one
        // test would keep the next from analysing the same file.
        tags::BPMCache.Clear();
        tags::TagBPM.clear();
        // With 1 here an add asks and analyses nothing, as the start-up test below shows, so the
        // other tests need 0.
        window->FirstListLoad = 0;
    }

    // Adds the files as the picker hands them over and waits for the add to end.
    void add(const QStringList& paths)
    {
        // The hand-over is the list with an empty entry after the last path, and the index of the
        // last real path: two songs give three entries and PickedFileLast 1.
        filepick::PickedFiles = paths;
        filepick::PickedFiles << QString();
        filepick::PickedFileLast = static_cast<int>(paths.size()) - 1;
        bool done = false;
        // The call can return before the songs are in, and the callback marks the end. It writes
        // to a local variable, so the wait must come before add returns.
        window->AddFileToPlayList(0, window->ListView1, [&] { done = true; });
        ASSERT_TRUE(app::WaitUntil([&] { return done; }, 20000));
    }

    FakeClock* useClock(bool expireAtOnce)
    {
        // The analysis takes ownership of the clock. The returned pointer is for reading the
        // counters and is valid until the clock is replaced or the window is destroyed.
        auto clock = std::make_unique<FakeClock>(expireAtOnce);
        FakeClock* raw = clock.get();
        window->BPMAnalysis->setClock(std::move(clock));
        return raw;
    }

    // A WAV file of about `bytes` bytes (16-bit stereo at 44.1 kHz), a click track at `bpm`.
    static QString sizedSong(const QString& name, qint64 bytes, double bpm = 120)
    {
        // A file that exists already is used again as it is, so one name must always go with the
        // same size and tempo.
        const QString path = fixtures::TempPath(name + QStringLiteral(".wav"));
        if (!QFileInfo::exists(path)) {
            // 16-bit stereo at 44.1 kHz takes 44100 * 4 = 176400 bytes a second, so 2100000 bytes
            // make a track of about 11.9 seconds.
            EXPECT_TRUE(fixtures::WriteClickTrackWav(path, bpm, static_cast<double>(bytes) / (44100 * 4)));
        }
        return path;
    }
};

} // namespace

TEST_F(AddSongs, PickedSongsGoInInTheirOrderAtTheModesPlace)
{
    // Modes 0 and -1 append. Mode 1 inserts after the selected row, here row 3, so X follows C.
    // Mode 2 inserts after the playing song: with NowPlayingIndex 1 and a song playing X follows
    // A, and with none playing it falls back to the selected row.
    const struct {
        int mode;
        int playing;
        QStringList expected;
    } cases[] = {
        {0, 0, {"A", "B", "C", "D", "X", "Y", "Z"}},  {1, 0, {"A", "B", "C", "X", "Y", "Z", "D"}},
        {2, 0, {"A", "B", "C", "X", "Y", "Z", "D"}},  {2, 1, {"A", "X", "Y", "Z", "B", "C", "D"}},
        {-1, 0, {"A", "B", "C", "D", "X", "Y", "Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        window->ClearAllLists(0, window->ListView1);
        loadList({"A", "B", "C", "D"});
        selectRow(3);
        filepick::AddSongsMode = c.mode;
        SongPlaying = c.playing;
        NowPlayingIndex = 1;
        window->AddSliceMs = 0; // one song per pass of the event loop
        // The empty entry among the picked files is passed over: four entries are handed over and
        // three songs join the four in the list, which makes seven rows.
        add({song("X"), song("Y"), QString(), song("Z")});
        EXPECT_EQ(engineNames(), c.expected);
        EXPECT_EQ(window->ListRowCount(), 7);
        EXPECT_EQ(window->ListSelectedRow(), 3) << "the row selected before stays selected";
        EXPECT_EQ(window->AddingSongs, 0);
    }
}

TEST_F(AddSongs, AnEmptyListTakesTheSongsAndSelectsTheFirst)
{
    // Mode 1 places songs by the selected row, and an empty list has none to go by.
    filepick::AddSongsMode = 1;
    add({song("X"), song("Y")});
    EXPECT_EQ(engineNames(), (QStringList{"X", "Y"}));
    EXPECT_EQ(titles(), (QStringList{"X", "Y"})) << "WAV files show their names";
    EXPECT_EQ(window->ListSelectedRow(), 1);
}

TEST_F(AddSongs, CancelStopsAfterTheCurrentSongAndKeepsWhatWasAdded)
{
    // With a slice of 0 the add gives way to the event loop after each song, so three songs are
    // still to come when Cancel is clicked.
    window->AddSliceMs = 0;
    filepick::PickedFiles = QStringList{song("A"), song("B"), song("C"), song("D")};
    filepick::PickedFileLast = 3;
    bool done = false;
    window->AddFileToPlayList(0, window->ListView1, [&] { done = true; });
    EXPECT_FALSE(window->mnuAddSong->isEnabled()) << "the list commands are off while the add runs";
    EXPECT_FALSE(window->btnRound[3]->isEnabled());
    // The event loop has not run since the add began, yet A is in the list at the end: a cancel
    // takes effect between songs and does not undo one.
    window->cmdUpdateCancel_Click();
    ASSERT_TRUE(app::WaitUntil([&] { return done; }, 10000));
    EXPECT_EQ(engineNames(), (QStringList{"A"}));
    EXPECT_EQ(window->ListRowCount(), 1);
    EXPECT_TRUE(window->mnuAddSong->isEnabled());
    EXPECT_TRUE(window->btnRound[3]->isEnabled());
}

TEST_F(AddSongs, OnlyLargeSongsWithoutATempoAreAnalysedAndATimeOutStoresZero)
{
    BPMMode = 1;
    // The size limit for analysis lies between these two sizes. The third file is as large as the
    // second, so its stored tempo alone keeps it out.
    const QString small = sizedSong("small", 1500000);
    const QString large = sizedSong("large", 2100000);
    const QString known = sizedSong("known", 2100000);
    tags::BPMCache.Store(known, QStringLiteral("128"));
    // Expiring at once makes the result certain: the engine has no time to find the real 120 BPM,
    // so a stored 0 can come just from the time-out.
    FakeClock* clock = useClock(true);
    QSignalSpy loads(engine, &Amp3dj::BpmDetected);
    BoxAnswerer answers({});
    add({small, large, known});
    // Tempos 000, 000, 128: a rise after a 0 is not compared, so no order is offered.
    EXPECT_EQ(answers.captions, (QStringList{"First time load"}));
    EXPECT_EQ(answers.texts.value(0), QStringLiteral("Analyse these files for beat matching dance music?"));
    EXPECT_EQ(clock->starts, 1) << "the small song and the song with a tempo are not analysed";
    EXPECT_EQ(clock->limit, 3000);
    ASSERT_NE(tags::BPMCache.Find(large), nullptr);
    EXPECT_EQ(tags::BPMCache.Find(large)->tempo, QStringLiteral("0")) << "a time-out stores 0";
    EXPECT_EQ(tags::BPMCache.Find(small), nullptr);
    EXPECT_EQ(engine->PlayerStatus(3), Amp3dj::StatusEmpty) << "the clip player is emptied again";
    EXPECT_FALSE(window->lblBPMNote->isVisible());

    // Stored: the next add asks nothing.
    add({large});
    // The count still includes the question of the first add, so 1 means that none was added. A
    // stored 0 counts as a tempo already read.
    EXPECT_EQ(answers.captions.size(), 1);
}

TEST_F(AddSongs, ATempoThatCannotBeWrittenIsSaid)
{
    BPMMode = 1;
    const QString locked = fixtures::TempPath(QStringLiteral("locked.mp3"));
    // QFile::copy does not overwrite, so a file left by an earlier run would make the copy fail.
    QFile::remove(locked);
    ASSERT_TRUE(QFile::copy(sizedSong("lockedsource", 2100000), locked));
    // Read-only permission lets the song be loaded and analysed but makes writing its tempo fail.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    useClock(true);
    BoxAnswerer answers({});
    add({locked});
    // Text 0 is the question about the analysis, so the message about the failed write is the
    // second box.
    EXPECT_EQ(answers.texts.value(1), QStringLiteral("Cannot save the tempo of ") + QDir::toNativeSeparators(locked));
    EXPECT_EQ(engineNames(), QStringList{"locked"}) << "the song is added all the same";
}

TEST_F(AddSongs, TheEnginesTempoIsStoredAndOffersTheBeatOrder)
{
    BPMMode = 1;
    BPMOrderFastest = 1;
    const QString slow = sizedSong("slow100", 2100000, 100);
    const QString fast = sizedSong("fast140", 2100000, 140);
    // This clock never expires, so the tempos stored below must come from the engine's own
    // detection.
    useClock(false);
    // One click for each box: the first accepts the analysis, the second accepts the beat order.
    // The songs are picked slowest first, so the order at the end shows that they were sorted.
    BoxAnswerer answers({"imgOK", "imgOK"});
    add({slow, fast});
    EXPECT_EQ(answers.captions, (QStringList{"First time load", "Beat Match"}));
    ASSERT_NE(tags::BPMCache.Find(fast), nullptr);
    EXPECT_NEAR(app::Val(tags::BPMCache.Find(slow)->tempo), 100, 1);
    EXPECT_NEAR(app::Val(tags::BPMCache.Find(fast)->tempo), 140, 1);
    EXPECT_EQ(engineNames(), (QStringList{"fast140", "slow100"})) << "ordered by tempo, fastest first";
    EXPECT_EQ(window->imgARR[28]->Picture(), 128);
}

TEST_F(AddSongs, CancelToTheQuestionDeclinesEveryAnalysisOfThatAdd)
{
    BPMMode = 1;
    FakeClock* clock = useClock(true);
    // Two songs large enough to be analysed plus 49 tiny ones make 51, one more than the 50 that
    // the short question covers.
    QStringList files{sizedSong("large", 2100000), sizedSong("large2", 2100000, 125)};
    for (int i = 0; i < 49; ++i)
        files << song(QStringLiteral("tiny%1").arg(i));
    {
        // The second answer stands ready for a second question. The caption count of 1 below shows
        // that the second large song does not ask again.
        BoxAnswerer answers({"btnCancel", "btnCancel"});
        add(files);
        EXPECT_EQ(answers.captions.value(0), QStringLiteral("First time load. Analyse for beat match dance music?"))
            << "51 songs: the long form";
        EXPECT_EQ(answers.texts.value(0), QStringLiteral("This can take some time with more than 50 files."));
        EXPECT_EQ(answers.captions.count(QStringLiteral("First time load. Analyse for beat match dance music?")), 1);
        EXPECT_EQ(clock->starts, 0);
        // Declining stores no tempo, not even a 0, so the same two songs still need one and the
        // next add asks again.
        EXPECT_EQ(tags::BPMCache.BPMCacheCount(), 0);
    }

    // The next add starts with the analysis not declined; 50 songs give the short form.
    files.removeLast();
    window->ClearAllLists(0, window->ListView1);
    BoxAnswerer next({"btnCancel"});
    add(files);
    EXPECT_EQ(next.captions.value(0), QStringLiteral("First time load"));
}

TEST_F(AddSongs, WithoutTempoModeOrAtStartUpNothingIsReadOrAsked)
{
    const QString large = sizedSong("large", 2100000);
    FakeClock* clock = useClock(true);
    tags::TagBPM = QStringLiteral(" "); // left from an earlier read: it must not count for these songs
    BPMMode = 0;
    BoxAnswerer answers({});
    add({large});
    BPMMode = 1;
    // Tempo mode is on for this second add, so FirstListLoad alone has to keep the question away.
    window->FirstListLoad = 1;
    add({large});
    EXPECT_TRUE(answers.captions.isEmpty());
    EXPECT_EQ(clock->starts, 0);
}

TEST_F(AddSongs, TheMenuAddsWhatThePickerHandsOver)
{
    const QString folder = fixtures::TempPath(QStringLiteral("picked"));
    QDir().mkpath(folder);
    for (const char* name : {"b.wav", "a.wav", "c.wav"})
        ASSERT_TRUE(fixtures::WriteToneWav(folder + QLatin1Char('/') + QLatin1String(name), 440, 0.05));
    app::FileTypeFilters.fill(1);
    filepick::LastPickerFolder = folder;
    // The tones last 0.05 seconds, so their files are tiny and must not be filtered out by size.
    filepick::IgnoreSmallFiles = 0;
    // Starts as ordered, so that the 0 expected at the end shows that the add itself reset it.
    PlayListOrdered = -1;
    window->ShowOrderSelectors(24);

    bool pickerSeen = false;
    QTimer poll;
    // The timer is connected before the menu click because the picker has to be worked from the
    // event loop while it is open.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* picker = qobject_cast<frmSelectFilesNew*>(QApplication::activeModalWidget());
        if (!picker || pickerSeen || !picker->isVisible())
            return;
        // Set before the wait below, which runs the event loop and so lets this timer fire again;
        // without it the picker would be filled a second time.
        pickerSeen = true;
        EXPECT_TRUE(filepick::PickForPlayer);
        picker->AddAll();
        ASSERT_TRUE(app::WaitUntil([&] { return !picker->isBusy(); }, 10000));
        picker->Done();
    });
    poll.start(5);
    BoxAnswerer answers({});
    window->mnuAddSong_Click();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(pickerSeen);
    EXPECT_FALSE(filepick::PickForPlayer);
    EXPECT_EQ(engineNames().size(), 3);
    EXPECT_EQ(window->Thetxt[2]->text(), QStringLiteral("3 Songs"));
    EXPECT_EQ(PlayListOrdered, 0);
    EXPECT_EQ(window->imgARR[27]->Picture(), 123);
    EXPECT_EQ(window->imgARR[24]->Picture(), 122);
}

TEST_F(AddSongs, TemposShowOnAddAndAfterTheListIsReloaded)
{
    // An MP3 keeps its tempo in its TBPM frame; a FLAC's analysed tempo is in the tempo cache BPM.NDT.
    const QString wav = sizedSong("tempo-source", 200000);
    const QString mp3 = fixtures::TempPath(QStringLiteral("tagged.mp3"));
    const QString flac = fixtures::TempPath(QStringLiteral("analysed.flac"));
    ASSERT_TRUE(fixtures::FfmpegConvert(wav, mp3, {"-metadata", "TBPM=128", "-id3v2_version", "3"}));
    ASSERT_TRUE(fixtures::FfmpegConvert(wav, flac));
    // Keeps the beat-match questions out of the way, since no answers are prepared for them.
    SkipBeatMatchPrompts = -1;
    BoxAnswerer answers({});
    // Added in tempo mode, and added outside it (the list's side file then holds 000 for both).
    for (const int addedInTempoMode : {1, 0}) {
        SCOPED_TRACE(addedInTempoMode);
        tags::BPMCache.Clear();
        // The FLAC's tempo is put in by hand as if analysed earlier, after the clear that removes
        // what the round before left.
        tags::BPMCache.Store(flac, QStringLiteral("140"));
        window->ClearAllLists(0, window->ListView1);
        BPMMode = addedInTempoMode;
        add({mp3, flac});
        const QString shown = addedInTempoMode ? QStringLiteral("128") : QStringLiteral("000");
        EXPECT_EQ(window->ListSubItem(1, 5), shown);

        // Quit and start again in tempo mode: the default list comes back with both tempos.
        window->close();
        // The old window is destroyed before the new one is built. Assigning the new window
        // directly would construct it while the old one still existed.
        window.reset();
        // Emptied once the window has closed, so the 140 expected in row 2 has to be read back
        // from what was saved.
        tags::BPMCache.Clear();
        window = std::make_unique<frmPlayerMain>();
        // The engine pointer of the fixture belonged to the destroyed window and must be taken
        // anew.
        engine = window->Amp3dj1;
        window->LoadPlayerConfig();
        // Set after LoadPlayerConfig, so that a mode from the saved settings cannot replace it.
        BPMMode = 1;
        bool loaded = false;
        window->LoadDefaultPlayList(0, window->ListView1, [&] { loaded = true; });
        ASSERT_TRUE(app::WaitUntil([&] { return loaded; }, 10000));
        ASSERT_EQ(window->ListRowCount(), 2);
        EXPECT_EQ(window->ListSubItem(1, 5), QStringLiteral("128"));
        EXPECT_EQ(window->ListSubItem(2, 5), QStringLiteral("140"));
    }
}
