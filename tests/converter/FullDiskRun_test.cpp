// A conversion whose output does not fit on its disk, or may not be written: each entry fails by name with
// its cause, the older output of the same name stays as it was, and nothing half-written is left.
#include "RunFixture.h"

#include "common/DiskLimits.h"
#include "converter/ConverterSettings.h"
#include "id3component/ID3TagComponent.h"

namespace {

const QByteArray OldOutput("the output of an earlier run");

struct Output {
    OutputFormat format;
    const char* extension;
};
// Through the conversion server (Ogg, MP3) and through the recorder (M4A).
const Output Outputs[] = {{OutputFormat::OGG, ".ogg"}, {OutputFormat::MP3, ".mp3"}, {OutputFormat::M4A, ".m4a"}};

class FullDiskRun : public ConversionRun {
protected:
    void SetUp() override
    {
        ConversionRun::SetUp();
        NoAACTagForm = 1;
        AACAddCover = 0;
        id3component::TagComponent() = id3component::ID3TagComponent{};
        // Eight seconds of noise take far more than the room left.
        ASSERT_TRUE(fixtures::WriteNoiseWav(input("song.wav"), 8.0));
        queue({"song.wav"});
    }

    // Runs the queue into `disk` with an older output there; returns that output's path.
    QString run(const fixtures::SmallDisk& disk, const Output& out)
    {
        OutputFolder = disk.path();
        player::ChosenOutputFolder = OutputFolder;
        const QString old = disk.path() + QStringLiteral("/song") + QLatin1String(out.extension);
        messages.clear();
        window.lstQueue->setCurrentRow(0);
        window.TurnOn(out.format);
        ModalDriver driver; // the reload after a failed run, should it ask for a folder
        window.btnStartConversion_Click();
        EXPECT_TRUE(app::WaitUntil([this] { return messages.size() == (ContinueOnError == 1 ? 1 : 2); }, 60000))
            << messages.join("\n").toStdString();
        EXPECT_TRUE(app::WaitUntil([this] { return window.State() == frmDialog::RunState::Idle; }, 10000));
        return old;
    }

    QString failedLine(const QString& reason) const
    {
        return QStringLiteral("0 of 1 converted; failed:\r\n") + QDir::toNativeSeparators(input("song.wav")) +
               QStringLiteral(": ") + reason;
    }
};

} // namespace

TEST_F(FullDiskRun, AFullDiskFailsTheEntryWithItsCauseAndKeepsTheOldOutput)
{
    ContinueOnError = 1; // the run goes on and ends with its report
    for (const Output& out : Outputs) {
        SCOPED_TRACE(out.extension);
        fixtures::SmallDisk disk(QStringLiteral("full") + QLatin1String(out.extension), 512 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no small file system can be mounted here";
        ASSERT_TRUE(fixtures::WriteFile(disk.path() + QStringLiteral("/song") + QLatin1String(out.extension), OldOutput));
        ASSERT_TRUE(disk.Fill(24 * 1024));
        const QString old = run(disk, out);
        ASSERT_EQ(messages.size(), 1);
        // Nothing was converted: the run does not call itself complete.
        EXPECT_TRUE(messages.at(0).startsWith("Audio Converter: Conversion failed\r\n"))
            << messages.at(0).toStdString();
        EXPECT_TRUE(messages.at(0).endsWith(failedLine(QStringLiteral("no space left on the disk"))))
            << messages.at(0).toStdString();
        EXPECT_EQ(fixtures::ReadFile(old), OldOutput);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QFileInfo(old).fileName()}));
    }
}

TEST_F(FullDiskRun, AReadOnlyOutputFolderEndsTheRunSayingSo)
{
    ContinueOnError = 0; // the error box, then the failed run's message
    for (const Output& out : Outputs) {
        SCOPED_TRACE(out.extension);
        fixtures::SmallDisk disk(QStringLiteral("locked") + QLatin1String(out.extension), 512 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no read-only file system can be mounted here";
        ASSERT_TRUE(fixtures::WriteFile(disk.path() + QStringLiteral("/song") + QLatin1String(out.extension), OldOutput));
        ASSERT_TRUE(disk.MakeReadOnly());
        const QString old = run(disk, out);
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages.at(0).endsWith(QStringLiteral("8 - File cannot be converted"))) << messages.at(0).toStdString();
        EXPECT_TRUE(messages.at(1).startsWith("Velbrook: Conversion aborted, files saved in "));
        EXPECT_TRUE(messages.at(1).endsWith(failedLine(QStringLiteral("no permission to write the output"))))
            << messages.at(1).toStdString();
        EXPECT_EQ(fixtures::ReadFile(old), OldOutput);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(old).fileName()});
    }
}
