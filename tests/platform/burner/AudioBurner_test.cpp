// The burner's image target: tracks of any WAV layout written as a BIN/CUE audio disc, read back through
// the CD layer; its refusals and failures.
#include "app/Settings.h"
#include "burner/AudioBurner.h"
#include "burner/CdImageTarget.h"
#include "cddrive/CdDisc.h"
#include "common/Fixtures.h"
#include "media/AudioDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using burner::AudioBurner;

// The 16-bit samples of a 44.1 kHz stereo file, as the decoder gives them.
std::vector<int16_t> Pcm(const QString& path)
{
    media::AudioDecoder decoder;
    EXPECT_TRUE(decoder.open(path, 44100, 2, media::AudioDecoder::SampleFormat::Int16).ok()) << path.toStdString();
    std::vector<int16_t> all;
    std::vector<int16_t> chunk(8192);
    for (qint64 got; (got = decoder.read(chunk.data(), 4096)) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + got * 2);
    return all;
}

std::vector<int16_t> DiscTrack(int track)
{
    std::vector<float> pcm;
    EXPECT_TRUE(cd::ReadCdTrack(track, [](int) { return true; }, pcm));
    std::vector<int16_t> samples(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(pcm[i] * 32768.0f));
    return samples;
}

class ImageBurn : public ::testing::Test {
protected:
    void SetUp() override
    {
        cue = dir.filePath(QStringLiteral("Burned disc.cue"));
        app::Settings().setValue(QStringLiteral("Burner/ImageFile"), cue);
        burner.Init();
        image = int(burner.Drives().size()) - 1;
    }
    void TearDown() override
    {
        app::Settings().remove(QStringLiteral("Burner/ImageFile"));
        qunsetenv("KORVANE_CD_IMAGE");
    }

    // Burns the tracks; the signals' names in order, progress reports folded into one "progress".
    QStringList burn(const QStringList& tracks)
    {
        burner.setDriveIndex(image);
        burner.NewCompilation();
        for (const QString& track : tracks)
            burner.AddTrack(track);
        QStringList events;
        QObject context; // the connections end with the call
        QObject::connect(&burner, &AudioBurner::BurnProgress, &context, [&](qint64 done, qint64 total) {
            EXPECT_LE(done, total);
            if (events.isEmpty() || events.last() != QStringLiteral("progress"))
                events << QStringLiteral("progress");
            lastDone = done;
            lastTotal = total;
        });
        QObject::connect(&burner, &AudioBurner::SessionClosing, &context, [&] { events << QStringLiteral("closing"); });
        QObject::connect(&burner, &AudioBurner::BurnFinished, &context, [&] { events << QStringLiteral("finished"); });
        QObject::connect(&burner, &AudioBurner::BurnError, &context, [&] { events << QStringLiteral("error"); });
        if (burner.Burn(false, true, true) == 0)
            return {QStringLiteral("refused")};
        EXPECT_TRUE(QTest::qWaitFor([&] { return !burner.isBurning(); }, 60000));
        return events;
    }

    QTemporaryDir dir;
    QString cue;
    AudioBurner burner;
    int image = -1;
    qint64 lastDone = -1, lastTotal = -1;
};

TEST_F(ImageBurn, TheImageTargetIsListedAfterTheWritersOnlyWhenNamed)
{
    ASSERT_GE(image, 0);
    EXPECT_EQ(burner.Drives().last().Letter, QStringLiteral("Image"));
    EXPECT_EQ(burner.Drives().last().Name, QDir::toNativeSeparators(cue));
    app::Settings().remove(QStringLiteral("Burner/ImageFile"));
    AudioBurner none;
    none.Init();
    EXPECT_EQ(none.Drives().size(), burner.Drives().size() - 1);
}

TEST_F(ImageBurn, TracksOfAnyLayoutReadBackAsCdAudioInCompilationOrder)
{
    // A CD-layout WAV, a lossless FLAC of another tone, and a mono 22.05 kHz 8-bit WAV made by sox.
    const QString cdWav = fixtures::TempPath(QStringLiteral("cd.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(cdWav, 440, 1.3));
    const QString flacSource = fixtures::TempPath(QStringLiteral("flac-source.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(flacSource, 660, 4.7));
    const QString flac = fixtures::TempPath(QStringLiteral("song.flac"));
    ASSERT_TRUE(fixtures::FfmpegConvert(flacSource, flac));
    const QString mono = fixtures::TempPath(QStringLiteral("mono.wav"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                                                         QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
                                                         QStringLiteral("8"), mono, QStringLiteral("synth"),
                                                         QStringLiteral("5"), QStringLiteral("sine"), QStringLiteral("300")}),
              0);

    EXPECT_EQ(burn({flac, cdWav, mono}),
              (QStringList{QStringLiteral("progress"), QStringLiteral("closing"), QStringLiteral("finished")}));
    EXPECT_EQ(lastDone, lastTotal);
    ASSERT_TRUE(QFileInfo::exists(cue));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Burned disc.bin"))));

    qputenv("KORVANE_CD_IMAGE", cue.toUtf8());
    ASSERT_EQ(cd::CdTrackCount(), 3);
    cd::Toc toc;
    ASSERT_TRUE(cd::ReadToc(0, toc));
    EXPECT_EQ(toc.tracks.at(0).startLsn, 150); // the two seconds before track 1
    // Lossless sources come back sample for sample, followed only by the silence that fills the sector.
    const struct {
        int track;
        QString source;
    } exact[] = {{1, flacSource}, {2, cdWav}};
    for (const auto& e : exact) {
        const std::vector<int16_t> source = Pcm(e.source);
        const std::vector<int16_t> disc = DiscTrack(e.track);
        ASSERT_GE(disc.size(), source.size());
        EXPECT_LT(disc.size() - source.size(), size_t(burner::SectorBytes / 2) + 4 * 75 * 1176);
        EXPECT_TRUE(std::equal(source.begin(), source.end(), disc.begin())) << e.track;
        EXPECT_TRUE(std::all_of(disc.begin() + qsizetype(source.size()), disc.end(), [](int16_t s) { return s == 0; }));
    }
    // The short CD-layout track is filled to the four seconds a disc's track lasts at least.
    EXPECT_EQ(cd::CdTrack(2).frames, 4 * 44100);
    // The mono track plays on both sides at the disc's rate.
    const std::vector<int16_t> upsampled = DiscTrack(3);
    EXPECT_NEAR(double(upsampled.size()) / 2 / 44100, 5.0, 1.0 / 75);
    int loud = 0;
    for (size_t i = 0; i + 1 < upsampled.size(); i += 2) {
        EXPECT_EQ(upsampled[i], upsampled[i + 1]);
        loud += std::abs(upsampled[i]) > 8000;
    }
    EXPECT_GT(loud, 44100);
}

TEST_F(ImageBurn, RefusesWhatCannotBeWrittenAndLeavesNoHalfImage)
{
    const QString song = fixtures::TempPath(QStringLiteral("refusal.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(song, 440, 0.5));
    const QString notAudio = fixtures::TempPath(QStringLiteral("not audio.wav"));
    ASSERT_TRUE(fixtures::WriteFile(notAudio, QByteArray(5000, 'x')));

    // Nothing to burn, a drive that does not exist.
    EXPECT_EQ(burn({}), QStringList{QStringLiteral("refused")});
    burner.NewCompilation();
    burner.AddTrack(song);
    burner.setDriveIndex(image + 1);
    EXPECT_EQ(burner.Burn(false, true, true), 0);
    burner.setDriveIndex(-1);
    EXPECT_EQ(burner.Burn(false, true, true), 0);

    // A track that does not decode fails the burn; neither file of the image appears.
    const QStringList failed = burn({song, notAudio});
    EXPECT_EQ(failed.last(), QStringLiteral("error"));
    EXPECT_FALSE(failed.contains(QStringLiteral("finished")));
    EXPECT_FALSE(QFileInfo::exists(cue));
    EXPECT_FALSE(QFileInfo::exists(burner::ImageBinPath(cue)));

    // A written image is a written disc: a second burn is refused and leaves it as it was.
    EXPECT_EQ(burn({song}).last(), QStringLiteral("finished"));
    const QByteArray first = fixtures::ReadFile(burner::ImageBinPath(cue));
    EXPECT_EQ(burn({song, song}), QStringList{QStringLiteral("refused")});
    EXPECT_EQ(fixtures::ReadFile(burner::ImageBinPath(cue)), first);
    // So is a .bin of that name alone, and an image whose folder is missing cannot be written.
    QFile::remove(cue);
    EXPECT_EQ(burn({song}), QStringList{QStringLiteral("refused")});
    EXPECT_FALSE(burner::ImageTargetBlank(dir.filePath(QStringLiteral("missing/disc.cue"))));
    EXPECT_FALSE(burner::ImageTargetBlank(dir.filePath(QStringLiteral("say \"hi\".cue"))));
}

} // namespace
