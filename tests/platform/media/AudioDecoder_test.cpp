/*
 * Checks decoding, probing and seeking against a tone whose length, level and samples are known
 * beforehand. One stereo WAV is written on first use, and the ffmpeg command line turns it into
 * the other formats. Those files stay on disk and are shared between tests, so a test that needs
 * damaged or tagged bytes writes them under another name. Expected values come from ffprobe, from
 * the WAV's own bytes, from a straight decode of the same file or from the arithmetic of the tone.
 */
#include "media/AudioDecoder.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <random>

using media::AudioDecoder;
using media::MediaInfo;
using media::Status;

namespace {

// Seek targets and expected lengths below rest on this value: two seconds at 44100 Hz are 88200
// frames.
constexpr double ToneSeconds = 2.0;
constexpr double ToneHz = 440.0;

QString ToneWav()
{
    static const QString path = [] {
        const QString p = fixtures::TempPath(QStringLiteral("tone.wav"));
        fixtures::WriteToneWav(p, ToneHz, ToneSeconds);
        return p;
    }();
    return path;
}

// The tone in another format, made by the ffmpeg command line once per process.
QString ToneAs(const QString& extension, const QStringList& arguments)
{
    // The name holds the extension but not the arguments, so the first call for an extension
    // settles the encoder and later calls get that same file whatever they pass. Two encodings of
    // one extension would need different names.
    const QString target = fixtures::TempPath(QStringLiteral("tone.") + extension);
    if (!QFile::exists(target))
        fixtures::FfmpegConvert(ToneWav(), target, arguments);
    return target;
}

// The frames ffprobe decodes from the file's first audio stream, -1 on failure.
qint64 ProbedFrames(const QString& path)
{
    QByteArray out;
    if (fixtures::Run(QStringLiteral("ffprobe"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                       QStringLiteral("a:0"), QStringLiteral("-show_entries"), QStringLiteral("frame=nb_samples"),
                       QStringLiteral("-of"), QStringLiteral("csv=p=0"), path},
                      &out) != 0)
        return -1;
    qint64 total = 0;
    // Each line holds one frame's sample count, so lines "1152," and "1152" add up to 2304. The
    // empty piece after the last newline converts to 0 and does no harm.
    for (const QByteArray& line : out.split('\n'))
        total += line.split(',').first().trimmed().toLongLong(); // some codecs add side data columns
    return total;
}

double Rms(const float* samples, size_t count)
{
    // Both channels go into one mean, and the sum is kept in double so that many small squares are
    // not lost to rounding. An empty buffer gives 0 instead of a division by zero.
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0;
}

// One row of the format table: the arguments choose ffmpeg's encoder, while codec is the name
// Probe must report, which can differ (libmp3lame writes mp3). The rate is set for Opus alone,
// which decodes at 48 kHz whatever the source had.
struct FormatCase {
    const char* extension;
    QStringList arguments;
    const char* codec;
    qint64 frameTolerance; // one codec frame
    int rate = 44100;
};

QStringList Codec(const char* name) { return {QStringLiteral("-c:a"), QLatin1String(name)}; }

} // namespace

TEST(AudioDecoderTest, DecodesEachFormatToTheLengthFfprobeGives)
{
    const FormatCase cases[] = {
        {"wav", {}, "pcm_s16le", 1},
        {"mp3", Codec("libmp3lame"), "mp3", 1152},
        {"ogg", Codec("libvorbis"), "vorbis", 2048},
        {"flac", {}, "flac", 4608},
        {"m4a", Codec("aac"), "aac", 1024},
        {"wma", Codec("wmav2"), "wmav2", 2048},
        {"aiff", {}, "pcm_s16be", 1},
        {"opus", Codec("libopus"), "opus", 960, 48000},
        {"wv", {}, "wavpack", 22050},
        {"ac3", {}, "ac3", 1536},
        {"mp2", {}, "mp2", 1152},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.extension);
        // ToneAs would name the same tone.wav as both source and target, so the WAV comes straight
        // from ToneWav().
        const QString path = QLatin1String(c.extension) == QLatin1String("wav")
                                 ? ToneWav()
                                 : ToneAs(QLatin1String(c.extension), c.arguments);
        const double probed = fixtures::ProbeDuration(path);
        const qint64 probedFrames = ProbedFrames(path);
        ASSERT_GT(probed, 0);
        ASSERT_GT(probedFrames, 0);

        MediaInfo info;
        ASSERT_TRUE(media::Probe(path, info).ok());
        EXPECT_EQ(info.codec, QLatin1String(c.codec));
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, 2);
        EXPECT_NEAR(info.durationSeconds, probed, 0.05);

        std::vector<float> pcm;
        // Zeros keep the file's own rate and channel count, so the frames can be compared with
        // ffprobe's count without any resampling between them.
        ASSERT_TRUE(media::DecodeAll(path, 0, 0, pcm).ok());
        const auto frames = static_cast<qint64>(pcm.size() / 2);
        EXPECT_NEAR(double(frames), double(probedFrames), double(c.frameTolerance));
        // Looser than the check before it, since encoders add delay and padding that ffprobe
        // counts too. For MP3 the margin is 2 * 1152 + 1024 = 3328 frames around 88200.
        EXPECT_NEAR(double(frames), ToneSeconds * c.rate, 2.0 * double(c.frameTolerance) + 1024);
        // A 0.5 sine has an RMS of 0.354; lossy codecs stay close to it.
        EXPECT_NEAR(Rms(pcm.data(), pcm.size()), 0.354, 0.02);
    }
}

TEST(AudioDecoderTest, Int16OutputOfWavIsBitExact)
{
    const QByteArray bytes = fixtures::ReadFile(ToneWav());
    // A plain PCM WAV has 44 bytes of headers before its samples: 12 for RIFF, 24 for the format
    // chunk and 8 for the data chunk's head. The offset holds as long as the fixture writes no
    // other chunk.
    const auto* original = reinterpret_cast<const int16_t*>(bytes.constData() + 44);
    const qint64 samples = (bytes.size() - 44) / 2;

    AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(ToneWav(), 0, 0, AudioDecoder::SampleFormat::Int16).ok());
    std::vector<int16_t> pcm(static_cast<size_t>(samples) + 100);
    qint64 got = 0;
    // read() counts frames, not samples, so the write position moves by two values per frame; 0
    // marks the end.
    while (qint64 n = decoder.read(pcm.data() + got * 2, 1000))
        got += n;
    ASSERT_EQ(got * 2, samples);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + samples, original));
    EXPECT_FALSE(decoder.hitDamage());
    float wrongType[4];
    EXPECT_EQ(decoder.read(wrongType, 2), 0); // the buffer type must match the open format
}

TEST(AudioDecoderTest, ResamplesMonoToStereoAtFullLevel)
{
    const QString path = fixtures::TempPath(QStringLiteral("mono22k.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(path, 1000.0, 1.0, 22050, 1, 0.5));
    AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(path, 44100, 2).ok());
    EXPECT_EQ(decoder.outputRate(), 44100);
    EXPECT_EQ(decoder.outputChannels(), 2);
    // info() goes on describing the source, while outputRate() and outputChannels() give the
    // converted side.
    EXPECT_EQ(decoder.info().sampleRate, 22050);
    EXPECT_EQ(decoder.info().channels, 1);

    std::vector<float> pcm(2 * 50000);
    qint64 frames = 0;
    while (qint64 n = decoder.read(pcm.data() + frames * 2, 4096))
        frames += n;
    EXPECT_NEAR(double(frames), 44100.0, 64.0);
    int crossings = 0;
    for (qint64 i = 0; i < frames; ++i) {
        ASSERT_EQ(pcm[size_t(2 * i)], pcm[size_t(2 * i + 1)]);
        // Counts sign changes between neighbouring left samples. A sine crosses zero twice a
        // cycle, so one second of 1000 Hz gives about 2000.
        if (i > 0 && (pcm[size_t(2 * i - 2)] < 0) != (pcm[size_t(2 * i)] < 0))
            ++crossings;
    }
    EXPECT_NEAR(crossings, 2000, 4); // still 1 kHz
    // Leaves out 2000 values, or 1000 frames, at each end, where the resampler's edges could lower
    // the mean. A mono source spread to stereo with a 3 dB cut would show 0.25 here instead of
    // 0.354.
    EXPECT_NEAR(Rms(pcm.data() + 2000, size_t(frames * 2 - 4000)), 0.354, 0.01);
}

TEST(AudioDecoderTest, SeekMatchesAStraightDecode)
{
    std::vector<float> straight;
    ASSERT_TRUE(media::DecodeAll(ToneWav(), 0, 0, straight).ok());
    AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(ToneWav()).ok());
    std::vector<float> buffer(2 * 3000);
    ASSERT_EQ(decoder.read(buffer.data(), 3000), 3000); // leaves converted audio behind that the seek must drop

    for (double seconds : {1.2345, 0.0, 0.5, 1.9}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(decoder.seek(seconds));
        // The target is rounded to the nearest frame: 1.2345 s is 54441.45 and becomes frame
        // 54441.
        const qint64 at = std::llround(seconds * 44100);
        EXPECT_EQ(decoder.positionFrames(), at);
        // Even 1.9 s leaves 88200 - 83790 = 4410 frames, so each target here wants the full 3000;
        // the minimum matters once a target lies closer to the end.
        const qint64 want = std::min<qint64>(3000, qint64(straight.size() / 2) - at);
        ASSERT_EQ(decoder.read(buffer.data(), 3000), want);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + want * 2, straight.begin() + at * 2));
        EXPECT_EQ(decoder.positionFrames(), at + want);
    }

    EXPECT_TRUE(decoder.seek(ToneSeconds + 5)); // past the end: nothing more to read
    EXPECT_EQ(decoder.read(buffer.data(), 3000), 0);
    ASSERT_TRUE(decoder.seek(0.25)); // and back again
    ASSERT_EQ(decoder.read(buffer.data(), 3000), 3000);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), straight.begin() + 11025 * 2));

    // Compressed files land within a codec frame of the target.
    AudioDecoder mp3;
    ASSERT_TRUE(mp3.open(ToneAs(QStringLiteral("mp3"), Codec("libmp3lame"))).ok());
    ASSERT_TRUE(mp3.seek(1.5));
    qint64 rest = 0;
    while (qint64 n = mp3.read(buffer.data(), 3000))
        rest += n;
    EXPECT_NEAR(double(rest), 0.5 * 44100, 1152 * 2);
}

TEST(AudioDecoderTest, DamagedAndMissingFilesGiveErrorsOrTheAudioBeforeTheDamage)
{
    const QString mp3 = ToneAs(QStringLiteral("mp3"), Codec("libmp3lame"));
    for (const QString& source : {ToneWav(), mp3}) {
        SCOPED_TRACE(source.toStdString());
        const QByteArray whole = fixtures::ReadFile(source);
        const QString cut = source + QStringLiteral(".cut.") + QFileInfo(source).suffix();
        ASSERT_TRUE(fixtures::WriteFile(cut, whole.left(whole.size() / 2)));
        std::vector<float> pcm;
        ASSERT_TRUE(media::DecodeAll(cut, 0, 0, pcm).ok());
        EXPECT_NEAR(double(pcm.size() / 2), ToneSeconds / 2 * 44100, 2 * 1152);
    }

    // Garbage over the middle of compressed files: the audio around it still comes out, without a hang.
    std::mt19937 random(7);
    for (const char* extension : {"mp3", "ogg", "flac", "m4a"}) {
        SCOPED_TRACE(extension);
        QByteArray bytes = fixtures::ReadFile(ToneAs(QLatin1String(extension), {}));
        // With more than 8000 bytes the half behind the middle is at least 4000 long, so the 3000
        // overwritten below stay inside the array.
        ASSERT_GT(bytes.size(), 8000);
        for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 3000; ++i)
            bytes[i] = static_cast<char>(random());
        const QString spoiled = fixtures::TempPath(QStringLiteral("spoiled.") + QLatin1String(extension));
        ASSERT_TRUE(fixtures::WriteFile(spoiled, bytes));
        std::vector<float> pcm;
        const Status status = media::DecodeAll(spoiled, 0, 0, pcm);
        // An error is an accepted outcome for a spoiled file. A decode that reports success must
        // hold over 40 percent of the tone, 35280 frames.
        if (status.ok()) {
            EXPECT_GT(pcm.size() / 2, size_t(ToneSeconds * 44100 * 0.4));
        }
    }

    // A VBR header that claims 2^31 frames (a year and a half) in a file of a few kilobytes: the claim is
    // only a hint, so it may not make the decoder set gigabytes aside.
    {
        QByteArray bytes = fixtures::ReadFile(mp3);
        // LAME marks this header "Xing" in a variable-rate file and "Info" in a constant-rate one,
        // so either may be present.
        const qsizetype xing = bytes.indexOf("Xing") >= 0 ? bytes.indexOf("Xing") : bytes.indexOf("Info");
        ASSERT_GT(xing, 0);
        // Four flag bytes follow the four-letter mark, highest first, so bit 0 of the byte at +7
        // says whether a frame count comes next at +8. The loop then writes 7F FF FF FF there,
        // which is 2147483647.
        ASSERT_TRUE(bytes[xing + 7] & 1); // the frame count is there
        for (int i = 0; i < 4; ++i)
            bytes[xing + 8 + i] = i == 0 ? '\x7F' : '\xFF';
        const QString claiming = fixtures::TempPath(QStringLiteral("claiming.mp3"));
        ASSERT_TRUE(fixtures::WriteFile(claiming, bytes));
        MediaInfo info;
        ASSERT_TRUE(media::Probe(claiming, info).ok());
        // Shows that the false count was really taken up: at 1152 samples a frame it makes about
        // 5.6e7 seconds. Without this the memory check below would prove nothing.
        ASSERT_GT(info.durationSeconds, 1e7);
        std::vector<float> pcm;
        ASSERT_TRUE(media::DecodeAll(claiming, 44100, 2, pcm).ok());
        EXPECT_NEAR(double(pcm.size() / 2), ToneSeconds * 44100, 2 * 1152);
        // Capacity, not size, reveals a reservation made from the claim. The real audio needs only
        // about 88200 * 2 * 4 = 705600 bytes.
        EXPECT_LT(pcm.capacity() * sizeof(float), size_t(512) << 20);
    }

    QByteArray garbage(64 * 1024, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    const QString garbagePath = fixtures::TempPath(QStringLiteral("garbage.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(garbagePath, garbage));
    std::vector<float> pcm;
    EXPECT_EQ(media::DecodeAll(garbagePath, 0, 0, pcm).code, Status::NotAudio);

    const QString text = fixtures::TempPath(QStringLiteral("notes.wav"));
    ASSERT_TRUE(fixtures::WriteFile(text, "this is not audio\n"));
    MediaInfo info;
    EXPECT_EQ(media::Probe(text, info).code, Status::NotAudio);
    EXPECT_EQ(media::Probe(fixtures::TempPath(QStringLiteral("missing.mp3")), info).code, Status::NotFound);
    AudioDecoder decoder;
    EXPECT_FALSE(decoder.open(fixtures::TempPath(QStringLiteral("missing.mp3"))).ok());
    EXPECT_FALSE(decoder.isOpen());
    // After a failed open the decoder stays closed, and a read gives 0 frames, the same as at the
    // end of a file.
    EXPECT_EQ(decoder.read(pcm.data(), 1), 0);
}

TEST(AudioDecoderTest, ProbeReadsTagsAndSkipsCoverArt)
{
    const QString cover = fixtures::TempPath(QStringLiteral("cover.png"));
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(cover));
    const QString mp3 = ToneAs(QStringLiteral("mp3"), Codec("libmp3lame"));
    const QString tagged = fixtures::TempPath(QStringLiteral("tagged.mp3"));
    // The picture is the second input but is mapped first, so it becomes stream 0 and the audio
    // stream 1; a probe that simply took the first stream would not report mp3. Copying the
    // streams keeps the MP3 frames as they were, so the length check at the end still applies.
    ASSERT_TRUE(fixtures::FfmpegConvert(mp3, tagged,
                                        {QStringLiteral("-i"),
                                         cover,
                                         QStringLiteral("-map"),
                                         QStringLiteral("1:v"),
                                         QStringLiteral("-map"),
                                         QStringLiteral("0:a"),
                                         QStringLiteral("-c"),
                                         QStringLiteral("copy"),
                                         QStringLiteral("-disposition:v"),
                                         QStringLiteral("attached_pic"),
                                         QStringLiteral("-metadata"),
                                         QStringLiteral("title=Night Train"),
                                         QStringLiteral("-metadata"),
                                         QStringLiteral("artist=The Lanterns"),
                                         QStringLiteral("-metadata"),
                                         QStringLiteral("album=Harbour Lights"),
                                         QStringLiteral("-metadata"),
                                         QStringLiteral("date=1999"),
                                         QStringLiteral("-metadata"),
                                         QStringLiteral("track=4")}));
    MediaInfo info;
    ASSERT_TRUE(media::Probe(tagged, info).ok());
    EXPECT_EQ(info.title, QStringLiteral("Night Train"));
    EXPECT_EQ(info.artist, QStringLiteral("The Lanterns"));
    EXPECT_EQ(info.album, QStringLiteral("Harbour Lights"));
    EXPECT_EQ(info.year, QStringLiteral("1999"));
    EXPECT_EQ(info.track, QStringLiteral("4"));
    EXPECT_EQ(info.codec, QStringLiteral("mp3"));
    EXPECT_GT(info.bitRate, 0);

    std::vector<float> pcm;
    ASSERT_TRUE(media::DecodeAll(tagged, 0, 0, pcm).ok());
    EXPECT_NEAR(double(pcm.size() / 2), ToneSeconds * 44100, 2 * 1152);
}
