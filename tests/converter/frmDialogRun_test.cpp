/*
 * Drives whole conversions through the converter window with real audio files and checks what is
 * left on disk, in the messages and in the shared state. A test fills the queue, picks a format,
 * starts the run and lets the event loop work until the closing message arrives. Some entries go
 * straight to the server AudioConvert1, others are decoded to Temp.wav first, and M4A output is
 * made by the player's recorder. The timers' handlers are also called directly to stage stalls
 * that would be hard to bring about. Settings are globals, so they must be in place before the
 * start.
 */
#include "RunFixture.h"

#include "converter/CompletionSound.h"

#include "app/Twips.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Three unlike sources in one queue: a FLAC that needs a decode, an 8-bit mono file at 8000 Hz,
// and a name with a dot inside, which must lose only its last extension.
TEST_F(ConversionRun, AQueueOfOddFilesBecomesMp3sWithTheFlacDecodedFirst)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("tone.flac.wav"), 440, 1.0));
    ASSERT_TRUE(fixtures::FfmpegConvert(input("tone.flac.wav"), input("Song.flac")));
    QFile::remove(input("tone.flac.wav"));
    ASSERT_EQ(fixtures::Run("sox", {"-n", "-r", "8000", "-c", "1", "-b", "8", input("beep.wav"), "synth", "0.7",
                                    "sine", "300"}),
              0);
    ASSERT_EQ(fixtures::Run("sox", {"-n", "-r", "22050", "-c", "2", input("two.dots.wav"), "synth", "0.4", "noise"}), 0);
    queue({"Song.flac", "beep.wav", "two.dots.wav"});
    window.TurnOn(OutputFormat::MP3);
    // The run borrows the player's song counter, so its text and colour are noted first and
    // compared at the end.
    const QString counterText = player.Thetxt[2]->text();
    const QColor counterColour = player.Thetxt[2]->palette().color(QPalette::WindowText);

    // The click returns with the decode already begun. No event has run since, so the checks that
    // follow see exactly the state the start leaves.
    window.btnStartConversion->click();
    EXPECT_EQ(window.State(), frmDialog::RunState::Decoding);
    EXPECT_EQ(window.lblaac->text(), "Preparing FLAC .....");
    EXPECT_EQ(window.cmdConvert->text(), "Convert"); // the first entry's decode comes before its dispatch
    ASSERT_TRUE(waitForMessage());

    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    EXPECT_EQ(outputs(), (QStringList{"Song.mp3", "beep.mp3", "two.dots.mp3"}));
    for (const QString& name : outputs()) {
        EXPECT_EQ(fixtures::ProbeStreamValue(folder + "/out/" + name, "codec_name"), "mp3") << name.toStdString();
        // The shortest source lasts 0.4 seconds, so this catches an output that was cut off.
        EXPECT_GT(fixtures::ProbeDuration(folder + "/out/" + name), 0.3) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(app::ProgramFile("Temp.wav")));
    EXPECT_EQ(window.cmdConvert->text(), "Convert Now!");
    EXPECT_EQ(window.flgConvert, 0);
    EXPECT_EQ(AbortConversion, 0);
    EXPECT_TRUE(window.bntQuit->isVisibleTo(&window));
    EXPECT_FALSE(window.PanelHide->isVisibleTo(&window));
    // The status line at the end message still shows the last start; the routines' stops follow it.
    EXPECT_TRUE(lineAtMessage.endsWith("  Start ConvertToMP3")) << lineAtMessage.toStdString();
    EXPECT_TRUE(window.viewEvent->text().endsWith("  Stop ConvertToMP3"));
    // The player's song counter is its own again, in its own colours.
    EXPECT_EQ(player.Thetxt[2]->text(), counterText);
    EXPECT_EQ(player.Thetxt[2]->palette().color(QPalette::WindowText), counterColour);
}

// Each case breaks one condition of the start, and the run must refuse with that condition's own
// message and stay idle.
TEST_F(ConversionRun, StartChecksRefuseTheRun)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("a.wav"), 440, 0.2));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
    };
    const std::vector<Case> cases = {
        {"empty queue", [] {}, "Convert: Conversion Queue Empty"},
        {"no folder",
         [this] {
             queue({"a.wav"});
             OutputFolder.clear();
         },
         "Convert: Select a folder for the file"},
        {"no format", [this] { queue({"a.wav"}); }, "Output Format: Output format not selected"},
        {"APE",
         [this] {
             queue({"a.wav"});
             window.TurnOn(OutputFormat::APE);
         },
         "APE Format Selected: APE Monkey Audio format for CD conversion only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.lstQueue->clear();
        window.lstFullFileName->clear();
        // The reset undoes the case before: "no folder" clears the output folder and "APE" leaves
        // a format on. Only then does the case arrange its own fault.
        OutputFolder = player::ChosenOutputFolder;
        window.TurnOn(OutputFormat::None);
        messages.clear();
        c.arrange();
        // Called directly, so the checks are reached whether or not the button is enabled.
        window.btnStartConversion_Click();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(window.State(), frmDialog::RunState::Idle);
        EXPECT_NE(window.cmdConvert->text(), "Cancel");
        // Whether Quit is showing matters only for the empty queue and the missing format; the APE
        // and folder refusals are let off.
        EXPECT_TRUE(window.bntQuit->isVisibleTo(&window) || c.message.startsWith("APE") ||
                    c.message.contains("folder"));
    }
    EXPECT_TRUE(outputs().isEmpty());
}

TEST_F(ConversionRun, CancelAtTheLaterRowQuestionStartsNothing)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("a.wav"), 440, 0.2));
    ASSERT_TRUE(fixtures::WriteToneWav(input("b.wav"), 440, 0.2));
    queue({"a.wav", "b.wav"});
    window.TurnOn(OutputFormat::MP3);
    // Starting from any row but the first brings up the question.
    window.lstQueue->setCurrentRow(1);
    ModalDriver driver({[](QWidget* box) {
        QTest::mouseClick(qobject_cast<player::frmMessage*>(box)->btnCancel, Qt::LeftButton);
    }});
    window.btnStartConversion_Click();
    EXPECT_EQ(window.State(), frmDialog::RunState::Idle);
    // The question itself is not in this list, and a run refused at it has no closing message
    // either.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ConversionRun, StopDuringAConversionSaysTheRunWasAbortedAndWhatWasDone)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("first.wav"), 440, 0.3));
    // Twenty seconds of sound leaves time to press Stop while this entry is being converted.
    ASSERT_TRUE(fixtures::WriteToneWav(input("long.wav"), 440, 20.0));
    ASSERT_TRUE(fixtures::WriteToneWav(input("next.wav"), 440, 0.5));
    queue({"first.wav", "long.wav", "next.wav"});
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion->click();
    // Waits for the second entry to be under way, so that exactly one is finished at the stop and
    // the summary must say 1 of 3.
    ASSERT_TRUE(app::WaitUntil(
        [this] { return window.lblFileNo->text() == "2" && window.State() == frmDialog::RunState::Converting; },
        20000));
    EXPECT_EQ(window.cmdConvert->text(), "Cancel");
    window.btnAbort->click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages,
              QStringList{"Audio Converter: Conversion aborted. Files saved in " + OutputFolder + "\r\n1 of 3 converted"});
    EXPECT_EQ(outputs(), QStringList{"first.mp3"}); // the stopped output is removed, the next entry never started
    EXPECT_EQ(AbortConversion, 0);
}

TEST_F(ConversionRun, StopDuringTheFirstDecodeShowsAbortingAndEnds)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("t.wav"), 440, 2.0));
    ASSERT_TRUE(fixtures::FfmpegConvert(input("t.wav"), input("song.flac")));
    QFile::remove(input("t.wav"));
    queue({"song.flac"});
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion->click();
    ASSERT_EQ(window.State(), frmDialog::RunState::Decoding);
    window.btnAbort->click();
    // The label must change at once, before any event has run; the closing message comes only
    // after the decode has ended.
    EXPECT_EQ(window.lblaac->text(), "Aborting.....");
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages,
              QStringList{"Audio Converter: Conversion aborted. Files saved in " + OutputFolder + "\r\n0 of 1 converted"});
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(app::ProgramFile("Temp.wav")));
}

TEST_F(ConversionRun, AMissingEntryStopsTheRunWithNothingLeftActive)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("a.wav"), 440, 0.3));
    // Neither gone.wav nor c.wav is ever written. Only the first is reported, because the run ends
    // there and does not reach the other.
    queue({"a.wav", "gone.wav", "c.wav"});
    window.TurnOn(OutputFormat::MP3);
    ContinueOnError = 0; // errors stop the run
    window.btnStartConversion->click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{": Invalid input file name: " + input("gone.wav")});
    EXPECT_EQ(outputs(), QStringList{"a.mp3"});
    // A run that ends this way must still give back its buttons, or the user could not start
    // another.
    EXPECT_EQ(window.cmdConvert->text(), "Convert Now!");
    EXPECT_EQ(window.flgConvert, 0);
    EXPECT_TRUE(window.btnStartConversion->isEnabled());
}

// A source longer than its header says holds the percent at 99 while the server still works: the tick
// watches it and the output it finishes is kept.
TEST_F(ConversionRun, AServerStillWorkingAt99KeepsGoingAndItsOutputIsKept)
{
    // A minute of sound keeps the server at work while the test stages the tick by hand.
    ASSERT_TRUE(fixtures::WriteToneWav(input("long.wav"), 440, 60.0, 22050, 1));
    queue({"long.wav"});
    window.TurnOn(OutputFormat::OGG);
    window.btnStartConversion->click();
    audioconvert::NCTAudioConvert3* server = window.AudioConvert1;
    ASSERT_TRUE(app::WaitUntil([server] { return server->WorkDone() > 0; }, 20000));

    // Reporting 99 percent by hand starts the watch that tmr99 carries out.
    window.AudioConvert1_ConvertBlock(99);
    // The tick comes while the server works on; no event runs meanwhile, so the percent stays at 99.
    const qint64 at99 = server->WorkDone();
    // Sleeps without handling events until the server has done more work than at the report.
    // Handling events here would let real progress replace the 99.
    while (server->IsBusy() && server->WorkDone() == at99)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(server->IsBusy()) << "the fixture is too short to be caught working";
    window.tmr99_Timer();
    // Work has moved on since the report, so the tick must keep this server and go on watching.
    EXPECT_EQ(window.AudioConvert1, server);
    EXPECT_TRUE(window.tmr99->isActive());

    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    EXPECT_EQ(outputs(), QStringList{"long.ogg"});
    EXPECT_NEAR(fixtures::ProbeDuration(folder + "/out/long.ogg"), 60.0, 0.5);
}

// A server that has stopped working at 99 is replaced, with its settings; what it left unfinished is a
// failed entry, never a success without a file.
TEST_F(ConversionRun, AServerStalledAt99IsReplacedAndTheEntryFails)
{
    ModalDriver driver; // the failed run's reload may ask for a folder
    ContinueOnError = 0; // the error box too
    ASSERT_TRUE(fixtures::WriteToneWav(input("long.wav"), 440, 60.0, 22050, 1));
    ASSERT_TRUE(fixtures::WriteToneWav(input("next.wav"), 440, 0.3));
    queue({"long.wav", "next.wav"});
    window.TurnOn(OutputFormat::OGG);
    window.btnStartConversion->click();
    audioconvert::NCTAudioConvert3* stalled = window.AudioConvert1;
    // A value no default would give. Finding it on the replacement shows that the settings were
    // carried over.
    stalled->InitValue = 777;
    ASSERT_TRUE(app::WaitUntil([stalled] { return stalled->WorkDone() > 0; }, 20000));
    // From here the work count stands still, which is what the tick takes for a stall.
    stalled->Stop(); // gone silent: no further event comes

    window.AudioConvert1_ConvertBlock(99);
    window.tmr99_Timer();
    EXPECT_NE(window.AudioConvert1, stalled);
    EXPECT_EQ(window.AudioConvert1->InitValue, 777);
    EXPECT_FALSE(window.tmr99->isActive());

    // The error box for the entry comes first, then the closing message. next.wav was never tried,
    // which is why the summary says 0 of 2.
    ASSERT_TRUE(app::WaitUntil([this] { return messages.size() == 2; }, 20000)) << messages.join("\n").toStdString();
    EXPECT_EQ(messages.at(0), QStringLiteral(": Error %1 - File cannot be converted")
                                  .arg(audioconvert::NCTAudioConvert3::ErrStalled));
    EXPECT_EQ(messages.at(1), "Velbrook: Conversion aborted, files saved in " + folder +
                                  "/out\r\n0 of 2 converted; failed:\r\n" +
                                  QDir::toNativeSeparators(input("long.wav")) + ": the conversion stopped working");
    EXPECT_TRUE(outputs().isEmpty());
}

// Calls the stall timer's handler by hand with the percent at 0. One silent tick is only counted;
// the second in a row asks for a restart and sets the count back to 0.
TEST_F(ConversionRun, TwoSilentTicksRestartTheEntryAndProgressClearsTheTick)
{
    window.ConvertPercent = 0;
    window.StallTick = 0;
    RestartItem = 0;
    window.TmrEndConvert_Timer();
    EXPECT_EQ(RestartItem, 0);
    // Without this the next tick would be the second silent one and would already ask for a
    // restart. The percent is then put back to 0 so that the count starts again from the
    // beginning.
    window.AudioConvert1_ConvertBlock(5); // progress: a healthy entry starts counting afresh
    window.ConvertPercent = 0;
    window.TmrEndConvert_Timer();
    EXPECT_EQ(RestartItem, 0);
    window.TmrEndConvert_Timer();
    EXPECT_EQ(RestartItem, 1);
    EXPECT_EQ(window.StallTick, 0);
    // The flag is shared, and left up it would make the next run repeat an entry.
    RestartItem = 0;
}

TEST_F(ConversionRun, AnErrorOnRow3Of6EndsTheRunAndTheNextRunStartsClean)
{
    ModalDriver driver; // the reload's folder dialog, should one open, and the later-row question
    const QStringList names{"r1.wav", "r2.wav", "r3.wav", "r4.wav", "r5.wav", "r6.wav"};
    for (const QString& name : names)
        ASSERT_TRUE(fixtures::WriteToneWav(input(name), 440, 0.3));
    // Overwrites the good r3.wav from the loop. The length is given because the text contains zero
    // bytes, where a plain string would end. The stated size of 16 matches the 4 bytes of "WAVE"
    // and the 12 of junk, so the header is consistent and only the audio chunks are absent.
    ASSERT_TRUE(fixtures::WriteFile(input("r3.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24)));
    queue(names);
    window.TurnOn(OutputFormat::MP3);
    // Here the marker must be lost: after a failed run the window loads again with a new server,
    // whose own value is 500. A stalled server's replacement keeps it instead.
    window.AudioConvert1->InitValue = 777; // the reload's new server has its own
    ContinueOnError = 0;                   // the error box too
    window.btnStartConversion_Click();
    ASSERT_TRUE(app::WaitUntil([this] { return messages.size() == 2; }, 20000)) << messages.join("\n").toStdString();
    EXPECT_EQ(messages.at(0), QStringLiteral(": Error %1 - File cannot be converted")
                                  .arg(audioconvert::NCTAudioConvert3::ErrSourceUnreadable));
    EXPECT_EQ(messages.at(1), "Velbrook: Conversion aborted, files saved in " + folder +
                                  "/out\r\n2 of 6 converted; failed:\r\n" +
                                  QDir::toNativeSeparators(input("r3.wav")) + ": not audio that can be read, or damaged");
    EXPECT_EQ(outputs(), (QStringList{"r1.mp3", "r2.mp3"}));
    // Rows count from 0, so row 3 is r4.wav, where the next run will start.
    EXPECT_EQ(window.lstQueue->currentRow(), 3); // the entry after the failed one
    // The failed run saved the settings and loaded the window again: a new server, nothing left busy.
    ASSERT_NE(window.AudioConvert1, nullptr);
    EXPECT_EQ(window.AudioConvert1->InitValue, 500);
    EXPECT_TRUE(QFileInfo::exists(app::ProgramFile("ConverterConfig.dat")));
    EXPECT_EQ(window.State(), frmDialog::RunState::Idle);
    // Stays at -1 after a run stopped by an error. The run below must set it back to 0, or it
    // would end on the old failure.
    EXPECT_EQ(ConversionFailed, -1);
    EXPECT_TRUE(DecodedItemName.isEmpty() && TempWavFile.isEmpty() && MirrorSourceFile.isEmpty());
    EXPECT_TRUE(window.btnStartConversion->isEnabled());
    EXPECT_TRUE(window.viewEvent->text().endsWith("  Stop ConvertToMP3"));

    // The next run, from row 4 after the question, is not ended by the earlier failure.
    messages.clear();
    // The reload may have changed the folder and the format, so both are set again.
    OutputFolder = folder + "/out";
    player::ChosenOutputFolder = OutputFolder;
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion_Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    // r1 and r2 are left from the first run; the second adds r4 to r6 and does not go back to r3.
    EXPECT_EQ(outputs(), (QStringList{"r1.mp3", "r2.mp3", "r4.mp3", "r5.mp3", "r6.mp3"}));
    EXPECT_EQ(ConversionFailed, 0);
}

// A restart asked for while an entry is still being decoded must repeat that decode, and neither
// skip the entry nor convert it twice.
TEST_F(ConversionRun, AStallFlaggedDuringADecodeDecodesThatEntryAgain)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("t.wav"), 440, 1.0));
    ASSERT_TRUE(fixtures::FfmpegConvert(input("t.wav"), input("only.flac")));
    QFile::remove(input("t.wav"));
    queue({"only.flac"});
    window.TurnOn(OutputFormat::MP3);
    // Counts the recorder's finished decodes: one for the first attempt and one for the repeat.
    QSignalSpy decodes(player.ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::ConvertDone);
    window.btnStartConversion->click();
    ASSERT_EQ(window.State(), frmDialog::RunState::Decoding);
    // Set by hand in place of the stall timer, while the first decode is still going on.
    RestartItem = 1;
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(decodes.count(), 2);
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    EXPECT_EQ(outputs(), QStringList{"only.mp3"});
    EXPECT_NEAR(fixtures::ProbeDuration(folder + "/out/only.mp3"), 1.0, 0.1);
}

TEST_F(ConversionRun, TheCompletionSoundUsesOneDeviceAndTheProgramFolder)
{
    ASSERT_TRUE(fixtures::WriteToneWav(app::ProgramFile("Complete.wav"), 880, 0.2));
    ASSERT_TRUE(fixtures::WriteToneWav(input("a.wav"), 440, 0.2));
    queue({"a.wav"});
    window.TurnOn(OutputFormat::MP3);
    PlayDoneSound = 1;
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so the old one is kept above and put back
    // after the loop.
    QDir::setCurrent(folder + "/in"); // a Complete.wav beside the current folder would not be the one
    const audio::AudioOutput* device = nullptr;
    for (int run = 0; run < 2; ++run) {
        messages.clear();
        // Back to the first row, or the second start would raise the later-row question.
        window.lstQueue->setCurrentRow(0);
        window.btnStartConversion_Click();
        ASSERT_TRUE(waitForMessage());
        ASSERT_NE(window.MMControl->Device(), nullptr);
        // The first run's device is remembered. The second run must show the same pointer, so the
        // sound does not open a new device each time.
        if (run == 0)
            device = window.MMControl->Device();
        EXPECT_EQ(window.MMControl->Device(), device);
    }
    QDir::setCurrent(before);
    // A missing sound plays nothing and breaks nothing.
    QFile::remove(app::ProgramFile("Complete.wav"));
    EXPECT_FALSE(window.MMControl->Play(app::ProgramFile("Complete.wav")));
    EXPECT_FALSE(window.MMControl->Playing());
}

// A decode gives no percent, so an image moving across the bar shows that work is going on.
TEST_F(ConversionRun, TheBusyImageRunsThroughTheBarDuringADecode)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("t.wav"), 440, 1.0));
    ASSERT_TRUE(fixtures::FfmpegConvert(input("t.wav"), input("song.wv")));
    queue({"song.wv"});
    window.TurnOn(OutputFormat::OGG);
    window.btnStartConversion->click();
    ASSERT_EQ(window.State(), frmDialog::RunState::Decoding);
    EXPECT_TRUE(window.Scroller->isVisibleTo(&window));
    EXPECT_TRUE(window.tmrGraphic->isActive());
    EXPECT_FALSE(window.ProgressConvert->isVisibleTo(&window));
    // Placed near the right end so that two ticks show both cases. A tick adds 240: 3600 becomes
    // 3840, and the next would reach 4080, which is past the limit, so the image starts again at
    // -1590.
    app::SetLeftTwips(window.Scroller, 3600);
    window.tmrGraphic_Timer();
    EXPECT_EQ(app::Tw(window.Scroller->x()), 3840);
    window.tmrGraphic_Timer(); // past 4000: back to the start
    EXPECT_EQ(app::Tw(window.Scroller->x()), -1590);
    ASSERT_TRUE(waitForMessage());
    EXPECT_FALSE(window.tmrGraphic->isActive());
    EXPECT_FALSE(window.Scroller->isVisibleTo(&window));
    // Cutting a fixed four characters from "song.wv" would have left "son".
    EXPECT_EQ(outputs(), QStringList{"song.ogg"}); // the real extension goes, whatever its length
}

TEST_F(ConversionRun, ALongQueueRunsOnASmallStack)
{
    // A run that nested one call per entry (hundreds of bytes each) would overflow this stack long before
    // its end; the run's stack stays flat, so any length runs.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &saved), 0);
    rlimit small = saved;
    // 256u << 10 is 262144 bytes, or 256 KB, and a limit that is already lower is kept. Spread
    // over 2000 entries that is about 131 bytes each, so a run nesting a larger call frame per
    // entry would overflow. Linux checks the limit as the stack grows, so it holds for the running
    // thread.
    small.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256u << 10);
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &small), 0);
    ASSERT_TRUE(fixtures::WriteToneWav(input("tick.wav"), 440, 0.01, 8000, 1));
    constexpr int Entries = 2000;
    // One short file queued 2000 times. Both lists are filled directly, in step, and the start
    // button is then enabled by hand.
    window.lstQueue->addItems(QStringList(Entries, QStringLiteral("tick.wav")));
    window.lstFullFileName->addItems(QStringList(Entries, input("tick.wav")));
    window.btnStartConversion->setEnabled(true);
    window.TurnOn(OutputFormat::PCM);
    // Each output is synced to disk when it is renamed into place: on a memory file system, where that
    // costs nothing, the queue runs in seconds.
    QTemporaryDir memory(QStringLiteral("/dev/shm/korvane-queue-XXXXXX"));
    // If no folder can be made there, the run stays with the fixture's output folder and only
    // takes longer.
    if (memory.isValid()) {
        OutputFolder = memory.path();
        player::ChosenOutputFolder = OutputFolder;
    }
    window.btnStartConversion_Click();
    const bool ended = app::WaitUntil([this] { return !messages.isEmpty() && window.State() == frmDialog::RunState::Idle; }, 280000);
    // The limit applies to the whole process, so it is restored before the assertion can leave the
    // test.
    setrlimit(RLIMIT_STACK, &saved);
    ASSERT_TRUE(ended) << messages.join("\n").toStdString();
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder})
        << messages.join("\n").toStdString();
    // The same source queued again writes over its own output, so 2000 entries leave one file. The
    // " M" names are for different sources that would meet in one.
    EXPECT_EQ(QDir(OutputFolder).entryList(QDir::Files), QStringList{"tick.raw"});
    EXPECT_EQ(window.lstQueue->currentRow(), Entries - 1);
    EXPECT_TRUE(window.viewEvent->text().endsWith("  Stop ConvertToRAW"));
}

// With "Stop on Error" off, each bad entry is reported with its reason, in the status line and the
// closing summary, and the run goes on with the very next entry, whichever way the entry takes: the
// server, a decode first, the recorder, or a file that has gone. A folder named like a format proves
// nothing: no protected-file notice.
TEST_F(ConversionRun, BadFilesAreReportedAndTheRunGoesOnWhenErrorsDoNotStopIt)
{
    ContinueOnError = 1;
    NoAACTagForm = 1;
    int notices = 0;
    filepick::ShowProtectedNotice = [&notices](QWidget*) { ++notices; };
    QDir().mkpath(input("Swmall"));
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        ASSERT_TRUE(fixtures::WriteToneWav(input(QLatin1String(name)), 440, 0.3));
    ASSERT_TRUE(fixtures::WriteFile(input("Swmall/junk.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24)));
    ASSERT_TRUE(fixtures::WriteFile(input("broken.flac"), QByteArray(3000, 'x')));
    // The good and bad entries alternate, so after each failure the very next entry shows whether
    // the run went on. The missing file comes last and must not spoil the ending.
    queue({"a.wav", "Swmall/junk.wav", "b.wav", "broken.flac", "c.wav", "gone.wav"});
    const QString unreadable = QStringLiteral(": not audio that can be read, or damaged");
    const QString summary = "3 of 6 converted; failed:\r\n" + QDir::toNativeSeparators(input("Swmall/junk.wav")) +
                            unreadable + "\r\n" + QDir::toNativeSeparators(input("broken.flac")) + unreadable +
                            "\r\n" + QDir::toNativeSeparators(input("gone.wav")) + ": the file does not exist";
    // The two formats take different ways through the program, MP3 through the server and M4A
    // through the recorder, yet the reasons and the summary must be the same.
    for (const auto& [format, extension] : {std::pair{OutputFormat::MP3, ".mp3"}, std::pair{OutputFormat::M4A, ".m4a"}}) {
        SCOPED_TRACE(extension);
        QDir(folder + "/out").removeRecursively();
        QDir().mkpath(folder + "/out");
        messages.clear();
        window.TurnOn(format);
        window.lstQueue->setCurrentRow(0);
        window.btnStartConversion_Click();
        ASSERT_TRUE(waitForMessage());
        EXPECT_EQ(messages.join("\n").toStdString(),
                  ("Audio Converter: Conversion complete. Files saved in " + OutputFolder + "\r\n" + summary).toStdString());
        // The first ten characters of the status line are skipped, so the check covers only the
        // report itself.
        EXPECT_EQ(lineAtMessage.mid(10).toStdString(),
                  (QDir::toNativeSeparators(input("gone.wav")) + " could not be converted: the file does not exist")
                      .toStdString());
        const QString e = QLatin1String(extension);
        EXPECT_EQ(outputs(), (QStringList{"a" + e, "b" + e, "c" + e}));
        // Failed entries that were passed over do not mark the run as failed; the flag is for a
        // run that an error stopped.
        EXPECT_EQ(ConversionFailed, 0);
        EXPECT_EQ(window.State(), frmDialog::RunState::Idle);
    }
    EXPECT_EQ(notices, 0);
    filepick::ShowProtectedNotice = nullptr;
}

// Names of dots alone become "Track" with the output's extension; entries of one run whose outputs would be
// one file (letter case aside) each keep their own, with " M" added; a run that converted nothing says so.
TEST_F(ConversionRun, EntriesNamedAlikeKeepTheirOwnOutputsAndARunThatConvertedNothingFails)
{
    ContinueOnError = 1;
    // The lengths differ so that each output can be traced to its source. "..wav" and "...wav" are
    // nothing but dots without their extension, so both become "Track" and the second takes " M".
    // "track" equals "Track" apart from case and "track M" equals "Track M", so the third ends as
    // "track M M".
    const struct {
        const char* source;
        double seconds;
        const char* output;
    } entries[] = {{"..wav", 0.3, "Track.mp3"}, {"...wav", 0.6, "Track M.mp3"}, {"track.wav", 0.9, "track M M.mp3"}};
    for (const auto& e : entries)
        ASSERT_TRUE(fixtures::WriteToneWav(input(QLatin1String(e.source)), 440, e.seconds));
    queue({"..wav", "...wav", "track.wav"});
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion_Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    EXPECT_EQ(outputs(), (QStringList{"Track M.mp3", "Track.mp3", "track M M.mp3"}));
    for (const auto& e : entries)
        EXPECT_NEAR(fixtures::ProbeDuration(folder + "/out/" + QLatin1String(e.output)), e.seconds, 0.1) << e.output;

    messages.clear();
    window.lstQueue->clear();
    window.lstFullFileName->clear();
    // The second half queues only entries that must fail, one unreadable and one missing, in the
    // same window.
    ASSERT_TRUE(fixtures::WriteFile(input("junk.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24)));
    queue({"junk.wav", "gone.wav"});
    window.btnStartConversion_Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages.join("\n").toStdString(),
              ("Audio Converter: Conversion failed\r\n0 of 2 converted; failed:\r\n" +
               QDir::toNativeSeparators(input("junk.wav")) + ": not audio that can be read, or damaged\r\n" +
               QDir::toNativeSeparators(input("gone.wav")) + ": the file does not exist")
                  .toStdString());
}

// Into the sources' own folders: song.wav's output would be the queued song.mp3, which the run converts
// next; it takes " M" instead, and song.mp3 keeps its bytes and gets its own output.
TEST_F(ConversionRun, AnOutputNeverTakesThePlaceOfAFileTheRunConverts)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("song.wav"), 440, 0.5));
    ASSERT_TRUE(fixtures::WriteToneWav(input("long.wav"), 440, 1.5));
    // song.mp3 is made from a longer tone than song.wav, 1.5 seconds against 0.5, so the lengths
    // below tell which source went into which output.
    ASSERT_TRUE(fixtures::FfmpegConvert(input("long.wav"), input("song.mp3")));
    QFile::remove(input("long.wav"));
    const QByteArray before = fixtures::ReadFile(input("song.mp3"));
    // The outputs now go beside the sources, which is where names can clash.
    SameFolderAsSource = 1;
    queue({"song.wav", "song.mp3"});
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion_Click();
    ASSERT_TRUE(waitForMessage());

    EXPECT_EQ(messages,
              QStringList{"Audio Converter: Conversion complete. Files saved in same folders as original files"});
    // song.wav would give song.mp3, which is a queued source, so it becomes "song M.mp3". song.mp3
    // cannot write over itself and finds "song M.mp3" already made by this run, so it becomes
    // "song M M.mp3".
    EXPECT_EQ(QDir(folder + "/in").entryList(QDir::Files, QDir::Name),
              (QStringList{"song M M.mp3", "song M.mp3", "song.mp3", "song.wav"}));
    EXPECT_EQ(fixtures::ReadFile(input("song.mp3")), before);
    EXPECT_NEAR(fixtures::ProbeDuration(input("song M.mp3")), 0.5, 0.1);
    EXPECT_NEAR(fixtures::ProbeDuration(input("song M M.mp3")), 1.5, 0.1);
}

// With "Stop on Error" on, the protected-file notice comes for a file that is a protected WMA by its own
// bytes, whatever its name; any other failing file gets the error box, whatever its folder is called.
TEST_F(ConversionRun, TheProtectedNoticeGoesByTheFilesOwnBytes)
{
    ModalDriver driver; // the reload's folder question, should one open
    QDir().mkpath(input("Swmall"));
    ASSERT_TRUE(fixtures::WriteFile(input("Swmall/junk.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24)));
    const QByteArray asfHeader = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
    // The length is given because the text holds zero bytes between its letters.
    const QByteArray rightsMarker("D\0R\0M\0&\0P", 9);
    ASSERT_TRUE(fixtures::WriteFile(input("bought.wma"), asfHeader + QByteArray(3000, 'x') + rightsMarker));
    // The same bytes under an .mp3 name must bring the notice as well, while junk.wav in a folder
    // named like a format must not.
    ASSERT_TRUE(fixtures::WriteFile(input("bought.mp3"), asfHeader + QByteArray(3000, 'x') + rightsMarker));
    const struct {
        const char* name;
        int notices;
    } cases[] = {{"Swmall/junk.wav", 0}, {"bought.wma", 1}, {"bought.mp3", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int notices = 0;
        filepick::ShowProtectedNotice = [&notices](QWidget*) { ++notices; };
        messages.clear();
        window.lstQueue->clear();
        window.lstFullFileName->clear();
        queue({QLatin1String(c.name)});
        // The failed run before may have changed the folder, the format or the error setting when
        // it loaded the window again, so each case sets all three.
        OutputFolder = folder + "/out";
        window.TurnOn(OutputFormat::MP3);
        ContinueOnError = 0;
        window.btnStartConversion_Click();
        // The notice takes the place of the error box. A protected file therefore gives only the
        // closing message, 2 - 1 = 1, and any other failure gives both.
        ASSERT_TRUE(app::WaitUntil(
            [this, &c] { return messages.size() == 2 - c.notices && window.State() == frmDialog::RunState::Idle; },
            20000))
            << messages.join("\n").toStdString();
        EXPECT_EQ(notices, c.notices);
        if (c.notices == 0) {
            EXPECT_EQ(messages.at(0), QStringLiteral(": Error %1 - File cannot be converted")
                                          .arg(audioconvert::NCTAudioConvert3::ErrSourceUnreadable));
        }
        EXPECT_TRUE(messages.last().startsWith("Velbrook: Conversion aborted, files saved in "))
            << messages.last().toStdString();
    }
    // The hook refers to a counter local to the loop, so it must not stay behind.
    filepick::ShowProtectedNotice = nullptr;
}

TEST_F(ConversionRun, ARefusedDecodeFailsTheEntryWithoutHanging)
{
    ModalDriver driver; // the reload's folder question, should one open
    // Three thousand equal bytes under a FLAC name, which the recorder refuses before it has
    // decoded anything. The run must take that as the entry's failure and not wait for a decode
    // that will not come.
    ASSERT_TRUE(fixtures::WriteFile(input("broken.flac"), QByteArray(3000, 'x')));
    ASSERT_TRUE(fixtures::WriteToneWav(input("after.wav"), 440, 0.3));
    queue({"broken.flac", "after.wav"});
    window.TurnOn(OutputFormat::MP3);
    ContinueOnError = 0;
    window.btnStartConversion->click();
    // Waits for the idle state as well as for both messages, because the checks below look at what
    // the run has cleared away.
    ASSERT_TRUE(app::WaitUntil([this] { return messages.size() == 2 && window.State() == frmDialog::RunState::Idle; },
                               60000))
        << messages.join("\n").toStdString();
    EXPECT_EQ(messages.at(0), QStringLiteral(": Error %1 - File cannot be converted")
                                  .arg(recorder::ActiveSoundRecorder::ConvertInputUnreadable));
    EXPECT_TRUE(messages.at(1).startsWith("Velbrook: Conversion aborted, files saved in "));
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(app::ProgramFile("Temp.wav")));
    // A decode still marked as waiting would hold up the next run.
    EXPECT_EQ(DecodeWaiting, 0);
    EXPECT_FALSE(window.lblaac->isVisibleTo(&window));
}

} // namespace
