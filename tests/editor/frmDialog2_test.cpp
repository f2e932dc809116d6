// The audio editor window on the offscreen platform: status texts, progress and timers, transport and
// punch, the commands' busy frame, and opening real files through the window's own recorder.
#include "app/RunFolder.h"
#include "app/SharedState.h"
#include "common/Fixtures.h"
#include "OpenWait.h"
#include "editor/EditorState.h"
#include "editor/frmDialog2.h"
#include "slider/Slider.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using editor::frmDialog2;

namespace {

// the load's wait for the recorder's formats, cut short for every window of these tests
[[maybe_unused]] const bool ShortFormatsWait = (frmDialog2::FormatsDelayMs = 0, true);

struct Editor {
    frmDialog2 window;
    QStringList told;
    QString answer;
    bool answerGiven = true;
    Editor()
    {
        window.Tell = [this](const QString& title, const QString& text) { told << title + QLatin1Char('|') + text; };
        window.AskText = [this](const QString&, const QString&, const QString&, QString& out) {
            out = answer;
            return answerGiven;
        };
    }
    wavplayer::NCTWavPlayer& wave() { return *window.NCTWavPlayer1; }
    QString panel(int i) const { return window.StatusPanels[i - 1]->text(); }
    // Opens through the recorder and waits for the end of the conversion.
    bool open(const QString& path)
    {
        const int before = told.size();
        window.OpenPicked(path);
        return editortest::WaitForOpen(window) && told.size() == before &&
               wave().SampleCount() > 0;
    }
};

} // namespace

TEST(frmDialog2, StatusBarShowsTheSoundAndItsLengthRoundedHalfToEven)
{
    Editor e;
    EXPECT_EQ(e.window.windowTitle(), QStringLiteral("Audio Editor"));
    e.window.UpdateStatusBar();
    EXPECT_EQ(e.panel(2), QStringLiteral("nSamples: 0"));
    EXPECT_EQ(e.panel(3), QStringLiteral("StartPos: 0"));
    EXPECT_EQ(e.panel(4), QStringLiteral("EndPos: 0"));
    EXPECT_EQ(e.panel(5), QStringLiteral("Time:00:00"));
    const struct {
        int milliseconds[2];
        const char* shown;
    } cases[] = {{{59500, 0}, "Time:01:00"},
                 {{60500, 0}, "Time:01:00"},
                 {{61500, 0}, "Time:01:02"},
                 {{3000000, 3000000}, "Time:100:00"}};
    for (const auto& c : cases) {
        e.wave().NewFile(100, 1); // a low rate keeps long sounds small
        for (int ms : c.milliseconds)
            e.wave().InsertSilence(ms);
        e.window.UpdateStatusBar();
        EXPECT_EQ(e.panel(5), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(e.panel(1), QStringLiteral("100 Hz, Mono, 16 bits"));
    app::CurrentOutputFile = QStringLiteral("/music/a.mp3");
    e.window.UpdateStatusBar();
    EXPECT_EQ(e.window.windowTitle(), QStringLiteral("Audio Edit - File: /music/a.mp3"));
}

TEST(frmDialog2, ProgressLoadClockAndGainDisplays)
{
    Editor e;
    const struct {
        int percent;
        int bar;
    } progress[] = {{50, 50}, {0, 0}, {100, 100}, {101, 100}, {-3, 100}};
    for (const auto& p : progress) {
        e.window.OnProgress(p.percent);
        EXPECT_EQ(e.window.ProgressBar1->value(), p.bar) << p.percent;
    }
    const int startFrame = e.window.Run.LoadFrame;
    e.window.Run.LoadSeconds = 0;
    for (int i = 0; i < 60; ++i)
        e.window.OnLoadTick();
    EXPECT_EQ(e.window.lblTime->text(), QStringLiteral("00:07"));
    for (int i = 60; i < 480; ++i)
        e.window.OnLoadTick();
    EXPECT_EQ(e.window.lblTime->text(), QStringLiteral("01:00"));
    EXPECT_EQ(e.window.Run.LoadFrame, startFrame);
    e.wave().setRecordGain(32768);
    EXPECT_EQ(e.window.VUGain->value(), 49);
}

TEST(frmDialog2, ToolbarFitsTheWindowAndTheLevelsFollowTheControl)
{
    Editor e;
    e.window.show();
    QCoreApplication::processEvents();
    int buttons = 0;
    for (QAction* action : e.window.Toolbar1->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        const QWidget* button = e.window.Toolbar1->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->data().toString().toStdString();
        EXPECT_TRUE(button->isVisible()) << action->data().toString().toStdString();
        EXPECT_LE(button->geometry().right(), e.window.Toolbar1->width()) << action->data().toString().toStdString();
    }
    EXPECT_EQ(buttons, 24);

    // the AGC box mirrors the control both ways
    e.wave().AutoGainControl = false;
    e.window.ResetEditorStatus();
    EXPECT_FALSE(e.window.Check6->isChecked());
    e.window.Check6->setChecked(true);
    EXPECT_TRUE(e.wave().AutoGainControl);

    // the volume bar follows the slider, then the output's level while playing, and drops at the stop
    e.window.Volume->setValue(70);
    EXPECT_EQ(e.window.VUVolume->value(), 70);
    const QString tone = fixtures::TempPath(QStringLiteral("level.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 3.0));
    ASSERT_TRUE(e.wave().OpenFile(tone));
    e.wave().setPlaybackVolume(65535);
    e.window.PlayClicked();
    EXPECT_TRUE(QTest::qWaitFor([&] { return e.window.VUVolume->value() != 70 && e.window.VUVolume->value() > 0; }, 10000));
    e.window.StopClicked();
    EXPECT_EQ(e.window.VUVolume->value(), 0);
}

TEST(frmDialog2, TransportPunchAndReplayOfTheSelection)
{
    Editor e;
    e.wave().NewFile(44100, 2);
    // Play and Pause do nothing without a sound
    e.window.PlayClicked();
    EXPECT_FALSE(e.wave().isPlaying());
    e.wave().InsertSilence(200);

    e.window.PlayClicked();
    EXPECT_TRUE(e.wave().isPlaying());
    e.window.PauseClicked();
    EXPECT_TRUE(e.window.Run.Paused);
    EXPECT_TRUE(e.wave().isPaused());
    e.window.PlayClicked(); // resumes
    EXPECT_TRUE(e.wave().isPlaying());
    e.window.StopClicked();

    e.wave().setCursorPosition(1000);
    e.window.PunchClicked();
    e.wave().setCursorPosition(5000);
    e.window.PunchClicked();
    EXPECT_EQ(e.window.lblStart->text(), QStringLiteral("1000"));
    EXPECT_EQ(e.window.lblEnd->text(), QStringLiteral("5000"));
    e.window.StopClicked();
    ASSERT_TRUE(e.window.cmdSelect->isEnabled());
    e.window.SelectClicked();
    EXPECT_EQ(e.wave().SelectionStart(), 1000);
    EXPECT_EQ(e.wave().SelectionEnd(), 5000);
    EXPECT_TRUE(e.wave().SelectionActive());

    // the selection (4000 frames) plays to its end and starts again
    int ends = 0;
    QObject::connect(&e.wave(), &wavplayer::NCTWavPlayer::PlayDone, [&] { ++ends; });
    e.window.PlayClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends >= 2; }, 10000));
    EXPECT_TRUE(e.wave().isPlaying());
    // a stop is not an end: it stays stopped
    e.window.StopClicked();
    const int endsAtStop = ends;
    QTest::qWait(400);
    EXPECT_FALSE(e.wave().isPlaying());
    EXPECT_EQ(ends, endsAtStop);

    // a second punch-in clears the punch-out and disables Select
    e.window.PunchClicked();
    EXPECT_TRUE(e.window.lblEnd->text().isEmpty());
    EXPECT_FALSE(e.window.cmdSelect->isEnabled());
}

TEST(frmDialog2, CommandsTakeTheirSlidersAndAnswers)
{
    Editor e;
    e.wave().NewFile(44100, 2);
    e.answer = QStringLiteral("abc");
    e.window.ApplyInsertSilence();
    EXPECT_EQ(e.wave().SampleCount(), 0);
    e.answer = QStringLiteral("500");
    e.window.ApplyInsertSilence();
    EXPECT_EQ(e.wave().SampleCount(), 22050);
    e.answer = QStringLiteral("2000000000");
    e.window.ApplyInsertSilence();
    EXPECT_EQ(e.wave().SampleCount(), 22050);
    ASSERT_EQ(e.told.size(), 1);
    EXPECT_TRUE(e.told.first().startsWith(QStringLiteral("Insert Silence|")));

    // Echo from sample 0 with a delay of 0 works from the margin and puts the start back
    e.answer = QStringLiteral("1000");
    e.window.ApplyInsertSilence(); // 44100 more frames of silence, then a click to echo
    e.wave().setCursorPosition(20000);
    e.wave().InsertSilence(0);
    e.window.SlEchoDelay->setValueText(QStringLiteral("0"));
    e.wave().setSelectionStart(0);
    e.wave().setSelectionEnd(e.wave().SampleCount());
    e.wave().setSelectionActive(true);
    e.window.ApplyEcho();
    EXPECT_EQ(e.wave().SelectionStart(), 0);
    EXPECT_EQ(e.window.lblProgress->text(), QStringLiteral("Progress"));

    // Undo with nothing to undo refreshes and leaves the sound
    e.wave().NewFile(44100, 2);
    e.window.EditUndo();
    EXPECT_EQ(e.window.lblProgress->text(), QStringLiteral("Progress"));
}

TEST(frmDialog2, SelectAllTakesTheWholeSoundAfterADragOrAClick)
{
    Editor e;
    e.wave().NewFile(44100, 2);
    e.wave().InsertSilence(1000);
    ASSERT_EQ(e.wave().SampleCount(), 44100);
    QAction* selectAll = e.window.findChild<QAction*>(QStringLiteral("mnuSelectAll"));
    ASSERT_NE(selectAll, nullptr);
    wavplayer::WaveformView& view = *e.wave().view();

    // what the view reports for a drag, then for a plain click
    const std::function<void()> gestures[] = {
        [&] { emit view.selectionDragged(10000, 20000); },
        [&] {
            emit view.selectionDragged(10000, 20000);
            emit view.cursorPlaced(30000);
        },
    };
    for (const auto& gesture : gestures) {
        gesture();
        selectAll->trigger();
        EXPECT_EQ(e.wave().SelectionStart(), 0);
        EXPECT_EQ(e.wave().SelectionEnd(), 44100);
        EXPECT_TRUE(e.wave().SelectionActive());
    }

    // a click leaves no selection behind: start and end are the clicked frame
    emit view.selectionDragged(10000, 20000);
    emit view.cursorPlaced(30000);
    EXPECT_EQ(e.wave().SelectionStart(), 30000);
    EXPECT_EQ(e.wave().SelectionEnd(), 30000);
    EXPECT_FALSE(e.wave().SelectionActive());

    // the next save of the selection takes the whole sound
    selectAll->trigger();
    const QString saved = fixtures::TempPath(QStringLiteral("selected-all.wav"));
    ASSERT_TRUE(e.wave().SaveSelection(saved));
    int rate = 0, channels = 0;
    wavplayer::Samples data;
    ASSERT_TRUE(wavplayer::ReadSoundFile(saved, rate, channels, data));
    EXPECT_EQ(static_cast<long long>(data.size()) / channels, 44100);
}

TEST(frmDialog2, AClickThroughTheProgressYieldIsIgnored)
{
    Editor e;
    const QString path = fixtures::TempPath(QStringLiteral("tone3.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(path, 440, 3.0, 44100, 2, 0.3));
    ASSERT_TRUE(e.wave().OpenFile(path));
    int clicks = 0;
    QObject::connect(&e.wave(), &wavplayer::NCTWavPlayer::Progress, [&](int percent) {
        if (percent > 0 && percent < 100) {
            ++clicks;
            e.window.EditUndo(); // would undo into the middle of the running normalize
            e.window.ApplyReverse();
        }
    });
    e.window.ApplyNormalize();
    EXPECT_GT(clicks, 0);
    ASSERT_TRUE(e.wave().CanUndo());
    e.wave().Undo();
    EXPECT_FALSE(e.wave().CanUndo()); // only the normalize was done
}

TEST(frmDialog2, OpensAnySoundAt44100StereoThroughTheRecorder)
{
    Editor e;
    const QString tone = fixtures::TempPath(QStringLiteral("source.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 1000, 1.3, 22050, 1));
    const struct {
        const char* name;
        QStringList args;
    } formats[] = {
        {"mono22k.mp3", {QStringLiteral("-ar"), QStringLiteral("22050"), QStringLiteral("-ac"), QStringLiteral("1")}},
        {"eight.wav",
         {QStringLiteral("-c:a"), QStringLiteral("pcm_u8"), QStringLiteral("-ar"), QStringLiteral("11025")}},
        {"tone.flac", {}},
        {"tone.ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const QString path = fixtures::TempPath(QString::fromLatin1(f.name));
        ASSERT_TRUE(fixtures::FfmpegConvert(tone, path, f.args));
        ASSERT_TRUE(e.open(path));
        EXPECT_EQ(e.wave().SampleRate(), 44100);
        EXPECT_EQ(e.wave().Channels(), 2);
        // ffprobe's MP3 length counts the encoder's padding, which the decoder drops: the source's length
        // is the one to meet, within one MPEG frame
        EXPECT_NEAR(e.wave().SampleCount(), 1.3 * 44100, 1152);
        EXPECT_GT(fixtures::ProbeDuration(path), 1.29);
        EXPECT_EQ(e.window.Run.SourceFile, path);
        EXPECT_TRUE(e.window.mnuPasteFromFile->isEnabled());
        EXPECT_TRUE(e.window.Run.WorkingFile.startsWith(app::RunFolder() + QStringLiteral("/editor-")));
    }

    // a damaged file after a good one: the message, and no sound
    const QString bad = fixtures::TempPath(QStringLiteral("bad.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(bad, QByteArray(5000, 'x')));
    e.window.OpenPicked(bad);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.told.isEmpty(); }, 30000));
    EXPECT_EQ(e.told.first(), QStringLiteral("Open|File has incorrect header information and cannot be edited"));
    EXPECT_EQ(e.wave().SampleCount(), 0);

    // of two overlapping opens only the second loads
    const QString longer = fixtures::TempPath(QStringLiteral("long.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(longer, 300, 4.0, 44100, 2));
    const QString shorter = fixtures::TempPath(QStringLiteral("short.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(shorter, 300, 0.5, 44100, 2));
    e.window.OpenPicked(longer);
    ASSERT_TRUE(e.open(shorter));
    QTest::qWait(300);
    EXPECT_EQ(e.wave().SampleCount(), 22050);
    EXPECT_EQ(e.window.Run.SourceFile, shorter);
}

TEST(frmDialog2, PasteFromFileInsertsAtTheCursor)
{
    Editor e;
    const QString piece = fixtures::TempPath(QStringLiteral("piece.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(piece, 500, 0.25, 22050, 1));
    e.window.NewFile();
    ASSERT_TRUE(e.window.mnuPasteFromFile->isEnabled());
    e.wave().InsertSilence(100);
    e.wave().setCursorPosition(2000);
    e.window.PastePicked(piece);
    ASSERT_TRUE(editortest::WaitForOpen(e.window));
    EXPECT_NEAR(e.wave().SampleCount(), 4410 + 11025, 64);
    EXPECT_EQ(editor::EditorPastePending, 0);
}

TEST(frmDialog2, EachShowingLoadsAfterTheFormatWaitAndKeepsTheWindowState)
{
    int converterPointerResets = 0;
    editor::ResetConverterPointer = [&] { ++converterPointerResets; };
    const QString tone = fixtures::TempPath(QStringLiteral("reopen.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 0.5, 44100, 2));

    // Runs `during` in the editor once it shows modally through the player's command, then closes it,
    // dropping an edited sound (No to "Save changes?").
    QStringList seen;
    int saveQuestions = 0;
    const auto showing = [&](const std::function<void(frmDialog2&)>& during) {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* window = qobject_cast<frmDialog2*>(QApplication::activeModalWidget());
            if (!window)
                return;
            poll.stop();
            window->AskYesNoCancel = [&saveQuestions](const QString&, const QString&) {
                ++saveQuestions;
                return int(QMessageBox::No);
            };
            during(*window);
            window->close();
        });
        poll.start();
        editor::ShowEditor(nullptr, nullptr);
    };

    frmDialog2::FormatsDelayMs = 300;
    QElapsedTimer clock;
    clock.start();
    showing([&](frmDialog2& w) {
        // the load waited for the formats before the window showed
        seen << QString::number(clock.elapsed() >= 290) << QString::number(w.mnuEncoding->isEnabled());
        EXPECT_TRUE(w.HelpFile.endsWith(QStringLiteral("/help/editor.html")));
        w.OpenPicked(tone);
        EXPECT_TRUE(editortest::WaitForOpen(w));
        w.NCTWavPlayer1->setCursorPosition(1000);
        w.PunchClicked();
    });
    frmDialog2::FormatsDelayMs = 0;
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(converterPointerResets, 1);
    EXPECT_EQ(saveQuestions, 0); // a punch-in changes no sound

    showing([&](frmDialog2& w) {
        // the controls start anew, the window state does not
        EXPECT_EQ(w.NCTWavPlayer1->SampleCount(), 0);
        EXPECT_EQ(w.Run.SourceFile, tone);
        EXPECT_FALSE(w.Run.WorkingFile.isEmpty());
        EXPECT_EQ(w.Run.PunchArmed, 1);
        EXPECT_EQ(w.cmdPunchInOut->text(), QStringLiteral("Punch Out"));
        w.NCTWavPlayer1->NewFile(44100, 2);
        w.NCTWavPlayer1->InsertSilence(200);
        w.NCTWavPlayer1->setCursorPosition(5000);
        w.PunchClicked(); // the punch-out of the punch-in made before
        EXPECT_EQ(w.lblStart->text(), QStringLiteral("1000"));
        EXPECT_EQ(w.lblEnd->text(), QStringLiteral("5000"));
        EXPECT_EQ(w.Run.PunchArmed, 0);
    });
    EXPECT_EQ(converterPointerResets, 2);
    EXPECT_EQ(saveQuestions, 1);
    editor::ResetConverterPointer = nullptr;
}
