// The stored splits through the splitter window: Store with its refusals and default titles, Delete,
// Back and Forward, the genre box, and a store that outlives New and the window.
#include "splitter/SplitterState.h"
#include "splitter/frmSplitter.h"
#include "tags/GenreTable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace splitter;

namespace {

// The store is global and outlives each window, so splits left by one test would shift the numbers
// and default titles of the next. The count and all eight field arrays are reset together.
void ClearStore()
{
    StoredSplitCount = 0;
    for (SplitTexts* field : {&SplitStartTexts, &SplitEndTexts, &SplitDurationTexts, &SplitTitles, &SplitArtists,
                              &SplitAlbums, &SplitTracks, &SplitGenres})
        field->fill(QString());
}

// A splitter window whose messages are collected in told and answered with Ok, so no dialog blocks
// a test. The constructor also waits, for up to 5 seconds, until the window's delayed start-up
// step has set FormatsDelayDone.
struct Window {
    frmSplitter w;
    QStringList told;
    Window()
    {
        w.MessageAnswer = [this](const QString& text, const QString&, QMessageBox::StandardButtons, QMessageBox::Icon) {
            told << text;
            return QMessageBox::Ok;
        };
        (void)QTest::qWaitFor([this] { return w.FormatsDelayDone == 1; }, 5000);
    }
    // Store with the selection labels showing start..end (time texts).
    void store(const QString& start, const QString& end, const QString& duration = QStringLiteral("00:00:01.000"))
    {
        // Store is driven from the label texts, so no sound has to be loaded. The duration is
        // taken as given and not worked out from start and end, which is why a five-second split
        // below is expected to hold 00:00:01.000.
        w.LabelSelectionBegin->setText(start);
        w.LabelSelectionEnd->setText(end);
        w.LabelSelectionDuration->setText(duration);
        w.cmdStore_Click();
    }
    // The order is start, end, duration, title, artist, album, track, genre; the tests rely on it
    // when mid(3) picks out the title and what follows.
    QStringList fieldsOf(int n) const
    {
        // Splits are numbered from 1 and the number is used directly as the array index.
        const auto i = static_cast<size_t>(n);
        return {SplitStartTexts[i], SplitEndTexts[i], SplitDurationTexts[i], SplitTitles[i],
                SplitArtists[i],    SplitAlbums[i],   SplitTracks[i],        SplitGenres[i]};
    }
};

// Gives a time text for whole seconds, e.g. 75 becomes 00:01:15.000. The hour is fixed at 00, so s
// must stay below 3600.
QString Seconds(int s)
{
    return QStringLiteral("00:%1:%2.000").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Both statics are set before a test body builds its Window, so the start-up delay is already 0
// then. The base name Intro leads to default titles such as IntroSplit01.
struct SplitStoreTest : ::testing::Test {
    void SetUp() override
    {
        frmSplitter::StartupDelayMs = 0;
        frmSplitter::SoundBaseName = QStringLiteral("Intro");
        ClearStore();
    }
};

} // namespace

TEST_F(SplitStoreTest, StoreRefusesNoSelectionTheSameRangeAndAHundredAndFirst)
{
    Window s;
    s.store(QStringLiteral("00:00:00.000"), QStringLiteral("00:00:00.000"));
    EXPECT_EQ(s.told, QStringList{QStringLiteral("No value in split start or split end selection")});
    EXPECT_EQ(StoredSplitCount, 0);

    s.store(QStringLiteral("00:00:00.000"), QStringLiteral("00:00:10.000"));
    EXPECT_EQ(StoredSplitCount, 1);
    // The refused Store must also leave the edit unsaved: the stored title stays IntroSplit01
    // although the box says "edited".
    s.w.txtSTitle->setText(QStringLiteral("edited")); // edits do not make it another split
    s.store(QStringLiteral("00:00:00.000"), QStringLiteral("00:00:10.000"));
    EXPECT_EQ(s.told.last(), QStringLiteral("Split already stored"));
    EXPECT_EQ(StoredSplitCount, 1);
    EXPECT_EQ(SplitTitles[1], QStringLiteral("IntroSplit01")); // not written back either
    s.w.txtSTitle->setText(QStringLiteral("IntroSplit01"));
    // An end one millisecond later is enough to count as a different range.
    s.store(QStringLiteral("00:00:00.000"), QStringLiteral("00:00:10.001"));
    EXPECT_EQ(StoredSplitCount, 2);

    // Starts at count 2 with the range 2 s to 3 s and ends at 99 s to 100 s, so no range repeats
    // an earlier one. Each pass must add a split: a refusal would leave the count unchanged and
    // the loop would not end.
    while (StoredSplitCount < MaxStoredSplits)
        s.store(Seconds(StoredSplitCount), Seconds(StoredSplitCount + 1));
    // The number in a title is padded to two digits and grows to three at 100, while the track
    // text is not padded.
    const QStringList expected[] = {
        {QStringLiteral("IntroSplit01"), QStringLiteral("1")},
        {QStringLiteral("IntroSplit10"), QStringLiteral("10")},
        {QStringLiteral("IntroSplit100"), QStringLiteral("100")},
    };
    int i = 0;
    for (int n : {1, 10, 100}) {
        EXPECT_EQ(SplitTitles[static_cast<size_t>(n)], expected[i][0]);
        EXPECT_EQ(SplitTracks[static_cast<size_t>(n)], expected[i][1]);
        ++i;
    }
    s.told.clear();
    // This range is new, so the refusal can only come from the full store; split 100 stays shown.
    s.store(QStringLiteral("01:00:00.000"), QStringLiteral("01:00:01.000"));
    EXPECT_EQ(StoredSplitCount, MaxStoredSplits);
    EXPECT_EQ(s.told.size(), 1);
    EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("100"));
}

TEST_F(SplitStoreTest, NewSplitInheritsTheShownTagsAndTheShownSplitKeepsItsEdits)
{
    Window s;
    s.store(Seconds(0), Seconds(5));
    // Typed while split 1 is shown, so these edits reach the store only when the next Store saves
    // them into split 1. Artist, album and genre then carry over to split 2, whereas title and
    // track are made afresh from its number.
    s.w.txtSArtist->setText(QStringLiteral("Band"));
    s.w.txtSAlbum->setText(QStringLiteral("Live"));
    s.w.cboGenre->setEditText(QStringLiteral("Swamp Pop")); // typed, in no list
    s.w.txtSTitle->setText(QStringLiteral("Opening"));
    s.store(Seconds(5), Seconds(9));
    EXPECT_EQ(s.fieldsOf(1), (QStringList{Seconds(0), Seconds(5), QStringLiteral("00:00:01.000"),
                                          QStringLiteral("Opening"), QStringLiteral("Band"), QStringLiteral("Live"),
                                          QStringLiteral("1"), QStringLiteral("Swamp Pop")}));
    EXPECT_EQ(s.fieldsOf(2).mid(3), (QStringList{QStringLiteral("IntroSplit02"), QStringLiteral("Band"),
                                                 QStringLiteral("Live"), QStringLiteral("2"), QStringLiteral("Swamp Pop")}));
    EXPECT_EQ(s.w.txtSTitle->text(), QStringLiteral("IntroSplit02"));
    EXPECT_EQ(s.w.lblStoredEnd->text(), Seconds(9));
}

TEST_F(SplitStoreTest, DeleteMovesEveryFieldAndOnlyDeletesAShownSplit)
{
    Window s;
    for (int i = 0; i < 3; ++i) {
        s.store(Seconds(i * 10), Seconds(i * 10 + 10));
        // The artist is typed after each Store and is saved by the next one, so splits 1 and 2
        // have theirs when the loop ends, but "Artist 3" is still only in the box.
        s.w.txtSArtist->setText(QStringLiteral("Artist %1").arg(i + 1));
    }
    s.w.cmdBack_Click(); // writes "Artist 3" into split 3, shows 2
    // Taken after Back, so that the copy includes the artist just written.
    const QStringList third = s.fieldsOf(3);
    EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("2"));
    // Deleting 2 of 3 moves split 3 down into slot 2 with all its fields and shows split 1.
    s.w.btnDelete_Click();
    EXPECT_EQ(StoredSplitCount, 2);
    EXPECT_EQ(s.fieldsOf(2), third);
    EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(s.w.lblStoredStart->text(), Seconds(0));

    // The former third split moves down again, into slot 1, and the shown number drops to 0
    // although one split remains.
    s.w.btnDelete_Click(); // split 1 of 2
    s.w.btnDelete_Click(); // the number reads 0: nothing
    EXPECT_EQ(StoredSplitCount, 1);
    EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("0"));
    EXPECT_EQ(s.fieldsOf(1), third);
    // From 0, Forward shows split 1, which makes it deletable again.
    s.w.cmdForward_Click();
    s.w.btnDelete_Click(); // 1 of 1
    EXPECT_EQ(StoredSplitCount, 0);
    EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("0"));
    EXPECT_TRUE(s.w.lblStoredStart->text().isEmpty());
    // On an empty store none of the three commands may move the number away from 0.
    for (auto command : {&frmSplitter::btnDelete_Click, &frmSplitter::cmdBack_Click, &frmSplitter::cmdForward_Click})
        (s.w.*command)();
    EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("0"));
}

TEST_F(SplitStoreTest, BackAndForwardStopAtTheEndsAndTheStoreOutlivesNewAndTheWindow)
{
    // Declared outside the block so that the copy survives the first window and can be compared
    // after reopening.
    QList<QStringList> stored;
    {
        Window s;
        s.store(Seconds(0), Seconds(3));
        s.w.txtSArtist->setText(QStringLiteral("Band"));
        s.w.cboGenre->setEditText(QStringLiteral("Swamp Pop"));
        s.store(Seconds(3), Seconds(6));
        s.w.txtSTitle->setText(QStringLiteral("Closer"));
        // Split 2 is the last, so Forward stays on it; likewise the second Back below stays on
        // split 1.
        s.w.cmdForward_Click();
        EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("2"));
        s.w.cmdBack_Click();
        s.w.cmdBack_Click();
        EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("1"));
        stored = {s.fieldsOf(1), s.fieldsOf(2)};
        // The album was never typed, so it is empty; artist and genre came from split 1.
        EXPECT_EQ(stored[1].mid(3), (QStringList{QStringLiteral("Closer"), QStringLiteral("Band"), QString(),
                                                 QStringLiteral("2"), QStringLiteral("Swamp Pop")}));
        // New empties the sound, not the store, and leaves the split shown
        s.w.mnuFileNew_Click();
        EXPECT_EQ(StoredSplitCount, 2);
        EXPECT_EQ((QList<QStringList>{s.fieldsOf(1), s.fieldsOf(2)}), stored);
        EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("1"));
    }
    // Reopened, the panel is as designed whatever the store holds; Delete with no split shown deletes none.
    Window again;
    // A fresh window shows an empty number, not 0, and both Delete and Forward have to cope with
    // that: Delete removes nothing and Forward goes to split 1.
    EXPECT_TRUE(again.w.SplitNumber->text().isEmpty());
    for (QLabel* label : {again.w.lblStoredStart, again.w.lblStoredEnd, again.w.lblStoredDuration})
        EXPECT_EQ(label->text(), QStringLiteral("00:00:00.000")) << label->objectName().toStdString();
    for (QLineEdit* field : {again.w.txtSTitle, again.w.txtSArtist, again.w.txtSAlbum, again.w.txtSTrack})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(again.w.cboGenre->currentText().isEmpty());
    again.w.btnDelete_Click();
    EXPECT_EQ(StoredSplitCount, 2);
    again.w.cmdForward_Click();
    EXPECT_EQ(again.w.SplitNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(again.w.lblStoredEnd->text(), Seconds(3));
    EXPECT_EQ(again.w.txtSArtist->text(), QStringLiteral("Band"));
    again.w.cmdForward_Click();
    EXPECT_EQ(again.w.txtSTitle->text(), QStringLiteral("Closer"));
    EXPECT_EQ(again.w.cboGenre->currentText(), QStringLiteral("Swamp Pop"));
    // Stepping through the splits saves the shown fields on the way, so this checks that showing a
    // split and writing it back changes nothing.
    EXPECT_EQ((QList<QStringList>{again.fieldsOf(1), again.fieldsOf(2)}), stored);
    // the same range is still stored
    again.store(Seconds(0), Seconds(3));
    EXPECT_EQ(again.told, QStringList{QStringLiteral("Split already stored")});
}

TEST(SplitterGenres, BoxListsTheSplittersNamesAndNumbersFollowTheConvertersTable)
{
    // This test does not use the fixture, so it has to set the delay itself before the window is
    // built.
    frmSplitter::StartupDelayMs = 0;
    genres::InitGenre(); // as the converter window's load does
    Window s;
    QComboBox& box = *s.w.cboGenre;
    ASSERT_EQ(box.count(), 126);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Blues"));
    EXPECT_EQ(box.itemText(29), QStringLiteral("Jazz Funk"));
    EXPECT_EQ(box.itemText(100), QStringLiteral("Humour2"));
    EXPECT_EQ(box.itemText(125), QStringLiteral("Dance Hall"));
    // Lookup ignores case, and a name not in the table gives 126, one past the last index, 125.
    // The box and the table differ in places: entry 100 reads Humour2 in the box, yet the lookup
    // finds 100 under Humour.
    const struct {
        const char* name;
        int number;
    } cases[] = {{"Rock", 17}, {"rock", 17}, {"Humour", 100}, {"", 126}, {"Jazz+Funk", 126}, {"Jazz Funk", 29},
                 {"Euro -Techno", 25}, {"Swamp Pop", 126}};
    for (const auto& c : cases)
        EXPECT_EQ(genres::GetGenreNumber(QString::fromLatin1(c.name)), c.number) << c.name;
}
