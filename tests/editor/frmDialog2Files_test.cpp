// The audio editor's file commands as a user meets them: the question before an edited sound is dropped,
// the Open dialog's list of a folder, and the status texts that follow the selection and the file.
#include "OpenWait.h"
#include "app/SharedState.h"
#include "common/FilesListed.h"
#include "common/Fixtures.h"
#include "commondialog/CommonDialog.h"
#include "editor/EditorState.h"
#include "editor/frmDialog2.h"
#include "recorder/ActiveSoundRecorder.h"
#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/WaveformView.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using editor::frmDialog2;

namespace {

// An editor window whose questions and file dialogs are answered by the members below, so no modal
// box waits for a user. The hooks capture this object's address, so it must stay where it was
// built.
struct Editor {
    frmDialog2 window;
    QStringList asked;
    // Cancel is the default, so a test has to ask explicitly for a sound to be saved or dropped.
    int answer = QMessageBox::Cancel;
    // Left empty, it stands for a save dialog that was cancelled.
    QString savePath;
    QStringList openFilters;
    int openDialogs = 0;
    Editor()
    {
        editor::EditorAskFormat = 0; // Save goes straight to its file dialog
        window.Tell = [](const QString&, const QString&) {};
        window.AskYesNoCancel = [this](const QString&, const QString& text) {
            asked << text;
            return answer;
        };
        window.AskSavePath = [this](const QString&) { return savePath; };
        // Counts the dialog and notes its filters, then clears the file name. The command sees a
        // cancelled dialog and opens nothing.
        window.CommonDialog1->Answer = [this](commondialog::CommonDialog& dialog, bool) {
            ++openDialogs;
            openFilters = dialog.NameFilters();
            dialog.FileName.clear();
        };
    }
    wavplayer::NCTWavPlayer& wave() { return *window.NCTWavPlayer1; }
    // A sound edited since it was made.
    void edited()
    {
        // NewFile alone counts as unedited; the inserted silence makes the edit. 250 ms at 8000 Hz
        // are 2000 samples, the number the tests compare with.
        wave().NewFile(8000, 1);
        wave().InsertSilence(250);
    }
};

} // namespace

// Puts four commands that drop the sound through the same answers. The middle block uses one
// editor for three runs, because a run that was held back must leave everything ready for the
// next.
TEST(frmDialog2Files, AnEditedSoundIsNotDroppedWithoutTheQuestion)
{
    const struct {
        const char* action;
        // A plain function pointer is enough because the lambdas of the table capture nothing.
        void (*run)(frmDialog2&);
    } actions[] = {
        {"Close", [](frmDialog2& w) { w.CloseSound(); }},
        {"Open", [](frmDialog2& w) { w.OpenSourceFile(); }},
        {"New", [](frmDialog2& w) { w.NewFile(); }},
        {"close box", [](frmDialog2& w) { w.close(); }},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.action);
        // The close box alone hides the window; after the other three commands it has to stay
        // visible.
        const bool closes = QString::fromLatin1(a.action) == QLatin1String("close box");
        {
            // unedited: no question
            Editor e;
            e.window.show();
            e.wave().NewFile(8000, 1);
            a.run(e.window);
            EXPECT_TRUE(e.asked.isEmpty());
        }
        {
            Editor e;
            e.window.show();
            e.edited();
            // Cancel keeps the sound and the window
            e.answer = QMessageBox::Cancel;
            a.run(e.window);
            EXPECT_EQ(e.asked, QStringList{QStringLiteral("Save changes?")});
            EXPECT_EQ(e.wave().SampleCount(), 2000);
            EXPECT_TRUE(e.window.isVisible());
            // Open has to ask about the edit before it shows its own dialog, so a refused question
            // means no dialog at all.
            EXPECT_EQ(e.openDialogs, 0);
            // Yes with the save dialog cancelled: still nothing is dropped
            e.answer = QMessageBox::Yes;
            a.run(e.window);
            EXPECT_EQ(e.wave().SampleCount(), 2000);
            EXPECT_TRUE(e.window.isVisible());
            EXPECT_EQ(e.openDialogs, 0);
            // Yes saves the sound first, then the command goes on
            e.savePath = fixtures::TempPath(QStringLiteral("kept-%1.wav").arg(QString::fromLatin1(a.action)));
            // The path is set now, so the save succeeds and the command runs to its end. The file
            // holds 2000 / 8000 = 0.25 seconds, which shows that the sound was written before it
            // was dropped.
            a.run(e.window);
            EXPECT_NEAR(fixtures::ProbeDuration(e.savePath), 0.25, 0.001);
            EXPECT_EQ(e.window.isVisible(), !closes);
            // One question per run: Cancel, Yes without a path, Yes with a path.
            EXPECT_EQ(e.asked.size(), 3);
        }
        {
            // No drops the edit
            Editor e;
            e.window.show();
            e.edited();
            e.answer = QMessageBox::No;
            a.run(e.window);
            EXPECT_EQ(e.asked.size(), 1);
            EXPECT_EQ(e.window.isVisible(), !closes);
            // The Open dialog is cancelled by the hook, so no other sound arrives and the sample
            // count proves nothing. Reaching the dialog is the proof here; the other commands must
            // have changed the sound.
            if (QString::fromLatin1(a.action) == QLatin1String("Open"))
                EXPECT_EQ(e.openDialogs, 1);
            else
                EXPECT_NE(e.wave().SampleCount(), 2000);
        }
    }
}

// Modified depends on where the sound stands in its undo history relative to the last save, not on
// a flag that an edit sets for good.
TEST(frmDialog2Files, UndoingBackToTheSavedSoundAsksNothing)
{
    Editor e;
    e.edited();
    e.savePath = fixtures::TempPath(QStringLiteral("saved.wav"));
    e.window.SaveWaveAs();
    EXPECT_FALSE(e.wave().Modified());
    e.wave().InsertSilence(100);
    EXPECT_TRUE(e.wave().Modified());
    e.wave().Undo();
    EXPECT_FALSE(e.wave().Modified());
    // undone past the save, then changed anew: the saved sound is out of reach
    e.wave().Undo();
    // Builds the same 250 ms of silence that was saved. It still counts as modified, so the
    // comparison goes by the history and not by the content.
    e.wave().InsertSilence(250);
    EXPECT_TRUE(e.wave().Modified());
    // a save that cannot write says so and leaves the sound edited
    e.savePath = QStringLiteral("/nonexistent-folder/x.wav");
    e.window.SaveWaveAs();
    EXPECT_TRUE(e.wave().Modified());
}

TEST(frmDialog2Files, TheOpenDialogListsTheSongsOfAFolder)
{
    QDir().mkpath(fixtures::TempPath(QStringLiteral("songs")));
    const QString folder = fixtures::TempPath(QStringLiteral("songs"));
    // B.MP3 is in capitals to check that the filter ignores case.
    const QStringList songs = {QStringLiteral("a.mp3"),  QStringLiteral("B.MP3"),  QStringLiteral("c.wav"),
                               QStringLiteral("d.ogg"),  QStringLiteral("e.m4a"),  QStringLiteral("f.flac"),
                               QStringLiteral("g.wma"),  QStringLiteral("h.aiff")};
    for (const QString& name : songs + QStringList{QStringLiteral("notes.txt"), QStringLiteral("cover.jpg")})
        ASSERT_TRUE(fixtures::WriteFile(folder + QLatin1Char('/') + name, "x"));
    Editor e;
    e.window.OpenSourceFile();
    ASSERT_EQ(e.openDialogs, 1);
    QStringList expected = songs;
    // The sort compares character codes, so capitals come first and B.MP3 stands before a.mp3. The
    // MP3 list below expects the same order.
    expected.sort();
    EXPECT_EQ(fixtures::FilesListedBy(e.openFilters, 0, folder), expected) << e.openFilters.join(QLatin1Char('|')).toStdString();
    // Filter 0 takes in all eight song types and leaves out the text and the picture; filter 1
    // narrows the list to MP3.
    EXPECT_EQ(fixtures::FilesListedBy(e.openFilters, 1, folder),
              (QStringList{QStringLiteral("B.MP3"), QStringLiteral("a.mp3")}));
}

TEST(frmDialog2Files, StatusFollowsTheSelectionAndTheTitleTheFile)
{
    Editor e;
    e.window.resize(900, 600);
    e.window.show();
    // At 1000 Hz one sample is one millisecond, so inserted milliseconds, positions and sample
    // counts are the same numbers.
    e.wave().NewFile(1000, 1);
    e.wave().InsertSilence(10000); // ten seconds
    e.window.UpdateStatusBar();
    auto* view = e.wave().findChild<wavplayer::WaveformView*>();
    ASSERT_NE(view, nullptr);
    const int y = view->height() / 2;
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(view->width() / 2, y));
    // A move is caused by no button, but the left one is still held, and that is what makes it a
    // drag. The two button arguments must not be swapped.
    QMouseEvent drag(QEvent::MouseMove, QPointF(view->width() - 2, y), view->mapToGlobal(QPointF(view->width() - 2, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 2, y));
    ASSERT_TRUE(e.wave().SelectionActive());
    EXPECT_EQ(e.window.StatusPanels[2]->text(), QStringLiteral("StartPos: %1").arg(e.wave().SelectionStart()));
    EXPECT_EQ(e.window.StatusPanels[3]->text(), QStringLiteral("EndPos: %1").arg(e.wave().SelectionEnd()));
    // Starting the drag in the middle of the view puts the start above zero. Otherwise the texts
    // could match while showing nothing but their initial zeros.
    ASSERT_GT(e.wave().SelectionStart(), 0);
    // 1000 samples make a second. A start at sample 4990, for example, is 4.99 seconds, rounds to
    // 5 and shows as 00:05.
    const long long second = std::llround(e.wave().SelectionStart() / 1000.0);
    EXPECT_EQ(e.window.lblPosn->text(), QStringLiteral("00:%1").arg(second, 2, 10, QLatin1Char('0')));

    // after Close, and after an open that failed, the title names no file
    app::CurrentOutputFile = QStringLiteral("/music/old.mp3");
    e.window.UpdateStatusBar();
    // The sound is edited, so closing it asks; No lets the close go through without a save.
    e.answer = QMessageBox::No;
    e.window.CloseSound();
    EXPECT_EQ(e.window.windowTitle(), QStringLiteral("Audio Editor"));
    const QString bad = fixtures::TempPath(QStringLiteral("broken.mp3"));
    // 3000 equal letters hold no audio to decode, so the open fails. The wait below ends all the
    // same, since it looks for the end of the opening and not for a sound.
    ASSERT_TRUE(fixtures::WriteFile(bad, QByteArray(3000, 'x')));
    e.window.OpenPicked(bad);
    ASSERT_TRUE(editortest::WaitForOpen(e.window));
    EXPECT_EQ(e.window.windowTitle(), QStringLiteral("Audio Editor"));
}

// New replaces the sound but keeps what belongs to the opened file: the caption, the output path
// and the tags read for a later save.
TEST(frmDialog2Files, NewKeepsTheOpenedFileInTheCaptionAndItsTags)
{
    const QString tone = fixtures::TempPath(QStringLiteral("kept-source.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 0.5, 44100, 2));
    const QString song = fixtures::TempPath(QStringLiteral("kept.mp3"));
    ASSERT_TRUE(fixtures::FfmpegConvert(tone, song, {QStringLiteral("-metadata"), QStringLiteral("title=Kept Title")}));
    Editor e;
    e.window.show();
    e.window.OpenPicked(song);
    ASSERT_TRUE(editortest::WaitForOpen(e.window));
    const QString caption = QStringLiteral("Audio Edit - File: ") + song;
    // These two checks are the starting point. Without them, the equal values after New could mean
    // that the open had set nothing.
    ASSERT_EQ(e.window.windowTitle(), caption);
    ASSERT_EQ(app::EditTagTitle, QStringLiteral("Kept Title"));

    e.window.NewFile();
    // Opening a file does not count as an edit, so New goes ahead without a question.
    EXPECT_TRUE(e.asked.isEmpty());
    EXPECT_EQ(e.wave().SampleCount(), 0);
    EXPECT_TRUE(e.window.mnuPasteFromFile->isEnabled());
    EXPECT_EQ(e.window.windowTitle(), caption);
    EXPECT_EQ(app::CurrentOutputFile, song);
    EXPECT_EQ(app::EditTagTitle, QStringLiteral("Kept Title"));
}

// New, Close and Open while an open still converts its file or reads the working file: the late open
// never replaces what came after it, and a sound edited meanwhile is still asked about.
TEST(frmDialog2Files, NewCloseOrOpenDuringAnOpenReplaceIt)
{
    // Three seconds would land as 132300 frames, a count that none of the expected results shares,
    // so a late end of this open is recognised.
    const QString first = fixtures::TempPath(QStringLiteral("during-first.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(first, 300, 3.0, 44100, 2));
    const QString second = fixtures::TempPath(QStringLiteral("during-second.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(second, 500, 0.5, 44100, 2));
    const struct {
        const char* action;
        void (*run)(frmDialog2&);
        int frames; // of the sound afterwards
    } actions[] = {
        {"New and an edit",
         [](frmDialog2& w) {
             w.NewFile();
             // 100 ms at the 44100 Hz of a new file are the 4410 frames expected afterwards, and
             // they leave the sound edited.
             w.NCTWavPlayer1->InsertSilence(100);
         },
         4410},
        {"Close", [](frmDialog2& w) { w.CloseSound(); }, 0},
        {"Open", [](frmDialog2& w) { w.OpenSourceFile(); }, 22050},
    };
    // Each command is tried at two moments: directly after the open was started and at the first
    // progress of its conversion.
    for (const bool midway : {false, true}) {
        for (const auto& a : actions) {
            SCOPED_TRACE(std::string(a.action) + (midway ? " midway through the conversion" : " as it starts"));
            Editor e;
            e.answer = QMessageBox::No;
            // Replaces the hook of the struct, which would cancel. The Open command now picks the
            // second, half-second file: 0.5 * 44100 = 22050 frames.
            e.window.CommonDialog1->Answer = [&](commondialog::CommonDialog& dialog, bool) { dialog.FileName = second; };
            bool acted = false;
            bool inStage = false;
            const auto act = [&] {
                // Set before the command runs, because progress is reported repeatedly and a
                // second open can report it too. The command must run once.
                acted = true;
                // Read before the command, which ends the first open itself. It records that the
                // command really met an open in progress.
                inStage = e.window.isOpening() && e.window.tmrImgLoad->isActive();
                a.run(e.window);
            };
            e.window.OpenPicked(first);
            // the conversion's first progress comes before its end, whatever the worker's pace
            QMetaObject::Connection hook;
            if (midway)
                hook =
                    QObject::connect(e.window.ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::LoadProgress, [&] {
                        if (!acted)
                            act();
                    });
            else
                act();
            ASSERT_TRUE(editortest::WaitForOpen(e.window));
            QTest::qWait(100); // a late end of the first open would land here
            // The hook refers to local variables that are destroyed before the editor, so it has
            // to go while they still exist.
            QObject::disconnect(hook);
            // In the midway pass the command depends on a signal. Had none come, the later checks
            // would say nothing about an interrupted open.
            EXPECT_TRUE(acted);
            EXPECT_TRUE(inStage);
            EXPECT_EQ(e.wave().SampleCount(), a.frames);
            EXPECT_EQ(e.window.lblProgress->text(), QStringLiteral("Progress"));
            // Questions asked up to here belong to the command itself; the count below is for the
            // final Close alone.
            e.asked.clear();
            e.window.CloseSound();
            // Just the first command leaves an edit behind, so its sound is asked about once. The
            // empty sound and the freshly opened one close without a question.
            EXPECT_EQ(e.asked.size(), a.frames == 4410 ? 1 : 0);
        }
    }
}
