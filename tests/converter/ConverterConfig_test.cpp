/*
 * Checks how the converter's settings travel between global variables, four text files, the dialog
 * and the audio server. Loading the window turns files into globals and server settings, and a
 * load followed by a close leaves the files on disk. The tests compare whole files byte by byte,
 * or reset the globals, load again and compare single values. Globals and files are shared by the
 * tests, so the fixture resets them before each one. The last test closes the window in the middle
 * of a conversion.
 */
#include "player/ModalDriver.h"

#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "common/Fixtures.h"
#include "filepick/PickerState.h"
#include "player/state/PlayerState.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace converter;

namespace {

QString File(const char* name)
{
    return app::ProgramFile(QLatin1String(name));
}

QString MakeFolder(const QString& name)
{
    const QString folder = QDir::cleanPath(fixtures::TempPath(name));
    QDir().mkpath(folder);
    return folder;
}

// Gives the bytes of a settings file, one value a line, with a line break after the last one too:
// {" 70 ", " 48000 "} becomes " 70 \r\n 48000 \r\n".
QByteArray Lines(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// A missing file is no error, as remove() just returns false. Without this step one test would
// load the files of the test before it.
void RemoveSettingsFiles()
{
    for (const char* name : {"ConverterConfig.dat", "MConfig.dat", "AACConfig.dat", "MoreInfo.dat"})
        QFile::remove(File(name));
}

// The reset comes before a test and not after it, so the last test's files and values stay behind.
class ConverterConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveSettingsFiles();
        app::StartFolder = MakeFolder("start");
        for (bool* flag : QuickFormatFlags())
            *flag = false;
        SameFolderAsSource = 0;
        MirrorFolders = 0;
        ConverterHidden = 0;
        AbortConversion = 0;
        StoredMP3 = StoredMp3Settings();
        app::MoreInfoSaved.fill(QString());
        app::FileTypeFilters.fill(1);
        filepick::IgnoreSmallFiles = 2;
        ChosenFormatIndex = 0;
    }
};

} // namespace

// Builds the expected files line by line, so order and spacing count. A number that is not
// negative has a space on both sides, texts stand bare, and an empty text still takes a line.
TEST_F(ConverterConfig, TheFourFilesWithTheDefaultsOfALoad)
{
    {
        frmDialog window(nullptr);
        window.Form_Load();
        window.close();
    }
    QStringList config{app::StartFolder};
    for (int i = 0; i < 27; ++i)
        config << " 1 ";
    config << " 4 " << app::StartFolder; // the MP4 of the quick formats; the picker folder
    config << " 0 "
           << " 320 "
           << " 1 "
           << " 1 "
           << " 1 "
           << " 1 ";
    config << QString(" %1 ").arg(qRound(7440.0 / 15) * 15) << " 0 "
           << " 100 "
           << " 0 "
           << " 1 ";
    config << " 0 "
           << " 0 "
           << " 0 "
           << "";
    config << " 100 "
           << " 24 "
           << " 2 "
           << " 2 "
           << " 0 "
           << " 0 "
           << " 0 "
           << " 0 "
           << " 0 "
           << " 0 "
           << " 0 ";
    config << " 128 "
           << " 128 "
           << " 1 "
           << " 0 "
           << " 28 "
           << " 1 "
           << " 50 "
           << " 128 "
           << " 50 "
           << " 0 ";
    config << " 0 "
           << " 0 "
           << " 0 "
           << " 1 "
           << " 1 "
           << " 1 "
           << " 0 "
           << " 0 "
           << " 0 ";
    config << " 1 "
           << " 150 " << app::StartFolder << " 0 "
           << " 1 "
           << " 2 ";
    // The groups above add up as 1 + 27 + 2 + 6 + 5 + 4 + 11 + 10 + 9 + 6. A slip in the list
    // fails here with a count, before the byte comparison.
    ASSERT_EQ(config.size(), 81);
    EXPECT_EQ(fixtures::ReadFile(File("ConverterConfig.dat")), Lines(config));

    // The server's start MP3 settings, read back at the save; the dialog's three values stay 0.
    const audioconvert::Mp3SettingsObject start;
    QStringList mp3{" 128 ", QString(" %1 ").arg(start.SampleRate)};
    // A minus sign takes the place of the leading space: 5 gives " 5 " and -1 gives "-1 ".
    for (int value : {start.VbrMethod, start.VbrQuality, start.MaxVbrBitrate, start.AthControl, start.Channels,
                      start.AbrBitrate, start.Quality})
        mp3 << (value < 0 ? QString("%1 ").arg(value) : QString(" %1 ").arg(value));
    // True is stored as -1 and false as 0.
    for (bool value :
         {start.StrictIso, start.ShortBlocks, start.BitReservoir, start.AllowDifferentBlockTypes, start.CrcProtection})
        mp3 << (value ? "-1 " : " 0 ");
    for (int value : {start.Emphasis, start.LowpassFrequency, start.LowpassWidth})
        mp3 << (value < 0 ? QString("%1 ").arg(value) : QString(" %1 ").arg(value));
    for (bool value : {start.WriteVbrHeader, start.EnforceMinBitrate})
        mp3 << (value ? "-1 " : " 0 ");
    for (int value : {start.HighpassFrequency, start.HighpassWidth})
        mp3 << (value < 0 ? QString("%1 ").arg(value) : QString(" %1 ").arg(value));
    mp3 << " 0 "
        << " 0 "
        << " 0 "
        << " 2 "
        << " 0 ";
    EXPECT_EQ(fixtures::ReadFile(File("MConfig.dat")), Lines(mp3));
    // Quality, frequency and bit rate, in that order.
    EXPECT_EQ(fixtures::ReadFile(File("AACConfig.dat")), Lines({" 100 ", " 44100 ", " 128 "}));
    QStringList empty;
    for (int i = 0; i < 25; ++i)
        empty << "";
    EXPECT_EQ(fixtures::ReadFile(File("MoreInfo.dat")), Lines(empty));
}

// The parts build on each other: files and globals left by one, such as the format number 19 and
// AACConfig.dat, are used by the next.
TEST_F(ConverterConfig, SavedValuesComeBackAndTheReaderKeepsWhatAFileLacks)
{
    // Texts with a comma and a quote come back as they were.
    const QString odd = "/music/Rock, \"Live\"";
    app::LyricsDialogFile = odd + "/song.lrc";
    filepick::LastPickerFolder = odd;
    app::MoreInfoSaved[1] = "Composer, \"Name\"";
    player::ChosenOutputFolder = odd;
    StoredMP3.MP3DialogPreset = 7;
    SameFolderAsSource = 1;
    WriteConverterConfig(File("ConverterConfig.dat"));
    WriteMConfig(File("MConfig.dat"));
    WriteMoreInfo(File("MoreInfo.dat"));
    // Emptied between writing and reading, so a value that comes back must have come from the
    // file.
    app::LyricsDialogFile.clear();
    filepick::LastPickerFolder.clear();
    app::MoreInfoSaved.fill(QString());
    StoredMP3 = StoredMp3Settings();
    SameFolderAsSource = 0;
    const ConverterConfigFolders folders = ReadConverterConfig(File("ConverterConfig.dat"));
    ReadMConfig(File("MConfig.dat"));
    ReadMoreInfo(File("MoreInfo.dat"));
    EXPECT_EQ(folders.outputFolder, odd);
    EXPECT_EQ(folders.startFolder, app::StartFolder);
    EXPECT_EQ(app::LyricsDialogFile, odd + "/song.lrc");
    EXPECT_EQ(filepick::LastPickerFolder, odd);
    EXPECT_EQ(app::MoreInfoSaved[1], "Composer, \"Name\"");
    EXPECT_EQ(StoredMP3.MP3DialogPreset, 7);
    EXPECT_EQ(SameFolderAsSource, 1);
    SameFolderAsSource = 0;

    // Cover size and stored format through the window's load.
    const struct {
        // 0 and 50 come back as stored, while 25 and 49 become 150, so 49 and 50 stand on either
        // side of the limit. For the format number the edge is between 19, which gives ALAW, and
        // 20, which gives MP3.
        int coverSize;
        int formatIndex;
        int coverAfter;
        OutputFormat formatAfter;
    } cases[] = {
        {0, 0, 0, OutputFormat::MP3},
        {25, 7, 150, OutputFormat::OGG},
        {50, 20, 50, OutputFormat::MP3},
        {49, 19, 150, OutputFormat::ALAW},
    };
    for (const auto& c : cases) {
        SetConverterDefaults();
        CoverSize = c.coverSize;
        ChosenFormatIndex = c.formatIndex;
        WriteConverterConfig(File("ConverterConfig.dat"));
        frmDialog window(nullptr);
        // Called again after the write so the load does not start from what was just stored.
        // ChosenFormatIndex is not among the values it resets, as the 19 further down shows.
        SetConverterDefaults();
        window.LoadConfig();
        EXPECT_EQ(CoverSize, c.coverAfter) << c.coverSize;
        EXPECT_EQ(window.Formats.Chosen(), c.formatAfter) << c.formatIndex;
        EXPECT_EQ(app::DirectRipping, 0);
    }

    // A file of 28 lines fills an empty output folder and leaves every later setting at its default.
    QStringList short28{"/first"};
    for (int i = 0; i < 27; ++i)
        short28 << " 0 ";
    fixtures::WriteFile(File("ConverterConfig.dat"), Lines(short28));
    // AACConfig.dat's quality wins over line 39.
    fixtures::WriteFile(File("AACConfig.dat"), Lines({" 70 ", " 48000 "}));
    const QString start = app::StartFolder;
    app::StartFolder.clear();
    frmDialog window(nullptr);
    SetConverterDefaults();
    window.LoadConfig();
    EXPECT_EQ(player::OutputFolder, "/first");
    EXPECT_EQ(MP2Bitrate, 320);
    EXPECT_EQ(ChosenFormatIndex, 19) << "kept from before";
    EXPECT_EQ(app::FileTypeFilters[0], 1) << "the filter lines are not read";
    EXPECT_TRUE(app::StartFolder.isEmpty());
    EXPECT_EQ(AACQuality, 70);
    EXPECT_EQ(AACFrequency, 48000);
    // AACConfig.dat has two lines here, so the third value, the bit rate, keeps its default.
    EXPECT_EQ(AACBitRate, 128);
    app::StartFolder = start;

    QStringList config = QString::fromUtf8(fixtures::ReadFile(File("ConverterConfig.dat"))).split("\r\n");
    ASSERT_GE(config.size(), 28);
    // Pads the file to its full 81 lines, so this time it reaches the AAC lines.
    std::vector<QString> full(81, " 0 ");
    for (int i = 0; i < 28; ++i)
        full[static_cast<size_t>(i)] = config[i];
    full[38] = " 90 "; // line 39, AACQuality
    QStringList fullLines(full.begin(), full.end());
    fixtures::WriteFile(File("ConverterConfig.dat"), Lines(fullLines));
    SetConverterDefaults();
    window.LoadConfig();
    EXPECT_EQ(AACQuality, 70);
}

TEST_F(ConverterConfig, TheLoadGivesTheServerItsStartValuesAndTheTargetsFollowTheSettings)
{
    frmDialog window(nullptr);
    window.Form_Load();
    audioconvert::NCTAudioConvert3* server = window.AudioConvert1;
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->RunActive);
    EXPECT_EQ(server->InitValue, 500);
    EXPECT_EQ(server->InitMode, 2);
    EXPECT_EQ(server->Mp3Settings.Bitrate, 128);
    EXPECT_EQ(server->Mp3Settings.ChannelMode, 2);
    EXPECT_TRUE(server->Mp2FormatText().contains("320")) << server->Mp2FormatText().toStdString();
    EXPECT_EQ(G726Bits, 4);
    EXPECT_EQ(G723Bits, 3);
    EXPECT_EQ(window.Frequency, 44100);
    EXPECT_EQ(ProgressBarScale, 45.0);
    EXPECT_NE(window.cTags, nullptr);
    EXPECT_TRUE(window.WmaAvailable);

    // All twelve targets move to 8000 Hz mono at once.
    window.Frequency = 8000;
    window.Channels = 1;
    // Passes the window's rate and channels on to the server's formats. Eleven texts are checked
    // for the rate, MP2's only for Mono.
    window.SetOthersFormats();
    for (const QString& text :
         {server->AdpcmFormatText(), server->GsmFormatText(), server->VoxFormatText(), server->UlawFormatText(),
          server->AlawFormatText(), server->G723FormatText(), server->G726FormatText(), server->AifcFormatText(),
          server->RawFormatText(), server->G721FormatText(), server->PcmFormatText()})
        EXPECT_TRUE(text.contains("8000 Hz")) << text.toStdString();
    for (const QString& text : {server->AdpcmFormatText(), server->UlawFormatText(), server->PcmFormatText()})
        EXPECT_TRUE(text.contains("Mono")) << text.toStdString();
    EXPECT_TRUE(server->Mp2FormatText().contains("Mono")) << server->Mp2FormatText().toStdString();

    // A server without WMA: the option goes off and the stored WMA number no longer turns it on.
    window.Formats.TurnOn(OutputFormat::WMA);
    // An empty text stands for a server without WMA. The chosen option goes off and no other takes
    // its place, so None is left.
    window.ApplyWmaAvailability(QString());
    EXPECT_FALSE(window.WmaAvailable);
    EXPECT_EQ(window.Formats.Chosen(), OutputFormat::None);
    // 1 is WMA's stored number. With WMA unavailable the load picks MP3 instead of leaving nothing
    // chosen.
    ChosenFormatIndex = 1;
    WriteConverterConfig(File("ConverterConfig.dat"));
    window.LoadConfig();
    EXPECT_EQ(window.Formats.Chosen(), OutputFormat::MP3);

    // Stored MP3 settings reach the server as soon as they hold a bit rate, saved to a file or not.
    QFile::remove(File("MConfig.dat"));
    // A bit rate other than 0 is what makes the stored values count, with no file needed.
    StoredMP3.MP3Bitrate = 192;
    StoredMP3.MP3ChannelMode = 1;
    StoredMP3.MP3StrictIso = -1;
    window.SetMP3Format();
    EXPECT_EQ(server->Mp3Settings.Bitrate, 192);
    EXPECT_EQ(server->Mp3Settings.ChannelMode, 1);
    EXPECT_TRUE(server->Mp3Settings.StrictIso);
    // With 0 the stored values are passed over: the channel mode becomes 2, not the stored 1, and
    // the bit rate stays at 192. The mode is set to 0 first so that the 2 must come from the call.
    StoredMP3.MP3Bitrate = 0;
    server->Mp3Settings.ChannelMode = 0;
    window.SetMP3Format();
    EXPECT_EQ(server->Mp3Settings.ChannelMode, 2);
    EXPECT_EQ(server->Mp3Settings.Bitrate, 192);
}

TEST_F(ConverterConfig, CloseStoresTheFormatAndStopsARunningConversion)
{
    const QString music = MakeFolder("close-music");
    // A minute of sound, to keep the conversion busy until the window closes.
    ASSERT_TRUE(fixtures::WriteToneWav(music + "/long.wav", 440, 60));
    const QString output = music + "/long.mp3";
    ChosenFormatIndex = 7;
    auto* window = new frmDialog(nullptr);
    window->Form_Load();
    window->Formats.TurnOn(OutputFormat::APE);
    // QPointer turns null when its object is destroyed, so the end of the server can be checked
    // without touching freed memory.
    QPointer<audioconvert::NCTAudioConvert3> server = window->AudioConvert1;
    QSignalSpy blocks(server.data(), &audioconvert::NCTAudioConvert3::ConvertBlock);
    server->ConvertToMP3(music + "/long.wav", output);
    // The first block proves that the conversion is under way; a close before it would not test
    // the stop.
    ASSERT_TRUE(app::WaitUntil([&] { return !blocks.isEmpty(); }, 20000));
    // The conversion was started on the server and not by this button, so the caption is set by
    // hand.
    window->cmdConvert->setText("Cancel");
    window->close();
    EXPECT_EQ(AbortConversion, 1);
    // The window drops its pointer during the close, while the object itself is checked only after
    // the deferred deletions below.
    EXPECT_EQ(window->AudioConvert1, nullptr);
    EXPECT_EQ(ChosenFormatIndex, 7) << "APE keeps the stored number";
    EXPECT_TRUE(QFile::exists(File("ConverterConfig.dat")));
    // Counted after the close, so a block that arrives later shows as a difference.
    const qsizetype seen = blocks.size();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The condition never holds, so this lets events run for the whole time limit and gives late
    // blocks a chance to arrive.
    app::WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(server.isNull());
    EXPECT_EQ(blocks.size(), seen) << "nothing after the close";
    EXPECT_FALSE(QFile::exists(output));
    QDir folder(music);
    // The source must be the only file left, so a partial output under any name would fail.
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{"long.wav"}) << "no temporary file left";
}
