// The player's burn button through the program's wiring, the real recorder and the image target: the play
// list ends up as an audio disc image that the CD layer reads back, with the progress on the player window.
#include "BurnerTestSupport.h"

#include "app/Settings.h"
#include "burner/CdAudio.h"
#include "cddrive/CdDisc.h"
#include "media/AudioDecoder.h"
#include "player/skin/SkinImage.h"
#include "wiring/ProgramWiring.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

std::vector<int16_t> Pcm(const QString& path)
{
    media::AudioDecoder decoder;
    EXPECT_TRUE(decoder.open(path, 44100, 2, media::AudioDecoder::SampleFormat::Int16).ok());
    std::vector<int16_t> all;
    std::vector<int16_t> chunk(8192);
    for (qint64 got; (got = decoder.read(chunk.data(), 4096)) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + got * 2);
    return all;
}

TEST_F(BurnerTest, TheBurnButtonBurnsThePlayListToTheImageTarget)
{
    app::WireProgram();
    QTemporaryDir discs;
    const QString cue = discs.filePath(QStringLiteral("disc.cue"));
    app::Settings().setValue(QStringLiteral("Burner/ImageFile"), cue);

    // A lossless FLAC and a WAV of the CD's layout come back sample for sample; a mono MP3 at 22.05 kHz is
    // resampled on the way.
    const QString flacSource = fixtures::TempPath(QStringLiteral("e2e-flac.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(flacSource, 523, 4.2));
    const QString flac = song(QStringLiteral("E"), QStringLiteral("Song.flac"));
    QFile::remove(flac);
    ASSERT_TRUE(fixtures::FfmpegConvert(flacSource, flac));
    const QString wav = fixtures::TempPath(QStringLiteral("E/Song.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(wav, 330, 4.5));
    const QString mp3 = fixtures::TempPath(QStringLiteral("E/Voice.mp3"));
    ASSERT_TRUE(fixtures::FfmpegConvert(flacSource, mp3,
                                        {QStringLiteral("-ar"), QStringLiteral("22050"), QStringLiteral("-ac"), QStringLiteral("1")}));
    loadList({flac, mp3, wav});

    QTest::mouseClick(player->cmdBurnCD, Qt::LeftButton);
    // The button returns once the window hides for the burn; the writer's events end the job.
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("The CD will be ejected when burning is complete")));
    ASSERT_TRUE(settle([&] { return !player->findChild<cdburner::frmCDBurner*>(); }));
    EXPECT_TRUE(player->lblBurningCD->text().isEmpty());
    EXPECT_TRUE(player->imgCDSmall->isHidden());
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("Burn songs in play list to CD?"), QStringLiteral("Insert a blank CD"),
                                        QStringLiteral("The CD will be ejected when burning is complete")}));
    EXPECT_EQ(QDir(app::TempFolder()).entryList({QStringLiteral("*.wav")}, QDir::Files), QStringList());

    qputenv("KORVANE_CD_IMAGE", cue.toUtf8());
    ASSERT_EQ(cd::CdTrackCount(), 3);
    const struct {
        int track;
        QString source;
    } exact[] = {{1, flacSource}, {3, wav}};
    for (const auto& e : exact) {
        std::vector<float> disc;
        ASSERT_TRUE(cd::ReadCdTrack(e.track, [](int) { return true; }, disc));
        const std::vector<int16_t> source = Pcm(e.source);
        ASSERT_GE(disc.size(), source.size());
        EXPECT_LT(disc.size() - source.size(), size_t(burner::SectorBytes / 2));
        for (size_t i = 0; i < source.size(); ++i) {
            if (std::lround(disc[i] * 32768.0f) != source[i]) {
                ADD_FAILURE() << "track " << e.track << " differs at sample " << i;
                break;
            }
        }
    }
    EXPECT_NEAR(cd::CdTrack(2).frames / 44100.0, 4.2, 0.1);
    qunsetenv("KORVANE_CD_IMAGE");

    // A second burn to the same image: told at once, before any song is converted.
    boxes.texts.clear();
    QTest::mouseClick(player->cmdBurnCD, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !player->findChild<cdburner::frmCDBurner*>(); }));
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("Burn songs in play list to CD?"), QStringLiteral("Insert a blank CD"),
                                        QStringLiteral("The image ") + QDir::toNativeSeparators(cue) +
                                            QStringLiteral(" exists already. Choose another image file or remove it.")}));
    EXPECT_EQ(QDir(app::TempFolder()).entryList({QStringLiteral("*.wav")}, QDir::Files), QStringList());
    app::Settings().remove(QStringLiteral("Burner/ImageFile"));
}

} // namespace
