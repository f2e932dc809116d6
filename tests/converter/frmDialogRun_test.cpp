#include "player/ModalDriver.h"

#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/AppFolder.h"
#include "app/Wait.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "common/Fixtures.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "player/PlayerState.h"
#include "player/frmPlayerMain.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace converter;
using player::OutputFolder;

namespace {

class ConversionRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (bool* flag : QuickFormatFlags())
            *flag = false;
        SameFolderAsSource = 0;
        MirrorFolders = 0;
        ConvertingCD = 0;
        ConverterHidden = 0;
        ContinueOnError = 0;
        PlayDoneSound = 0;
        ConvertStartPos = 0;
        ConvertEndPos = 100;
        filepick::ShowPickerMessage = [this](QWidget*, const QString& text, const QString& title,
                                             filepick::MessageIcon) { messages << title + ": " + text; };
        folder = QDir::cleanPath(fixtures::TempPath(QString::fromLatin1(
            ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + "/in");
        QDir().mkpath(folder + "/out");
        OutputFolder = folder + "/out";
        {
            ModalDriver driver; // the folder dialog when the stored folder is missing
            window.Form_Load();
        }
        OutputFolder = folder + "/out";
        player::ChosenOutputFolder = OutputFolder; // what the run's same-folder rule falls back to
    }
    void TearDown() override { filepick::ShowPickerMessage = nullptr; }

    QString input(const QString& name) const { return folder + "/in/" + name; }
    void queue(const QStringList& names)
    {
        for (const QString& name : names) {
            window.lstQueue->addItem(name);
            window.lstFullFileName->addItem(input(name));
        }
        window.btnStartConversion->setEnabled(true);
    }
    bool waitForMessage()
    {
        return app::WaitUntil([this] { return !messages.isEmpty() && window.State() == frmDialog::RunState::Idle; },
                              60000);
    }
    QStringList outputs() const { return QDir(folder + "/out").entryList(QDir::Files, QDir::Name); }

    player::frmPlayerMain player;
    frmDialog window{&player};
    QString folder;
    QStringList messages;
};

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

    window.btnStartConversion->click();
    EXPECT_EQ(window.State(), frmDialog::RunState::Decoding);
    EXPECT_EQ(window.lblaac->text(), "Preparing FLAC .....");
    EXPECT_EQ(window.cmdConvert->text(), "Convert"); // the first entry's decode comes before its dispatch
    ASSERT_TRUE(waitForMessage());

    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    EXPECT_EQ(outputs(), (QStringList{"Song.mp3", "beep.mp3", "two.dots.mp3"}));
    for (const QString& name : outputs()) {
        EXPECT_EQ(fixtures::ProbeStreamValue(folder + "/out/" + name, "codec_name"), "mp3") << name.toStdString();
        EXPECT_GT(fixtures::ProbeDuration(folder + "/out/" + name), 0.3) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(app::ProgramFile("Temp.wav")));
    EXPECT_EQ(window.cmdConvert->text(), "Convert Now!");
    EXPECT_EQ(window.flgConvert, 0);
    EXPECT_EQ(AbortConversion, 0);
    EXPECT_TRUE(window.bntQuit->isVisibleTo(&window));
    EXPECT_FALSE(window.PanelHide->isVisibleTo(&window));
    EXPECT_TRUE(window.viewEvent->text().endsWith("  Start ConvertToMP3"));
    EXPECT_EQ(player.Thetxt[2]->text(), "Convert 3/2");
}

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
        OutputFolder = player::ChosenOutputFolder;
        window.TurnOn(OutputFormat::None);
        messages.clear();
        c.arrange();
        window.btnStartConversion_Click();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(window.State(), frmDialog::RunState::Idle);
        EXPECT_NE(window.cmdConvert->text(), "Cancel");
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
    window.lstQueue->setCurrentRow(1);
    ModalDriver driver({[](QWidget* box) {
        QTest::mouseClick(qobject_cast<player::frmMessage*>(box)->btnCancel, Qt::LeftButton);
    }});
    window.btnStartConversion_Click();
    EXPECT_EQ(driver.seen, QStringList{"frmMessage:Convert"});
    EXPECT_EQ(window.State(), frmDialog::RunState::Idle);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ConversionRun, StopDuringAConversionEndsTheRunWithItsCompletionMessage)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("long.wav"), 440, 20.0));
    ASSERT_TRUE(fixtures::WriteToneWav(input("next.wav"), 440, 0.5));
    queue({"long.wav", "next.wav"});
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion->click();
    ASSERT_EQ(window.State(), frmDialog::RunState::Converting);
    EXPECT_EQ(window.cmdConvert->text(), "Cancel");
    window.btnAbort->click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    EXPECT_TRUE(outputs().isEmpty()); // the stopped output is removed, the next entry never started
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
    EXPECT_EQ(window.lblaac->text(), "Aborting.....");
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(app::ProgramFile("Temp.wav")));
}

TEST_F(ConversionRun, AMissingEntryStopsTheRunWithNothingLeftActive)
{
    ASSERT_TRUE(fixtures::WriteToneWav(input("a.wav"), 440, 0.3));
    queue({"a.wav", "gone.wav", "c.wav"});
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion->click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages, QStringList{": Invalid input file name: " + input("gone.wav")});
    EXPECT_EQ(outputs(), QStringList{"a.mp3"});
    EXPECT_EQ(window.cmdConvert->text(), "Convert Now!");
    EXPECT_EQ(window.flgConvert, 0);
    EXPECT_TRUE(window.btnStartConversion->isEnabled());
}

TEST_F(ConversionRun, AServerHeldAt99IsReplacedWithItsSettingsAndTheEntryCountsAsDone)
{
    window.AudioConvert1->InitValue = 777;
    window.AudioConvert1->Mp3Settings.Bitrate = 192;
    const auto* first = window.AudioConvert1;
    window.AudioConvert1_ConvertBlock(99);
    EXPECT_TRUE(window.tmr99->isActive());
    window.tmr99_Timer();
    EXPECT_NE(window.AudioConvert1, first);
    EXPECT_EQ(window.AudioConvert1->InitValue, 777);
    EXPECT_EQ(window.AudioConvert1->Mp3Settings.Bitrate, 192);
    EXPECT_EQ(window.ConvertPercent, 100);
    EXPECT_FALSE(window.tmr99->isActive());
}

TEST_F(ConversionRun, TwoSilentTicksRestartTheEntryAndProgressClearsTheTick)
{
    window.ConvertPercent = 0;
    window.StallTick = 0;
    RestartItem = 0;
    window.TmrEndConvert_Timer();
    EXPECT_EQ(RestartItem, 0);
    window.AudioConvert1_ConvertBlock(5); // progress: a healthy entry starts counting afresh
    window.ConvertPercent = 0;
    window.TmrEndConvert_Timer();
    EXPECT_EQ(RestartItem, 0);
    window.TmrEndConvert_Timer();
    EXPECT_EQ(RestartItem, 1);
    EXPECT_EQ(window.StallTick, 0);
    RestartItem = 0;
}

} // namespace
