// MP3 pieces cut by copying frames, checked with ffmpeg's decoder: played one after another they give
// the source's decoded samples (away from the cuts, where the first frame's overlap may differ), their
// frames are the source's bytes, and each piece's length is what its Info frame says.
#include "media/Mp3Cut.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <cstring>

namespace {

// The 16-bit samples ffmpeg decodes from an MP3 file, interleaved (named as MP3: a piece of a few
// frames is too short for its format guess).
std::vector<int16_t> Decode(const QString& path)
{
    QByteArray out;
    if (fixtures::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                                 QStringLiteral("mp3"), QStringLiteral("-i"), path,
                                                 QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")},
                      &out) != 0)
        return {};
    std::vector<int16_t> samples(size_t(out.size()) / 2);
    std::memcpy(samples.data(), out.constData(), samples.size() * 2);
    return samples;
}

// A sound with changing content (a sweep over noise), so the encoder uses its bit reservoir.
QString EncodedSource(const QString& name, const QStringList& encoder, int rate, int channels, int seconds)
{
    const QString path = fixtures::TempPath(name);
    const QString graph = QStringLiteral("aevalsrc='0.4*sin(2*PI*(200+40*t)*t)+0.2*random(0)-0.1':s=%1:d=%2").arg(rate).arg(seconds);
    QStringList args{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"), graph, QStringLiteral("-ac"), QString::number(channels),
                     QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
    args << encoder << path;
    return fixtures::Run(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

struct Source {
    const char* name;
    QStringList encoder;
    int rate;
    int channels;
};


TEST(Mp3Cut, PiecesDecodeToTheSourceAndCopyItsFrames)
{
    const Source sources[] = {
        {"cbr128.mp3", {QStringLiteral("-b:a"), QStringLiteral("128k")}, 44100, 2},
        {"vbr.mp3", {QStringLiteral("-q:a"), QStringLiteral("2")}, 44100, 2},
        {"low48mono.mp3", {QStringLiteral("-b:a"), QStringLiteral("32k")}, 48000, 1},
        {"mpeg2.mp3", {QStringLiteral("-b:a"), QStringLiteral("48k")}, 22050, 2},
        // no LAME tag: decoders play its first samples, the decoder's own delay among them
        {"notag.mp3", {QStringLiteral("-b:a"), QStringLiteral("128k"), QStringLiteral("-write_xing"), QStringLiteral("0")}, 44100, 2},
    };
    for (const Source& src : sources) {
        SCOPED_TRACE(src.name);
        const QString path = EncodedSource(QString::fromLatin1(src.name), src.encoder, src.rate, src.channels, 12);
        ASSERT_FALSE(path.isEmpty());
        media::Status status;
        const auto stream = media::Mp3Stream::Scan(path, &status);
        ASSERT_TRUE(stream) << status.message.toStdString();
        EXPECT_EQ(stream->sampleRate(), src.rate);
        EXPECT_EQ(stream->channels(), src.channels);
        const std::vector<int16_t> whole = Decode(path);
        const qint64 frames = qint64(whole.size()) / src.channels;
        ASSERT_EQ(stream->samples(), frames);

        // Cuts anywhere, one closer to the start than a frame, one at a tenth of a second.
        const qint64 rate = src.rate;
        const std::vector<qint64> cuts{0, rate / 10, rate * 2 + 333, rate * 5 + 17, rate * 9 + 700, frames};
        const QByteArray sourceBytes = fixtures::ReadFile(path);
        std::vector<int16_t> joined;
        std::vector<qint64> joins;
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            SCOPED_TRACE(i);
            const auto plan = media::PlanMp3Cut({stream, cuts[i], cuts[i + 1]});
            ASSERT_TRUE(plan);
            const QString piece = fixtures::TempPath(QStringLiteral("piece%1-%2").arg(i).arg(QString::fromLatin1(src.name)));
            std::atomic<bool> cancel{false};
            ASSERT_TRUE(media::WriteMp3Cut(*plan, piece, cancel).ok());
            const std::vector<int16_t> decoded = Decode(piece);
            EXPECT_EQ(qint64(decoded.size()) / src.channels, plan->samples);
            // Its cut lies within half a frame of the one asked for.
            if (i > 0) {
                EXPECT_LE(std::abs(qint64(joined.size()) / src.channels - cuts[i]), stream->samplesPerFrame() / 2);
            }
            joins.push_back(qint64(joined.size()) / src.channels);
            joined.insert(joined.end(), decoded.begin(), decoded.end());

            // After the Info frame (and the silent frame): the source's own frames, byte for byte.
            const auto cut = media::Mp3Stream::Scan(piece);
            ASSERT_TRUE(cut);
            EXPECT_EQ(cut->encoderDelay, plan->delay);
            EXPECT_EQ(cut->encoderPadding, plan->padding);
            const media::Mp3Run& run = plan->run;
            const size_t carrier = plan->silentFrame ? 1 : 0;
            ASSERT_EQ(cut->frames.size(), run.endFrame - run.firstFrame + carrier);
            const qint64 from = stream->frames[size_t(run.firstFrame)].offset;
            const qint64 at = cut->frames[carrier].offset;
            const qint64 size = cut->frames.back().offset + cut->frames.back().size - at;
            EXPECT_EQ(fixtures::ReadFile(piece).mid(at), sourceBytes.mid(from, size));
        }
        ASSERT_EQ(joined.size(), whole.size());
        const qint64 spf = stream->samplesPerFrame();
        qint64 differing = 0;
        for (qint64 f = 0; f < frames; ++f) {
            const bool nearCut = std::any_of(joins.begin(), joins.end(), [&](qint64 j) { return j > 0 && std::abs(f - j) < spf; });
            for (int c = 0; c < src.channels; ++c)
                if (!nearCut && joined[size_t(f * src.channels + c)] != whole[size_t(f * src.channels + c)])
                    ++differing;
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(Mp3Cut, OtherFilesAndEmptyPiecesAreRefused)
{
    const QString a = EncodedSource(QStringLiteral("a.mp3"), {QStringLiteral("-b:a"), QStringLiteral("128k")}, 44100, 2, 3);
    const QString wav = fixtures::TempPath(QStringLiteral("d.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(wav, 440, 1));
    const auto sa = media::Mp3Stream::Scan(a);
    ASSERT_TRUE(sa);
    media::Status status;
    EXPECT_FALSE(media::Mp3Stream::Scan(wav, &status));
    EXPECT_EQ(status.code, media::Status::NotAudio);
    EXPECT_FALSE(media::PlanMp3Cut({sa, 1000, 1000}));
    EXPECT_FALSE(media::PlanMp3Cut({nullptr, 0, 1000}));
}

} // namespace
