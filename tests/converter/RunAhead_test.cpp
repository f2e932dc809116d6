// A run with three encodes at once: later entries finish first, yet the run hands over in queue order
// (status line, output in its folder, tags, end message); Stop ends every encode and leaves no part.
#include "RunFixture.h"

#include "app/RunFolder.h"
#include "app/Settings.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "media/TranscodeAhead.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QDir>

#include <thread>

namespace {

class RunAhead : public ConversionRun {
protected:
    void SetUp() override
    {
        app::Settings().setValue(QStringLiteral("Converter/Workers"), 3);
        ConversionRun::SetUp();
    }
    void TearDown() override
    {
        app::Settings().remove(QStringLiteral("Converter/Workers"));
        ConversionRun::TearDown();
    }
    // Every file in the output folder, hidden ones too, and the pool's working folders.
    QStringList everything() const { return QDir(folder + "/out").entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QStringList stagingFolders()
    {
        return QDir(app::RunFolder()).entryList({QStringLiteral("convert-*")}, QDir::Dirs | QDir::Hidden);
    }
};

// What the user sees when an entry's conversion reports its end.
struct Handover {
    QString entry;       // lblFileNo
    QString statusLine;  // viewEvent without its time
    QStringList outputs; // in the output folder
    int ready;           // encodes done ahead, not yet handed over
};

} // namespace

TEST_F(RunAhead, LaterEntriesFinishFirstButAreHandedOverInQueueOrder)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("01 Long.wav"), 440, 30.0));
    ASSERT_TRUE(fixtures::WriteToneWav(input("02 Short.wav"), 550, 1.0));
    ASSERT_TRUE(fixtures::WriteToneWav(input("03 Middle.wav"), 660, 2.0));
    NoAACTagForm = 1;
    // The server's formats and the recorder's: each entry's end is the event its encoder raises.
    const struct {
        OutputFormat format;
        const char* extension;
    } formats[] = {{OutputFormat::MP3, "mp3"}, {OutputFormat::M4A, "m4a"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.extension);
        QDir(folder + "/out").removeRecursively();
        QDir().mkpath(folder + "/out");
        messages.clear();
        window.lstQueue->clear();
        window.lstFullFileName->clear();
        queue({"01 Long.wav", "02 Short.wav", "03 Middle.wav"});
        window.TurnOn(f.format);
        std::vector<Handover> seen;
        const auto watch = [&] {
            seen.push_back({window.lblFileNo->text(), window.viewEvent->text().mid(10), outputs(),
                            window.Ahead() ? window.Ahead()->ready() : -1});
        };
        const QMetaObject::Connection server = QObject::connect(
            window.AudioConvert1, &audioconvert::NCTAudioConvert3::ConvertBlock, &window, [&](int percent) {
                if (percent == 100)
                    watch();
            });
        const QMetaObject::Connection recorder = QObject::connect(
            player.ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::ConvertDone, &window, [&](int code) {
                if (window.State() == frmDialog::RunState::Encoding && code == 0)
                    watch();
            });
        window.btnStartConversion->click();
        ASSERT_NE(window.Ahead(), nullptr);
        EXPECT_EQ(window.Ahead()->workers(), 3);
        ASSERT_TRUE(waitForMessage());
        QObject::disconnect(server);
        QObject::disconnect(recorder);

        EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
        ASSERT_EQ(seen.size(), 3u);
        // The long first entry ends last of the three encodes: both others are done by then, and wait
        // outside the output folder until the run comes to them.
        QStringList all;
        for (const char* name : {"01 Long.", "02 Short.", "03 Middle."})
            all << QLatin1String(name) + QLatin1String(f.extension);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].entry, QString::number(i + 1));
            EXPECT_EQ(seen[i].statusLine,
                      QStringLiteral("Start ConvertTo") + QString::fromLatin1(f.extension).toUpper());
            EXPECT_EQ(seen[i].outputs, all.mid(0, i + 1));
            EXPECT_EQ(seen[i].ready, 2 - i);
        }
        // Each file is its own entry's.
        EXPECT_NEAR(fixtures::ProbeDuration(folder + "/out/" + all[0]), 30.0, 0.2);
        EXPECT_NEAR(fixtures::ProbeDuration(folder + "/out/" + all[1]), 1.0, 0.2);
        EXPECT_NEAR(fixtures::ProbeDuration(folder + "/out/" + all[2]), 2.0, 0.2);
        EXPECT_EQ(everything(), outputs());
        EXPECT_TRUE(stagingFolders().isEmpty());
    }
}

TEST_F(RunAhead, StopEndsEveryEncodeAndLeavesNoPartialOutput)
{
    const QStringList names{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"};
    ASSERT_TRUE(fixtures::WriteToneWav(input("a.wav"), 440, 0.5));
    for (int i = 1; i < names.size(); ++i)
        ASSERT_TRUE(fixtures::WriteToneWav(input(names[i]), 440 + 50 * i, 40.0));
    queue(names);
    window.TurnOn(OutputFormat::OGG);
    window.btnStartConversion->click();
    ASSERT_TRUE(app::WaitUntil(
        [this] {
            return window.lblFileNo->text() == "2" && window.State() == frmDialog::RunState::Converting &&
                   window.Ahead() && window.Ahead()->running() == 3;
        },
        30000));
    window.btnAbort->click();
    EXPECT_EQ(window.Ahead()->running(), 0); // ended at the click, not when the current entry lets go
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion aborted. Files saved in " + OutputFolder +
                                    "\r\n1 of 5 converted"});
    EXPECT_EQ(everything(), QStringList{"a.ogg"});
    EXPECT_TRUE(stagingFolders().isEmpty());
    EXPECT_EQ(window.Ahead()->pending(), 0);
}

// An encode that has converted its last block and is putting its output in place (slow on a busy disk)
// is not stalled: the tick leaves it be and its output is kept.
TEST_F(RunAhead, AnEncodeFinishingItsOutputIsNotTakenForStalled)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("a.wav"), 440, 0.5));
    ASSERT_TRUE(fixtures::WriteToneWav(input("b.wav"), 550, 40.0));
    queue({"a.wav", "b.wav"});
    window.TurnOn(OutputFormat::OGG);
    window.btnStartConversion->click();
    ASSERT_TRUE(app::WaitUntil(
        [this] {
            return window.lblFileNo->text() == "2" && window.State() == frmDialog::RunState::Converting &&
                   window.Ahead() && window.Ahead()->running() == 1;
        },
        30000));
    audioconvert::NCTAudioConvert3* server = window.AudioConvert1;
    // No event runs meanwhile: the server stays busy in the window's eyes however far the encode gets.
    while (!server->IsFinishing())
        std::this_thread::yield();
    window.AudioConvert1_ConvertBlock(99);
    window.tmr99_Timer();
    EXPECT_EQ(window.AudioConvert1, server);
    EXPECT_TRUE(window.tmr99->isActive());
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    EXPECT_EQ(everything(), (QStringList{"a.ogg", "b.ogg"}));
}
