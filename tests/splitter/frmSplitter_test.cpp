// The splitter window on the offscreen platform with its real recorder: loading real files and the event
// chain that follows, the busy state after a failed load, the menu rules, the progress picture, closing,
// the transport and its pictures, the volume knob and the edits of the Edit menu.
#include "app/AppFolder.h"
#include "app/LoadedWindows.h"
#include "common/Fixtures.h"
#include "commondialog/CommonDialog.h"
#include "recorder/ActiveSoundRecorder.h"
#include "recorder/SoundSession.h"
#include "splitter/frmSplitter.h"
#include "wavplayer/SoundClipboard.h"
#include "wavplayer/WaveformView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using splitter::frmSplitter;
using splitter::Picture;

namespace {

// Runs a real splitter window and keeps a log of what its recorder reports. Message texts go to
// told and are answered with answer, which a test may change between clicks. Recorder signals go
// to events as short texts with their codes, and RangeChanged ends the chain after a load or an
// edit, so load and reloaded wait for it before a test compares the log.
struct Splitter {
    frmSplitter window;
    QStringList told;
    QStringList events;
    QMessageBox::StandardButton answer = QMessageBox::Yes;

    Splitter()
    {
        window.MessageAnswer = [this](const QString& text, const QString&, QMessageBox::StandardButtons,
                                      QMessageBox::Icon) {
            told << text;
            return answer;
        };
        recorder::ActiveSoundRecorder* r = window.ActiveSoundRecorder1;
        using R = recorder::ActiveSoundRecorder;
        QObject::connect(r, &R::LoadStarted, [this] { events << QStringLiteral("LoadStarted"); });
        QObject::connect(r, &R::ConvertDone, [this](int c) { events << QStringLiteral("ConvertDone %1").arg(c); });
        QObject::connect(r, &R::EditDone, [this](int, int c) { events << QStringLiteral("EditDone %1").arg(c); });
        QObject::connect(r, &R::WaveformAnalysisStarted, [this] { events << QStringLiteral("AnalysisStarted"); });
        // How often progress is reported depends on the sound, so reports that follow each other
        // directly are logged once. This keeps the log comparable with a fixed list.
        QObject::connect(r, &R::WaveformAnalysisProgress, [this](int) {
            if (events.isEmpty() || events.last() != QLatin1String("AnalysisProgress"))
                events << QStringLiteral("AnalysisProgress");
        });
        QObject::connect(r, &R::WaveformAnalysisDone, [this](int, int) { events << QStringLiteral("AnalysisDone"); });
        QObject::connect(r, &R::RangeChanged,
                         [this](int a, int b) { events << QStringLiteral("RangeChanged %1 %2").arg(a).arg(b); });
        (void)QTest::qWaitFor([this] { return window.FormatsDelayDone == 1; }, 5000);
    }
    recorder::ActiveSoundRecorder& rec() { return *window.ActiveSoundRecorder1; }
    // Load... with the dialog answered by `path`; waits for the whole chain to the shown range.
    bool load(const QString& path)
    {
        window.dlgCommonDialog->Answer = [path](commondialog::CommonDialog& d, bool) { d.FileName = path; };
        // Cleared before the click, or the RangeChanged of an earlier load would end the wait at
        // once.
        events.clear();
        window.mnuFileLoad_Click();
        return QTest::qWaitFor([this] { return events.filter(QStringLiteral("RangeChanged")).size() > 0; }, 30000);
    }
    // Waits in the same way after an edit, but does not clear the log. The caller has to do so
    // before the command, since clearing it here could lose events that have already come.
    bool reloaded()
    {
        return QTest::qWaitFor([this] { return events.filter(QStringLiteral("RangeChanged")).size() > 0; }, 30000);
    }
};

// The delay is static and one test raises it to 300 ms, so it is put back to 0 before each test.
struct SplitterTest : ::testing::Test {
    void SetUp() override { frmSplitter::StartupDelayMs = 0; }
};

QString Tone(const QString& name, double seconds)
{
    const QString path = fixtures::TempPath(name);
    if (!QFileInfo::exists(path))
        fixtures::WriteToneWav(path, 440, seconds);
    return path;
}

} // namespace

// Loads an MP3 and a FLAC made from the same 3 s tone and requires the full chain of events in its
// exact order, with the window idle again afterwards.
TEST_F(SplitterTest, LoadsRealFilesThroughTheRecorderInEventOrder)
{
    const QString wav = Tone(QStringLiteral("tone3.wav"), 3.0);
    const QString mp3 = fixtures::TempPath(QStringLiteral("mono22050.mp3"));
    const QString flac = fixtures::TempPath(QStringLiteral("tone.flac"));
    ASSERT_TRUE(fixtures::FfmpegConvert(wav, mp3, {QStringLiteral("-ar"), QStringLiteral("22050"), QStringLiteral("-ac"),
                                                   QStringLiteral("1")}));
    ASSERT_TRUE(fixtures::FfmpegConvert(wav, flac));
    for (const QString& path : {mp3, flac}) {
        Splitter s;
        ASSERT_TRUE(s.load(path)) << path.toStdString() << s.events.join(QLatin1Char(',')).toStdString();
        const int d = s.rec().Editor.Duration();
        // The decoder trims the MP3 encoder's delay and padding, which ffprobe's figure still holds: at
        // most two frames.
        EXPECT_NEAR(d, fixtures::ProbeDuration(path) * 1000, 2 * 1152 * 1000.0 / 22050) << path.toStdString();
        // The comparison with ffprobe above allows 2 * 1152 samples at 22050 Hz, about 104 ms.
        // Measured against the tone's true length only 1 ms is allowed, so the padding really has
        // to be gone.
        EXPECT_NEAR(d, 3000, 1);
        const QStringList expected = {QStringLiteral("LoadStarted"), QStringLiteral("ConvertDone 0"),
                                      QStringLiteral("AnalysisStarted"), QStringLiteral("AnalysisProgress"),
                                      QStringLiteral("AnalysisDone"), QStringLiteral("RangeChanged 0 %1").arg(d)};
        EXPECT_EQ(s.events, expected) << path.toStdString();
        EXPECT_EQ(s.window.LabelTotalDuration->text(), s.rec().Editor.DurationText(1, 1));
        // completeBaseName drops only the last extension, so mono22050.mp3 gives mono22050.
        EXPECT_EQ(frmSplitter::SoundBaseName, QFileInfo(path).completeBaseName());
        EXPECT_TRUE(s.window.lblStatus->text().isEmpty());
        EXPECT_FALSE(s.window.ProgressBar1->isVisible());
        EXPECT_NE(s.window.cursor().shape(), Qt::WaitCursor);
        EXPECT_TRUE(s.told.isEmpty());
        // the scratch file is gone once the sound is in
        EXPECT_TRUE(QDir(app::TempFolder()).entryList({QStringLiteral("nTemp-*")}, QDir::Files).isEmpty());
    }
}

// Tries a file whose 4096 bytes are not sound and one that does not exist. Both must end in the
// same message and leave the window ready for use.
TEST_F(SplitterTest, AFailedLoadSaysWhichFileAndClearsTheBusyState)
{
    const QString corrupt = fixtures::TempPath(QStringLiteral("corrupt.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(corrupt, QByteArray(4096, 'x')));
    for (const QString& path : {corrupt, fixtures::TempPath(QStringLiteral("missing.ogg"))}) {
        Splitter s;
        // The click is made here rather than through load, which waits for a shown range; after a
        // failure the message is what to wait for.
        s.window.dlgCommonDialog->Answer = [path](commondialog::CommonDialog& d, bool) { d.FileName = path; };
        s.window.mnuFileLoad_Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.told.isEmpty(); }, 30000)) << path.toStdString();
        EXPECT_EQ(s.told, QStringList{QStringLiteral("Cannot load file ") + path});
        EXPECT_TRUE(s.window.lblStatus->text().isEmpty());
        EXPECT_FALSE(s.window.tmrLoading->isActive());
        // The test does not show the window, so isVisible would be false whatever the picture's
        // state. isVisibleTo tells whether it would appear if the window did.
        EXPECT_FALSE(s.window.imgProg->isVisibleTo(&s.window));
        EXPECT_NE(s.window.cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(s.rec().Editor.Duration(), 0);
    }
}

// The sound is dropped once the question is answered with Yes, before a file is chosen. Cancelling
// the file dialog after that leaves an empty editor, while No keeps everything.
TEST_F(SplitterTest, LoadAsksBeforeDroppingTheSoundAndCancelLeavesItEmpty)
{
    Splitter s;
    ASSERT_TRUE(s.load(Tone(QStringLiteral("tone3.wav"), 3.0)));
    s.answer = QMessageBox::No;
    s.window.mnuFileLoad_Click();
    // One message in all, so the first load into the empty editor did not ask.
    EXPECT_EQ(s.told.size(), 1);
    EXPECT_GT(s.rec().Editor.Duration(), 0);
    s.answer = QMessageBox::Yes;
    s.window.dlgCommonDialog->Answer = [](commondialog::CommonDialog& d, bool) { d.FileName.clear(); };
    s.window.mnuFileLoad_Click();
    EXPECT_EQ(s.rec().Editor.Duration(), 0);
    EXPECT_EQ(s.window.LabelTotalDuration->text(), QStringLiteral("00:00:00.000"));
    EXPECT_EQ(s.window.JoiningFile, 0);
}

// Sets clipboard, sound and selection for each case and calls the menu timer's handler directly
// instead of waiting for a tick.
TEST_F(SplitterTest, MenuRulesFollowClipboardSoundAndSelection)
{
    Splitter s;
    frmSplitter& w = s.window;
    const struct {
        bool clip;
        bool sound;
        bool selection;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, false},
                 {true, true, true},    {false, true, true},  {false, true, false}};
    for (const auto& c : cases) {
        // The clipboard is shared by the whole process, so each case sets or empties it
        // explicitly, and it is emptied again after the loop for the tests that follow.
        wavplayer::SoundClipboard() = c.clip ? wavplayer::SoundClip{44100, 2, wavplayer::Samples(200, 1)} : wavplayer::SoundClip{};
        s.rec().Editor.Close();
        if (c.sound)
            s.rec().session().loadOrAppend(44100, 2, wavplayer::Samples(44100 * 2, 0));
        s.rec().Waveform.SetSelection(c.selection ? 1 : 0, 100, 500);
        w.TimerMenuEnabler_Timer();
        const auto where = ::testing::Message() << c.clip << c.sound << c.selection;
        EXPECT_EQ(w.mnuEditPasteInsert->isVisible(), c.clip && c.sound) << where;
        EXPECT_EQ(w.mnuEditPasteMix->isVisible(), c.clip && c.sound) << where;
        // Paste has three texts: the plain one without a clip, the append one when a sound is
        // there to append to, and the one with a shortcut letter when the clip would go into an
        // empty editor.
        EXPECT_EQ(w.mnuEditPaste->text(), !c.clip           ? QStringLiteral("Paste")
                                          : c.sound         ? QStringLiteral("Paste in '&Append mode'")
                                                            : QStringLiteral("&Paste"))
            << where;
        // These follow the selection alone. The fifth case, a selection without a clip, makes sure
        // that the clipboard plays no part.
        for (QAction* item : {w.mnuEditDeleteSel, w.mnuEditReduceToSel, w.mnuEditRemoveSel})
            EXPECT_EQ(item->isEnabled(), c.selection) << where << item->objectName().toStdString();
        for (QAction* item : {w.mnuEditSelectAll, w.mnuToolsInsertSilence, w.mnuFileExport, w.mnuSaveFile})
            EXPECT_EQ(item->isEnabled(), c.sound) << where << item->objectName().toStdString();
        EXPECT_EQ(w.mnuZoom->isEnabled(), c.sound) << where;
        for (QAction* always : {w.mnuFileNew, w.mnuFileLoad, w.mnuFileExit, w.mnuToolsAppendSound})
            EXPECT_TRUE(always->isEnabled());
    }
    wavplayer::SoundClipboard() = {};
}

// Each tick moves the picture 25 pixels to the right, from 229 to 329 in five ticks. After a stop
// the next tick must give 354 and not begin again at 229.
TEST_F(SplitterTest, ProgressPictureGoesOnWhereItStopped)
{
    Splitter s;
    std::vector<int> lefts;
    for (int i = 0; i < 5; ++i) {
        s.window.tmrLoading_Timer();
        lefts.push_back(s.window.imgProg->x());
    }
    s.window.tmrLoading->stop();
    s.window.tmrLoading_Timer();
    lefts.push_back(s.window.imgProg->x());
    EXPECT_EQ(lefts, (std::vector<int>{229, 254, 279, 304, 329, 354}));
}

// Leaving the window has to set the volume back to what it was at the start and delete the other
// registered windows, but not the owner.
TEST_F(SplitterTest, ClosingRestoresTheVolumeAndUnloadsOtherWindowsButTheOwner)
{
    QWidget owner;
    app::RegisterLoadedWindow(&owner);
    // A QPointer turns null when its widget is deleted, which lets the test tell an unloaded
    // window from one that is merely closed.
    QPointer<QWidget> converter = new QWidget;
    app::RegisterLoadedWindow(converter);
    auto* window = new frmSplitter(&owner);
    window->MessageAnswer = [](const QString&, const QString&, QMessageBox::StandardButtons, QMessageBox::Icon) {
        return QMessageBox::Ok;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->FormatsDelayDone == 1; }, 5000));
    const int start = window->StartVolume;
    // Presses the knob and drags it 100 to the left, so there is a changed volume for the exit to
    // set back.
    window->btnVolume_MouseDown(1000);
    window->btnVolume_MouseMove(900);
    EXPECT_NE(window->ActiveSoundRecorder1->GetPlaybackVolume(0), start);
    window->mnuFileExit_Click();
    EXPECT_EQ(window->ActiveSoundRecorder1->GetPlaybackVolume(0), start);
    EXPECT_TRUE(converter.isNull());
    EXPECT_TRUE(app::LoadedWindows().contains(&owner));
    // Exit closes the window but does not delete it, so the test still owns it and may read its
    // recorder above.
    delete window;
}

// ShowSplitter does not return until the window is closed, so a timer started beforehand looks for
// the window from within its event loop and notes what it holds when first seen.
TEST_F(SplitterTest, TheWindowShowsOnlyAfterTheWholeStartUp)
{
    frmSplitter::StartupDelayMs = 300;
    QElapsedTimer clock;
    clock.start();
    // The starting values fail the checks below, so they cannot pass unless the window was
    // actually seen.
    qint64 shownAfter = -1;
    int genres = -1;
    bool waveform = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<frmSplitter*>(QApplication::activeModalWidget());
        if (!window)
            return;
        poll.stop();
        // what the window holds at its first sight
        shownAfter = clock.elapsed();
        genres = window->cboGenre->count();
        waveform = window->findChild<wavplayer::WaveformView*>() != nullptr;
        // Ends the modal loop; without it ShowSplitter would not return.
        window->close();
    });
    poll.start();
    QWidget owner;
    splitter::ShowSplitter(&owner);
    // Ten milliseconds less than the delay, as a timer may fire slightly early.
    EXPECT_GE(shownAfter, 290);
    EXPECT_GT(genres, 100);
    EXPECT_TRUE(waveform);
}

TEST_F(SplitterTest, VolumeKnobStopsAtBothEndsAndIgnoresMovesWithoutAPress)
{
    Splitter s;
    frmSplitter& w = s.window;
    w.btnVolume_MouseMove(5000);
    EXPECT_EQ(s.rec().GetPlaybackVolume(0), 100); // no press: nothing
    w.btnVolume_MouseDown(500);                    // knob at 100 px: the grab offset is 400
    EXPECT_EQ(w.btnVolume->picture(), Picture::KnobDown);
    // Each position less the grab offset of 400 gives the volume, held between 0 and 100: 450
    // gives 50, 300 gives -100 and so 0, 1000 gives 600 and so 100. The knob's own x follows the
    // same value.
    const int cases[][2] = {{450, 50}, {300, 0}, {1000, 100}, {400, 0}, {499, 99}};
    for (const auto& c : cases) {
        w.btnVolume_MouseMove(c[0]);
        EXPECT_EQ(s.rec().GetPlaybackVolume(0), c[1]) << c[0];
        EXPECT_EQ(w.btnVolume->x(), c[1]) << c[0];
    }
    w.btnVolume_MouseUp();
    EXPECT_EQ(w.btnVolume->picture(), Picture::KnobUp);
    // After the release a move must change nothing, so the volume stays at the 99 of the last
    // case.
    w.btnVolume_MouseMove(450);
    EXPECT_EQ(s.rec().GetPlaybackVolume(0), 99);
}

// Emits the recorder's signals directly, so state, timer and pictures are tested without any sound
// being played.
TEST_F(SplitterTest, PlaybackEventsSetStateTimerAndPictures)
{
    Splitter s;
    frmSplitter& w = s.window;
    recorder::ActiveSoundRecorder& r = s.rec();
    // The rows are one sequence on the same window, not separate cases. A pause keeps the timer
    // running and the Play button in its playing picture; both a stop and the natural end bring
    // everything back to rest.
    const struct {
        void (recorder::ActiveSoundRecorder::*event)();
        int state;
        bool timer;
        Picture play;
        Picture pause;
    } cases[] = {
        {&recorder::ActiveSoundRecorder::PlaybackStarted, 1, true, Picture::Playing, Picture::Pause},
        {&recorder::ActiveSoundRecorder::PlaybackPaused, 2, true, Picture::Playing, Picture::Paused},
        {&recorder::ActiveSoundRecorder::PlaybackStarted, 1, true, Picture::Playing, Picture::Pause},
        {&recorder::ActiveSoundRecorder::PlaybackStopped, 0, false, Picture::Play, Picture::Pause},
        {&recorder::ActiveSoundRecorder::PlaybackStarted, 1, true, Picture::Playing, Picture::Pause},
        {&recorder::ActiveSoundRecorder::PlaybackDone, 0, false, Picture::Play, Picture::Pause},
    };
    for (const auto& c : cases) {
        (r.*c.event)();
        EXPECT_EQ(w.PlaybackState, c.state);
        EXPECT_EQ(w.tmrPlaying->isActive(), c.timer);
        EXPECT_EQ(w.btnPlay->picture(), c.play);
        EXPECT_EQ(w.btnPause->picture(), c.pause);
    }
}

// Goes through the buttons with a real 10 s tone, waiting for each state because it changes
// through recorder events and not during the click.
TEST_F(SplitterTest, TransportDrivesTheRecordersPlayback)
{
    Splitter s;
    frmSplitter& w = s.window;
    ASSERT_TRUE(s.load(Tone(QStringLiteral("tone10.wav"), 10.0)));
    const auto waitState = [&](int state) { return QTest::qWaitFor([&] { return w.PlaybackState == state; }, 5000); };

    w.btnPlay_Click();
    ASSERT_TRUE(waitState(1));
    w.btnPause_Click();
    ASSERT_TRUE(waitState(2));
    w.btnPlay_Click(); // while paused: stops, does not resume
    ASSERT_TRUE(waitState(0));
    w.btnPause_Click(); // while stopped: asks for a resume, which plays
    ASSERT_TRUE(waitState(1));
    w.btnPlay_Click();
    ASSERT_TRUE(waitState(0));

    // a selection report without a selection empties the labels and keeps where Play starts
    s.rec().Waveform.SetSelection(1, 2000, 3500);
    // The position arrives with the recorder's selection report, so it is waited for. The duration
    // label then shows 3500 - 2000 = 1500 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.PlayStartPos == 2000; }, 2000));
    EXPECT_EQ(w.LabelSelectionDuration->text(), QStringLiteral("00:00:01.500"));
    s.rec().Waveform.SetSelection(0, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.LabelSelectionBegin->text() == QLatin1String("00:00:00.000"); }, 2000));
    EXPECT_EQ(w.PlayStartPos, 2000);

    // set as split start and end from the play position; To Start of File puts the caret at 0
    w.lblPlayPos->setText(QStringLiteral("00:00:04.250"));
    // Start and end are read from the text of the position label: 00:00:04.250 becomes 4250 ms and
    // 00:00:06.000 becomes 6000.
    w.cmdSetGraphicStart_Click();
    w.lblPlayPos->setText(QStringLiteral("00:00:06.000"));
    w.cmdSetGraphicEnd_Click();
    int flag = 0, a = 0, b = 0;
    s.rec().Waveform.GetSelection(flag, a, b);
    EXPECT_EQ((std::vector<int>{flag, a, b}), (std::vector<int>{1, 4250, 6000}));
    w.btnBack_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.PlayStartPos == 0; }, 2000));
    s.rec().Waveform.GetSelection(flag, a, b);
    // The caret is a selection whose start and end are equal, so the flag stays 1 with both
    // positions at 0.
    EXPECT_EQ((std::vector<int>{flag, a, b}), (std::vector<int>{1, 0, 0}));
}

// Runs each edit on a fresh window with the same 10 s tone and checks the new length and the
// reload that follows.
TEST_F(SplitterTest, EditsChangeTheSoundAndRunTheReloadChain)
{
    const QString tone = Tone(QStringLiteral("tone10.wav"), 10.0);
    // The selected 3 s leave 7000 ms when deleted and 3000 when kept. Inserting the one-second
    // clip gives 11000, while mixing lays it over the sound and the length stays 10000.
    const struct {
        const char* name;
        void (frmSplitter::*command)();
        int selStart;
        int selEnd;
        int expectedMs;
    } cases[] = {
        {"delete", &frmSplitter::mnuEditDeleteSel_Click, 2000, 5000, 7000},
        {"reduce", &frmSplitter::mnuEditReduceToSel_Click, 2000, 5000, 3000},
        {"insert", &frmSplitter::mnuEditPasteInsert_Click, 4000, 4000, 11000},
        {"mix", &frmSplitter::mnuEditPasteMix_Click, 4000, 4000, 10000},
    };
    // One second of stereo with a constant value that is easy to find again. It is set once,
    // before the loop, because pasting does not use it up.
    wavplayer::SoundClipboard() = {44100, 2, wavplayer::Samples(44100 * 2, 1234)};
    for (const auto& c : cases) {
        Splitter s;
        ASSERT_TRUE(s.load(tone));
        s.rec().Waveform.SetSelection(1, c.selStart, c.selEnd);
        // Removes the RangeChanged left over from the load, which reloaded would otherwise accept
        // as the end of the edit.
        s.events.clear();
        (s.window.*c.command)();
        ASSERT_TRUE(s.reloaded()) << c.name;
        EXPECT_EQ(s.events.first(), QStringLiteral("EditDone 1")) << c.name;
        EXPECT_EQ(s.rec().Editor.Duration(), c.expectedMs) << c.name;
        EXPECT_EQ(s.window.LabelTotalDuration->text(), s.rec().FormatTime(c.expectedMs, 1, 1)) << c.name;
        EXPECT_TRUE(s.told.isEmpty()) << c.name;
        if (QLatin1String(c.name) == QLatin1String("insert")) {
            const wavplayer::Samples& data = s.rec().Editor.Sound().copy(0, s.rec().Editor.Sound().frames());
            // Looks at the first frame of the clip, one in its middle and its last, at 4 s, 4.5 s
            // and just before 5 s. The check after the loop is 100 frames past 5 s, where the tone
            // has to go on.
            for (long long f : {4 * 44100LL, 4 * 44100LL + 22050, 5 * 44100LL - 1})
                EXPECT_EQ(data[static_cast<size_t>(f * 2)], 1234) << f;
            EXPECT_NE(data[static_cast<size_t>(5 * 44100LL * 2 + 200)], 1234);
        }
    }
    // with nothing on the clipboard the paste says so
    wavplayer::SoundClipboard() = {};
    Splitter s;
    s.window.mnuEditPasteInsert_Click();
    EXPECT_EQ(s.told, QStringList{QStringLiteral("Cannot paste from system clipboard")});
}
