// A conversion whose output cannot be written to its end (a disk that fills while it runs) fails, keeps
// the older file of the same name and leaves no part of the new one.
#include "media/Transcode.h"

#include "common/DiskLimits.h"
#include "common/Fixtures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace media;

TEST(TranscodeFullDisk, AnOutputCutShortFailsAndKeepsTheOldFile)
{
    const QString source = fixtures::TempPath(QStringLiteral("song.wav"));
    ASSERT_TRUE(fixtures::WriteNoiseWav(source, 5.0)); // no encoder makes it small
    const struct {
        const char* name;
        Container container;
        Codec codec;
    } outputs[] = {{"song.ogg", Container::Ogg, Codec::Vorbis},
                   {"song.mp3", Container::Mp3, Codec::Mp3},
                   {"song.m4a", Container::M4a, Codec::Aac},
                   {"song.wav", Container::Wav, Codec::PcmS16Le}};
    for (const auto& out : outputs) {
        SCOPED_TRACE(out.name);
        const QString dir = fixtures::TempPath(QStringLiteral("out-") + QLatin1String(out.name));
        QDir().mkpath(dir);
        TranscodeJob job;
        job.source = source;
        job.destination = dir + QLatin1Char('/') + QLatin1String(out.name);
        job.target.container = out.container;
        job.target.codec = out.codec;
        const std::atomic<bool> cancel{false};
        ASSERT_TRUE(Transcode(job, cancel, {}).ok());
        EXPECT_NEAR(fixtures::ProbeDuration(job.destination), 5.0, 0.1);
        const qint64 whole = QFileInfo(job.destination).size();

        // The disk fills just before the end: only the last buffered bytes fail, which Qt's own commit
        // would let pass.
        ASSERT_TRUE(fixtures::WriteFile(job.destination, "older output"));
        Status status;
        {
            const fixtures::FileSizeLimit full(whole - 2048);
            status = Transcode(job, cancel, {});
        }
        EXPECT_EQ(status.code, Status::IoError) << status.message.toStdString();
        EXPECT_TRUE(status.message.contains(QDir::toNativeSeparators(job.destination))) << status.message.toStdString();
        EXPECT_EQ(fixtures::ReadFile(job.destination), QByteArray("older output"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(out.name)});
    }
}
