// The web window's favourites and their file Favs.txt (address line, title line), and the about box.
#include "tagtools/WebState.h"
#include "tagtools/frmAbout.h"
#include "tagtools/frmFavourites.h"

#include "common/Fixtures.h"
#include "player/web/UpdateCheck.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using tagtools::frmFavourites;

namespace {

// Answers standard message boxes as they open, in order (OK when no answer is left); records their texts.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers = {}) : m_answers(std::move(answers))
    {
        // A modal box runs its own event loop inside the click that opened it, so the test body is
        // held up there. The timer still fires in that loop and closes the box, after which the
        // click returns.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Recorded before the click, in the form "Title: Enter a title for this page", so the
            // texts are complete once the opening call returns.
            texts << box->windowTitle() + QStringLiteral(": ") + box->text();
            // The box must offer the button that is asked for, since a missing one gives a null
            // pointer. With {Cancel, Ok} the first box gets Cancel, the second OK and later ones
            // OK by default.
            box->button(m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst())->click();
        });
        m_poll.start(5);
    }
    QStringList texts;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_poll;
};

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The row must exist, because item() returns null past the end.
void Select(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

// The tests share one file at the program's own path, so it is removed before and after each of
// them; a test that needs contents calls WriteFavs before it opens a window.
class WebFavourites : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(file); }
    void TearDown() override { QFile::remove(file); }
    void WriteFavs(const QByteArray& bytes) { ASSERT_TRUE(fixtures::WriteFile(file, bytes)); }

    const QString file = frmFavourites::FavouritesFile();
};

} // namespace

TEST_F(WebFavourites, AddOpenAndTheFileOfPairs)
{
    tagtools::CurrentPageURL = QStringLiteral("http://a.test/x?y=1&z");
    // A choice left from an earlier window must be gone as soon as a new one opens, or closing
    // without a choice would look like a choice.
    tagtools::FavouriteURL = QStringLiteral("left over");
    BoxAnswerer boxes;
    {
        frmFavourites window(nullptr, QString());
        EXPECT_TRUE(tagtools::FavouriteURL.isEmpty());
        EXPECT_EQ(window.txtFav->text(), tagtools::CurrentPageURL);
        EXPECT_TRUE(window.txtTitle->text().isEmpty());
        window.show();
        window.cmdAdd->click();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Title: Enter a title for this page")});
        EXPECT_EQ(window.lstTitle->count(), 0);
        window.txtTitle->setText(QStringLiteral("Page A, first"));
        window.cmdAdd->click();
        window.txtFav->clear(); // an empty address is a favourite too
        window.txtTitle->setText(QStringLiteral("Caf\u00e9"));
        window.cmdAdd->click();
        window.Image3->click();
        EXPECT_EQ(boxes.texts.last(), QStringLiteral("Load: Select a title"));
        EXPECT_TRUE(window.isVisible()) << "no choice keeps it open";
        Select(window.lstTitle, 0);
        window.Image3->click();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(tagtools::FavouriteURL, QStringLiteral("http://a.test/x?y=1&z"));
    // A favourite is two CRLF lines, address then title. The second has an empty address and so
    // starts with a blank line; a reader that skipped blank lines would shift the pairs. The title
    // is stored as UTF-8.
    EXPECT_EQ(fixtures::ReadFile(file),
              QByteArray("http://a.test/x?y=1&z\r\nPage A, first\r\n\r\nCaf\xc3\xa9\r\n"));

    // Opened for an artist search, the artist is the proposed title; Close leaves no choice.
    frmFavourites again(nullptr, QStringLiteral("The Artist"));
    EXPECT_EQ(again.txtTitle->text(), QStringLiteral("The Artist"));
    EXPECT_EQ(Items(again.lstTitle), (QStringList{QStringLiteral("Page A, first"), QStringLiteral("Caf\u00e9")}));
    EXPECT_EQ(Items(again.lstFavs), (QStringList{QStringLiteral("http://a.test/x?y=1&z"), QString()}));
    again.bntQuit->click();
    EXPECT_TRUE(tagtools::FavouriteURL.isEmpty());
    // Still the two boxes from the first window: opening again and closing ask nothing.
    EXPECT_EQ(boxes.texts.size(), 2);
}

TEST_F(WebFavourites, AnOddLineCountLeavesTheLastAddressWithoutATitle)
{
    // Three lines make one full pair and a lone address, so the lists hold one and two entries.
    // The input has bare line feeds and no final one; closing rewrites it with CRLF although
    // nothing was edited.
    WriteFavs("http://one.test/\nOne\nhttp://orphan.test/");
    frmFavourites window(nullptr, QString());
    EXPECT_EQ(Items(window.lstTitle), QStringList{QStringLiteral("One")});
    EXPECT_EQ(Items(window.lstFavs), (QStringList{QStringLiteral("http://one.test/"), QStringLiteral("http://orphan.test/")}));
    window.bntQuit->click();
    EXPECT_EQ(fixtures::ReadFile(file), QByteArray("http://one.test/\r\nOne\r\nhttp://orphan.test/\r\n"));
}

TEST_F(WebFavourites, RemovingTheLastEntryDeletesTheFileAndClosingLeavesItDeleted)
{
    BoxAnswerer boxes;
    {
        frmFavourites window(nullptr, QString());
        // Nothing is selected, so the click brings a message and changes nothing.
        window.cmdRemove->click();
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].endsWith(QLatin1String("Select an item from the list")));
        EXPECT_FALSE(QFile::exists(file)) << "nothing on disk when there never was a file";
    }
    WriteFavs("http://one.test/\r\nOne\r\nhttp://two.test/\r\nTwo\r\n");
    {
        frmFavourites window(nullptr, QString());
        Select(window.lstTitle, 0);
        window.cmdRemove->click();
        EXPECT_EQ(Items(window.lstFavs), QStringList{QStringLiteral("http://two.test/")});
        EXPECT_TRUE(QFile::exists(file)) << "written only when the window closes";
        // The second entry has moved up to row 0 after the first removal.
        Select(window.lstTitle, 0);
        window.cmdRemove->click();
        // An emptied list deletes the file at once, while the earlier removal left the file in
        // place until closing. The close that follows must not write an empty file in its stead.
        EXPECT_FALSE(QFile::exists(file));
        window.bntQuit->click();
        EXPECT_FALSE(QFile::exists(file));
    }
    frmFavourites next(nullptr, QString());
    EXPECT_EQ(next.lstTitle->count(), 0);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(WebFavourites, ClearAsksAndCancelKeepsEverything)
{
    const QByteArray favs = "http://one.test/\r\nOne\r\nhttp://two.test/\r\nTwo\r\n";
    WriteFavs(favs);
    // Answers for the two clicks on Clear in their order: Cancel must leave lists and file alone,
    // OK must empty both lists and delete the file.
    BoxAnswerer boxes({QMessageBox::Cancel, QMessageBox::Ok});
    frmFavourites window(nullptr, QString());
    window.cmdClear->click();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].endsWith(QLatin1String("Clear Favourites?")));
    EXPECT_EQ(window.lstTitle->count(), 2);
    EXPECT_EQ(window.lstFavs->count(), 2);
    EXPECT_EQ(fixtures::ReadFile(file), favs);
    window.cmdClear->click();
    EXPECT_EQ(window.lstTitle->count(), 0);
    EXPECT_EQ(window.lstFavs->count(), 0);
    EXPECT_FALSE(QFile::exists(file));
    window.bntQuit->click();
    EXPECT_FALSE(QFile::exists(file));
}

// Runs the dialog twice, with a new object each round, and checks its version label against the
// caption constant of the update check.
TEST(AboutBox, ShowsTheVersionTheUpdateCheckReadsAndClosesOnlyByItsPicture)
{
    for (int round = 0; round < 2; ++round) {
        tagtools::frmAbout about;
        EXPECT_EQ(about.lblVer->text(), QLatin1String(player::OwnVersionCaption));
        // exec() blocks until the dialog closes, so the input is queued beforehand and runs inside
        // its event loop.
        QTimer::singleShot(0, &about, [&] {
            QTest::keyClick(&about, Qt::Key_Escape);
            // An ordinary QDialog is rejected by Escape; this one has to stay open until the
            // picture is clicked, which ends exec() with Accepted.
            EXPECT_TRUE(about.isVisible());
            QTest::mouseClick(about.Image1, Qt::LeftButton);
        });
        EXPECT_EQ(about.exec(), QDialog::Accepted);
    }
}
