// The burner window's job with a converter that writes WAV files of chosen sizes: conversions in list
// order, the capacity count, the disc-full panel and its choices, Abort, and the writer's events on the
// player window. Without a writer or an image target every burn is refused, which shows what it was given.
#include "BurnerTestSupport.h"

#include <QButtonGroup>
#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

constexpr qint64 MiB = 1048576;

// Two songs share a file name in different folders, so the WAVs can only stay apart by the list
// position put before the name: 001 Song.wav and 002 Song.wav.
TEST_F(BurnerTest, ConvertsEverySongAndBurnsThemInListOrderEvenWithOneFileName)
{
    loadList({song(QStringLiteral("A"), QStringLiteral("Song.flac")), song(QStringLiteral("B"), QStringLiteral("Song.flac")),
              song(QStringLiteral("A"), QStringLiteral("Other.wav"))});
    open();
    // The refusal comes after the last conversion, so once its text is recorded the started songs
    // and the writer's tracks are final and can be compared.
    ASSERT_TRUE(settle([&] { return boxes.texts.contains(QStringLiteral("Can't write to disc")); }));
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("Burn songs in play list to CD?"), QStringLiteral("Insert a blank CD"),
                                        QStringLiteral("Can't write to disc")}));
    EXPECT_EQ(conversions->started,
              (QStringList{QStringLiteral("Song.flac"), QStringLiteral("Song.flac"), QStringLiteral("Other.wav")}));
    EXPECT_EQ(burnedTracks(), (QStringList{QStringLiteral("001 Song.wav"), QStringLiteral("002 Song.wav"),
                                           QStringLiteral("003 Other.wav")}));
    EXPECT_TRUE(window->lblBurnProgress->text().isEmpty()) << "no song is being converted any more";
    // A refused burn leaves the window open until Abort.
    EXPECT_TRUE(window->isVisible());
    window->Image1->click();
    EXPECT_FALSE(window->isVisible());
}

// The limit is inclusive and lies 1 MiB under the nominal size: for 700 it is 699 * 1048576 =
// 732954624 bytes. Two songs of 366477312 reach it exactly, one byte less does not, and the same
// pair leaves room on an 800 disc.
TEST_F(BurnerTest, TheDiscIsFullFromTheThresholdOfTheChosenCapacity)
{
    const struct {
        const char* option;
        qint64 first, second;
        bool full;
    } cases[] = {
        {"opt700", 366477312, 366477312, true}, // 732954624 in all
        {"opt700", 366477312, 366477311, false},
        {"opt650", 340262912, 340262912, true}, // 680525824
        {"opt800", 366477312, 366477312, false},
        {"opt800", 418906112, 418906112, true}, // 837812224
    };
    const QStringList list = {song(QStringLiteral("A"), QStringLiteral("one.wav")), song(QStringLiteral("A"), QStringLiteral("two.wav")),
                              song(QStringLiteral("A"), QStringLiteral("three.wav"))};
    loadList(list);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.first + c.second));
        window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
        // The third song adds no bytes, so the first two alone decide the outcome; whether it gets
        // converted shows if the job went on.
        conversions->sizes = {{QStringLiteral("one.wav"), c.first}, {QStringLiteral("two.wav"), c.second},
                              {QStringLiteral("three.wav"), 0}};
        ASSERT_TRUE(window->Form_Load());
        window->findChild<QRadioButton*>(QLatin1String(c.option))->click();
        window->show();
        // Either outcome ends the wait, so a wrong one fails in the comparison below instead of
        // running into the 20 second timeout.
        ASSERT_TRUE(settle([&] { return window->PanelOption->isVisible() || window->AudioBurner1->Tracks().size() > 0; }));
        EXPECT_EQ(window->PanelOption->isVisible(), c.full);
        if (c.full) {
            // Both songs were converted, but the one that reached the limit does not go on this
            // disc and is left out of the count: 1 of 3.
            EXPECT_EQ(window->lblOptions->text(), QStringLiteral("CD Capacity reached. 1 files converted of 3 - select an option."));
            EXPECT_EQ(conversions->started.size(), 2);
        } else {
            EXPECT_EQ(conversions->started.size(), 3);
        }
        // Each case needs a window with fresh totals. The delete also clears the QPointer, so
        // TearDown does not free the last window twice.
        window->Image1->click();
        delete window.data();
    }
}

// Sizes are rounded to whole MiB with ties going to the even number: 1.5 gives 2, 2.5 also gives 2
// and 3.5 gives 4. Rounding halves up would show 3 for 2.5 and 1 for 0.5; cutting off would show 0
// for one byte under 1 MiB.
TEST_F(BurnerTest, TheCapacityBarAddsWholeMebibytesHalvesToEven)
{
    const struct {
        qint64 size;
        int bar;
    } cases[] = {{MiB * 3 / 2, 2}, {MiB * 5 / 2, 2}, {MiB * 7 / 2, 4}, {MiB - 1, 1}, {MiB / 2, 0}};
    loadList({song(QStringLiteral("A"), QStringLiteral("bar.wav"))});
    for (const auto& c : cases) {
        window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
        conversions->sizes = {{QStringLiteral("bar.wav"), c.size}};
        ASSERT_TRUE(window->Form_Load());
        window->show();
        ASSERT_TRUE(settle([&] { return window->AudioBurner1->Tracks().size() == 1; }));
        EXPECT_EQ(window->PBCDCap->value(), c.bar) << c.size;
        // No capacity was clicked, so the bar's range shows the default of 700.
        EXPECT_EQ(window->PBCDCap->maximum(), 700);
        delete window.data();
    }
}

TEST_F(BurnerTest, TheDiscFullPanelAsksUntilAChoiceAndStopEmptiesTheWorkFolderOnly)
{
    loadList({song(QStringLiteral("A"), QStringLiteral("big.wav")), song(QStringLiteral("A"), QStringLiteral("bigger.wav"))});
    // A user's file reached through a link and a sub-folder in the work folder survive the deletes.
    const QString kept = fixtures::TempPath(QStringLiteral("kept.txt"));
    ASSERT_TRUE(fixtures::WriteFile(kept, "mine"));
    const QDir work(app::TempFolder());
    // QFile::link does not replace an existing name, so a link left by an earlier run would make
    // the next line fail.
    QFile::remove(work.filePath(QStringLiteral("link.wav")));
    ASSERT_TRUE(QFile::link(kept, work.filePath(QStringLiteral("link.wav"))));
    ASSERT_TRUE(work.mkpath(QStringLiteral("inner")));
    ASSERT_TRUE(fixtures::WriteFile(work.filePath(QStringLiteral("inner/x.wav")), "x"));

    window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
    // 500 MiB fits, but 500 + 300 = 800 MiB is past the 699 MiB limit of the default disc, so the
    // panel opens at the second song.
    conversions->sizes = {{QStringLiteral("big.wav"), 500 * MiB}, {QStringLiteral("bigger.wav"), 300 * MiB}};
    ASSERT_TRUE(window->Form_Load());
    window->show();
    ASSERT_TRUE(settle([&] { return window->PanelOption->isVisible(); }));
    EXPECT_EQ(window->lblOptions->text(), QStringLiteral("CD Capacity reached. 1 files converted of 2 - select an option."));
    // No option is preselected, so OK without a choice has to ask for one and leave FullChoice at
    // 0.
    EXPECT_EQ(window->optCDGroup->checkedId(), -1);
    window->cmdOptOK->click();
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Select an option"));
    EXPECT_TRUE(window->PanelOption->isVisible());
    EXPECT_EQ(window->FullChoice, 0);

    // The first option is stored as 1, since 0 stands for no choice yet.
    window->optCD[0]->click();
    window->cmdOptOK->click();
    EXPECT_EQ(window->FullChoice, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->AudioBurner1->Tracks().isEmpty());
    // NoSymLinks leaves the link out of the listing, so an empty result means that the converted
    // WAVs are gone; the link itself is checked below.
    EXPECT_EQ(work.entryList(QDir::Files | QDir::NoSymLinks), QStringList());
    EXPECT_EQ(fixtures::ReadFile(kept), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(work.filePath(QStringLiteral("link.wav"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(work.filePath(QStringLiteral("inner/x.wav"))));
}

// A list split over two discs: 400 + 400 MiB is too much for one, so song 2 is dropped from disc
// 1, its WAV is deleted and its number is kept in ResumeSong. The third song has the fake's
// default of 1000 bytes and fits beside song 2.
TEST_F(BurnerTest, TheSongThatFillsTheDiscOpensTheNextDisc)
{
    loadList({song(QStringLiteral("A"), QStringLiteral("s1.wav")), song(QStringLiteral("A"), QStringLiteral("s2.wav")),
              song(QStringLiteral("A"), QStringLiteral("s3.wav"))});
    window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
    conversions->sizes = {{QStringLiteral("s1.wav"), 400 * MiB}, {QStringLiteral("s2.wav"), 400 * MiB}};
    ASSERT_TRUE(window->Form_Load());
    window->show();
    ASSERT_TRUE(settle([&] { return window->PanelOption->isVisible(); }));
    window->optCD[2]->click();
    window->cmdOptOK->click();
    // Disc 1 holds song 1 alone: song 2 would over-fill it.
    ASSERT_TRUE(settle([&] { return boxes.texts.contains(QStringLiteral("Can't write to disc")); }));
    EXPECT_EQ(burnedTracks(), QStringList{QStringLiteral("001 s1.wav")});
    EXPECT_FALSE(QFileInfo::exists(window->WavPath(2)));
    EXPECT_EQ(window->ResumeSong, 2);

    // The writer's end of disc 1: the next disc starts with song 2.
    emit window->AudioBurner1->BurnFinished();
    // The refused burn left the job open, so the signal sent by hand takes it on to the next disc
    // as a writer's own would.
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Insert another blank CD")));
    ASSERT_TRUE(settle([&] { return boxes.texts.count(QStringLiteral("Can't write to disc")) == 2; }));
    // s2.wav appears twice because its first WAV was deleted when it did not fit disc 1, and disc
    // 2 needs a new one.
    EXPECT_EQ(conversions->started,
              (QStringList{QStringLiteral("s1.wav"), QStringLiteral("s2.wav"), QStringLiteral("s2.wav"), QStringLiteral("s3.wav")}));
    // The numbers follow the list and not the disc, so the second disc starts at 002.
    EXPECT_EQ(burnedTracks(), (QStringList{QStringLiteral("002 s2.wav"), QStringLiteral("003 s3.wav")}));
    // The count starts again for the new disc: 400 MiB plus 1000 bytes rounds to 400, without song
    // 1 in it.
    EXPECT_EQ(window->PBCDCap->value(), 400);
}

// 900 MiB is over the limit of even the 800 disc, so resuming at this song would only open the
// panel again. Nothing else is in the list, so the next-disc choice ends the job with a message
// after a single conversion.
TEST_F(BurnerTest, ASongTooBigForAnyDiscIsLeftOutRatherThanRepeatedForEver)
{
    loadList({song(QStringLiteral("A"), QStringLiteral("huge.wav"))});
    window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
    conversions->sizes = {{QStringLiteral("huge.wav"), 900 * MiB}};
    ASSERT_TRUE(window->Form_Load());
    window->show();
    ASSERT_TRUE(settle([&] { return window->PanelOption->isVisible(); }));
    window->optCD[2]->click();
    window->cmdOptOK->click();
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("No files to burn"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(conversions->started.size(), 1);
}

TEST_F(BurnerTest, AbortDuringAConversionStopsItAndBurnsNothing)
{
    loadList({song(QStringLiteral("A"), QStringLiteral("a.wav")), song(QStringLiteral("A"), QStringLiteral("b.wav"))});
    window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
    // Set before show, as the fake reads it when a conversion starts: it then writes the WAV but
    // sends no Finished, which leaves the job in mid-conversion.
    conversions->hold = true;
    ASSERT_TRUE(window->Form_Load());
    window->show();
    ASSERT_TRUE(settle([&] { return conversions->started.size() == 1; }));
    QTest::mouseClick(window->Image1, Qt::LeftButton);
    EXPECT_EQ(conversions->stops, 1);
    // With hold set the fake does not touch this value and SetUp zeroed it, so the 100 comes from
    // Abort itself.
    EXPECT_EQ(app::BurnConvertDone, 100);
    EXPECT_FALSE(window->isVisible());
    // A conversion end arriving late changes nothing.
    emit conversions->Finished();
    // Gives the event loop time to run whatever the late signal may have queued, so that a second
    // conversion would be seen.
    QTest::qWait(50);
    EXPECT_EQ(conversions->started.size(), 1);
    EXPECT_TRUE(window->AudioBurner1->Tracks().isEmpty());
}

TEST_F(BurnerTest, AnEmptyListOrACancelEndsTheJobBeforeAnythingIsConverted)
{
    // SetUp removed the saved list, so this player has no songs and Form_Load returns false after
    // one message.
    window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
    EXPECT_FALSE(window->Form_Load());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Add songs to the play list")});
    delete window.data();

    loadList({song(QStringLiteral("A"), QStringLiteral("a.wav"))});
    const QString userFile = QDir(app::TempFolder()).filePath(QStringLiteral("earlier.wav"));
    ASSERT_TRUE(fixtures::WriteFile(userFile, "x"));
    // Must be set before Form_Load, which asks the question and returns only once it is answered.
    boxes.cancelAt << QStringLiteral("Burn songs in play list to CD?");
    window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
    EXPECT_FALSE(window->Form_Load());
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Burn songs in play list to CD?"));
    EXPECT_TRUE(conversions->started.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(userFile)); // the folder is emptied only for a job that goes ahead
}

TEST_F(BurnerTest, TheWritersEventsShowOnThePlayerWindow)
{
    loadList({song(QStringLiteral("A"), QStringLiteral("a.wav"))});
    window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
    ASSERT_TRUE(window->Form_Load());
    // Started by hand so that the first progress event can be seen to stop it.
    window->tmrCD->start();
    // Percentages are padded to two digits: 10 of 200 is 5 and shows as 05%. A total of 0 gives no
    // percentage and leaves the 07% before it standing.
    const struct {
        qint64 done, total;
        QString shown;
    } progress[] = {{45, 100, QStringLiteral("45%")}, {10, 200, QStringLiteral("05%")}, {200, 200, QStringLiteral("100%")},
                    {7, 100, QStringLiteral("07%")},  {5, 0, QStringLiteral("07%")}};
    for (const auto& p : progress) {
        emit window->AudioBurner1->BurnProgress(p.done, p.total);
        EXPECT_EQ(player->lblBurningCD->text(), p.shown) << p.done << "/" << p.total;
        EXPECT_FALSE(window->tmrCD->isActive());
    }
    emit window->AudioBurner1->SessionClosing(0);
    EXPECT_EQ(player->lblBurningCD->text(), QStringLiteral("Closing"));
    EXPECT_TRUE(window->tmrCD->isActive());
    // The small picture and a WAV are put in place first, so that the error can be seen to hide
    // the one and delete the other.
    player->imgCDSmall->show();
    const QString wav = QDir(app::TempFolder()).filePath(QStringLiteral("001 a.wav"));
    ASSERT_TRUE(fixtures::WriteFile(wav, "x"));
    emit window->AudioBurner1->BurnError(QString());
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Error writing to CD. Make sure CD is blank."));
    EXPECT_TRUE(player->lblBurningCD->text().isEmpty());
    EXPECT_TRUE(player->imgCDSmall->isHidden());
    EXPECT_FALSE(window->tmrCD->isActive());
    EXPECT_FALSE(QFileInfo::exists(wav));
}

} // namespace
