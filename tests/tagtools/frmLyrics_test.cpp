// The lyrics editor window: how a file comes in (passed or chosen), when Done asks "Update file?", the
// flags across files, what the window leaves behind, the favourites file and the text size.
#include "../player/ModalDriver.h"
#include "LyricsFiles.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "commondialog/CommonDialog.h"
#include "player/state/PlayerState.h"
#include "tagtools/ScreenCapture.h"
#include "tagtools/frmID3.h"
#include "tagtools/frmLyrics.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using tagtools::frmLyrics;

namespace {

constexpr int kWait = 30000; // a bound for waits on a loaded machine, never a speed check

// ASSERT_TRUE returns from this helper alone, so a window that does not become active in time
// marks the test as failed while the calling test runs on.
class LyricsEditor : public lyricsfiles::LyricsTest {
protected:
    // Shows the window and waits until it is the active window, as a user sees it.
    static void ShowActive(frmLyrics& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWait));
    }
};

// Lets the Open dialog choose path.
void ChooseIn(frmLyrics& window, const QString& path)
{
    // The lambda keeps its own copy of path, because it runs later, when the window opens the
    // dialog. A second call replaces the answer, which lets one window open two files in turn, and
    // an empty path plays the part of Cancel.
    window.ComD->Answer = [path](commondialog::CommonDialog& dialog, bool) { dialog.FileName = path; };
}

} // namespace

// Each row runs a full session in a new window, so flags set by one row cannot reach the next. The
// rows pin down an order rule: after Update, typing no longer brings the question, but Clear does,
// and a passed song is closed without it.
TEST_F(LyricsEditor, DoneAsksOnlyForAChosenFileEditedAndNotUpdated)
{
    const QString song = Path(QStringLiteral("song.mp3"));
    ASSERT_TRUE(lyricsfiles::MakeSong(song));
    enum Step { Type, UpdateIt, ClearIt };
    const struct {
        const char* name;
        bool chosen;
        QList<Step> steps;
        bool asks;
    } cases[] = {
        {"passed, typed", false, {Type}, false},
        {"passed, updated then cleared", false, {UpdateIt, ClearIt}, false},
        {"chosen, untouched", true, {}, false},
        {"chosen, typed", true, {Type}, true},
        {"chosen, typed and updated", true, {Type, UpdateIt}, false},
        {"chosen, updated then typed", true, {UpdateIt, Type}, false},
        {"chosen, updated then cleared", true, {UpdateIt, ClearIt}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This is set before the window is built because a passed song reaches it through this
        // shared variable. An empty value leaves the choice to the Open dialog.
        player::LyricsSongFile = c.chosen ? QString() : song;
        frmLyrics window;
        if (c.chosen)
            ChooseIn(window, song);
        ShowActive(window);
        if (c.chosen)
            QTest::mouseClick(window.cmdOpen, Qt::LeftButton);
        // The wait covers both routes, since a passed song may be loaded only after the window is
        // shown. The steps below must not start before the file is in.
        QTRY_COMPARE_WITH_TIMEOUT(window.OpenedFile, song, kWait);
        // The label differs by route: a passed song shows its full path, a chosen song.mp3 shows
        // just "song".
        EXPECT_EQ(window.lblFileName->text(), c.chosen ? QStringLiteral("song") : song);
        for (Step step : c.steps) {
            if (step == Type)
                QTest::keyClicks(window.txtLyrics, QStringLiteral("la la"));
            else
                QTest::mouseClick(step == UpdateIt ? window.cmdUpdate : window.cmdClear, Qt::LeftButton);
        }
        QStringList seen;
        {
            // The driver has to exist before the click, because a modal box holds up mouseClick
            // until something answers it. If no box appears, seen stays empty, which is what the
            // rows with asks false expect.
            ModalDriver driver({[&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                seen << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->button(QMessageBox::Cancel)->click();
            }});
            QTest::mouseClick(window.cmdDone, Qt::LeftButton);
        }
        EXPECT_EQ(seen, c.asks ? QStringList{QStringLiteral("Update Lyrics: Update file?")} : QStringList{});
        // This holds for rows that asked as well: Cancel declines the update but does not keep the
        // window open.
        EXPECT_FALSE(window.isVisible());
        // A later caller that passes nothing gets the Open dialog, not this song.
        EXPECT_TRUE(player::LyricsSongFile.isEmpty());
        // A song picked in the dialog is left here for others to read, while a passed one leaves
        // it empty.
        EXPECT_EQ(app::LyricsDialogFile, c.chosen ? song : QString());
    }
}

TEST_F(LyricsEditor, OkToTheQuestionWritesAndAnMp3AfterAWmaWithLyricsIsWritten)
{
    const QString wma = Path(QStringLiteral("has.wma"));
    const QString mp3 = Path(QStringLiteral("then.mp3"));
    ASSERT_TRUE(lyricsfiles::MakeSong(wma));
    // The first file needs lyrics so that FileHasLyrics goes to -1. Opening the MP3 must then
    // bring it back to 0, or the state of the WMA would carry over into the later write.
    ASSERT_TRUE(lyricsfiles::TagWma(wma, {QStringLiteral("WM/Lyrics=Already here")}));
    ASSERT_TRUE(lyricsfiles::MakeSong(mp3));

    frmLyrics window;
    ShowActive(window);
    ChooseIn(window, wma);
    window.Open();
    EXPECT_EQ(window.FileHasLyrics, -1);
    ChooseIn(window, mp3);
    window.Open();
    EXPECT_EQ(window.FileHasLyrics, 0);
    EXPECT_TRUE(window.txtLyrics->toPlainText().isEmpty());
    QTest::keyClicks(window.txtLyrics, QStringLiteral("Fresh words"));
    QStringList seen;
    {
        // Done does not return while its question is open, so OK is clicked from inside the
        // driver.
        ModalDriver driver({[&](QWidget* w) {
            seen << w->windowTitle();
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        }});
        window.Done();
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("Update Lyrics")});
    EXPECT_TRUE(lyricsfiles::Mp3Frames(mp3).contains(QStringLiteral("USLT=Fresh words")));
}

TEST_F(LyricsEditor, NoFileCancelAndOtherTypes)
{
    const QString other = Path(QStringLiteral("notes.txt"));
    fixtures::WriteFile(other, "plain");
    frmLyrics window;
    ShowActive(window);
    QStringList seen;
    {
        ModalDriver driver({[&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            seen << box->windowTitle() + QStringLiteral(": ") + box->text();
            box->button(QMessageBox::Ok)->click();
        }});
        QTest::mouseClick(window.cmdUpdate, Qt::LeftButton);
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("Update: No file selected")});

    // Cancel changes nothing; a file of another type becomes the target but is neither read nor written.
    window.txtLyrics->setPlainText(QStringLiteral("typed"));
    // The empty name acts as Cancel, and the typed text must survive both this and the opening of
    // notes.txt after it.
    ChooseIn(window, QString());
    window.Open();
    EXPECT_TRUE(window.OpenedFile.isEmpty());
    EXPECT_TRUE(window.lblFileName->text().isEmpty());
    ChooseIn(window, other);
    window.Open();
    EXPECT_EQ(window.OpenedFile, other);
    EXPECT_EQ(window.lblFileName->text(), QStringLiteral("notes"));
    EXPECT_EQ(window.txtLyrics->toPlainText(), QStringLiteral("typed"));
    window.UpdateClick();
    EXPECT_EQ(fixtures::ReadFile(other), QByteArray("plain"));
    // The flag records that Update was clicked, not that anything was written: it is -1 although
    // the file still holds "plain".
    EXPECT_EQ(window.FileUpdated, -1);
}

TEST_F(LyricsEditor, FavouritesKeepEveryLineThroughAClose)
{
    const QString file = app::ProgramFile(QStringLiteral("Favs.aws"));
    // The sample covers what a careless reader would lose or split: a comma inside an address, a
    // blank line and a repeated address.
    const QByteArray lines = "http://a.example/x?q=1,2\r\nhttp://dup.example/\r\n\r\nhttp://dup.example/\r\n";
    fixtures::WriteFile(file, lines);
    {
        frmLyrics window;
        const QStringList expected{QStringLiteral("http://a.example/x?q=1,2"), QStringLiteral("http://dup.example/"),
                                   QString(), QStringLiteral("http://dup.example/")};
        QStringList shown;
        // The list is read without showing the window, so construction alone must have loaded it.
        for (int i = 0; i < window.Combo1->count(); ++i)
            shown << window.Combo1->itemText(i);
        EXPECT_EQ(shown, expected);
        // An empty address box adds nothing; the same address twice is listed twice.
        window.txtURL->clear();
        window.AddToFavourites();
        window.txtURL->setText(QStringLiteral("http://dup.example/"));
        window.AddToFavourites();
        window.reject();
    }
    // The four original lines come back byte for byte, blank line and CRLF ends included, followed
    // by the single address added. The empty add leaves no line.
    EXPECT_EQ(fixtures::ReadFile(file), lines + "http://dup.example/\r\n");
}

TEST_F(LyricsEditor, TextSizeStepsStopAtTheirBounds)
{
    frmLyrics window;
    EXPECT_DOUBLE_EQ(window.TextSize(), 9.75);
    const struct {
        QToolButton* button;
        double sizes[3];
    } cases[] = {{window.cmdZoomDown, {8.75, 8, 8}}, {window.cmdZoomUp, {10, 12, 12}}};
    for (const auto& c : cases) {
        for (double size : c.sizes) {
            c.button->click();
            EXPECT_DOUBLE_EQ(window.TextSize(), size);
        }
    }
}

TEST_F(LyricsEditor, TheBatchTagEditorHandsOverItsSelectedSong)
{
    const QString song = Path(QStringLiteral("tagged.mp3"));
    ASSERT_TRUE(lyricsfiles::MakeSong(song));
    ASSERT_TRUE(lyricsfiles::TagMp3(song, QStringLiteral("Words")));
    tagtools::frmID3 editor;
    // The two lists are matched by row: List1 has the short name and List2 the full path that the
    // lyrics window must receive.
    editor.List1->addItem(QStringLiteral("tagged.mp3"));
    editor.List2->addItem(song);
    editor.List1->setCurrentRow(0);
    editor.QueueClick();
    QString shown;
    QStringList seen;
    {
        // The lyrics window is modal here, so its checks and the click on Done run inside the
        // driver while cmdLyrics is still waiting. The name is noted before the type check, so a
        // wrong window also shows up in seen.
        ModalDriver driver({[&](QWidget* w) {
            seen << w->objectName();
            auto* lyrics = qobject_cast<frmLyrics*>(w);
            ASSERT_NE(lyrics, nullptr);
            QTRY_COMPARE_WITH_TIMEOUT(lyrics->OpenedFile, song, kWait);
            shown = lyrics->txtLyrics->toPlainText();
            lyrics->cmdDone->click();
        }});
        editor.cmdLyrics->click();
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("frmLyrics")});
    EXPECT_EQ(shown, QStringLiteral("Words"));
    EXPECT_TRUE(player::LyricsSongFile.isEmpty());
}

TEST_F(LyricsEditor, ScreenCaptureOpensTheImageEditorToPasteOnce)
{
    frmLyrics window;
    QList<int> pasteFlags;
    // This replaces the real editor and samples the flag during the call, since it is back to 0
    // afterwards.
    window.Capture->ShowEditor = [&](QWidget* owner) {
        EXPECT_EQ(owner, &window);
        pasteFlags << app::EditorPasteImage;
    };
    QTest::mouseClick(window.cmdScreenCapture, Qt::LeftButton);
    // The capture must come after the click has returned, not within it, hence the wait that
    // follows.
    EXPECT_TRUE(pasteFlags.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(pasteFlags, QList<int>{-1}, kWait);
    EXPECT_EQ(app::EditorPasteImage, 0);
    // A timer left running could open the editor a second time.
    EXPECT_FALSE(window.tmrImage->isActive());
}
