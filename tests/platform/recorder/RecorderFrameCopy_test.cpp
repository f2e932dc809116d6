// The recorder's exports of a loaded MP3: unchanged ranges written as MP3 at the file's own rate and
// channels are the file's frames (checked by ffmpeg's decoder: the pieces played one after another are
// the loaded sound), while edited ranges, another rate and joins are encoded again.
#include "common/Fixtures.h"
#include "media/Mp3Stream.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

using recorder::ActiveSoundRecorder;

namespace {

// The 16-bit samples ffmpeg decodes from a file of the format, interleaved.
std::vector<int16_t> Decode(const QString& path, const QString& format = QStringLiteral("mp3"))
{
    QByteArray out;
    if (fixtures::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                                 format, QStringLiteral("-i"), path, QStringLiteral("-f"),
                                                 QStringLiteral("s16le"), QStringLiteral("-")},
                      &out) != 0)
        return {};
    std::vector<int16_t> samples(size_t(out.size()) / 2);
    std::memcpy(samples.data(), out.constData(), samples.size() * 2);
    return samples;
}

QString Mp3(const QString& name, int seconds, int rate, const QString& bitRate, const QStringList& more = {})
{
    const QString path = fixtures::TempPath(name);
    const QString graph =
        QStringLiteral("aevalsrc='0.4*sin(2*PI*(300+30*t)*t)|0.3*sin(2*PI*(500-20*t)*t)+0.1*random(0)':s=%1:d=%2").arg(rate).arg(seconds);
    QStringList args{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"), graph, QStringLiteral("-c:a"),
                     QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), bitRate};
    args << more << path;
    return fixtures::Run(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

bool Load(ActiveSoundRecorder& r, const QString& path)
{
    int done = -1;
    const auto c = QObject::connect(&r, &ActiveSoundRecorder::ConvertDone, [&](int code) { done = code; });
    r.SetLoadMode(1);
    const bool started = r.ConvertFile(44100, 2, 16, fixtures::TempPath(QStringLiteral("scratch.wav")), path) == 0;
    const bool ok = started && QTest::qWaitFor([&] { return done >= 0; }, 60000) && done == 0;
    QObject::disconnect(c);
    // the frames of the file are found beside its decoding; an export before that encodes
    QTest::qWait(200);
    return ok;
}

bool Export(ActiveSoundRecorder& r, int rate, int startMs, int endMs, const QString& path)
{
    int done = -1;
    const auto c = QObject::connect(&r, &ActiveSoundRecorder::ExportDone, [&](int code) { done = code; });
    r.Editor.ExportRange(rate, 2, 16, startMs, endMs, path);
    const bool ok = QTest::qWaitFor([&] { return done >= 0; }, 60000) && done == 0;
    QObject::disconnect(c);
    return ok;
}

// The piece's audio frames (after the Info frame and any reservoir carrier) lie in the source as they are.
bool FramesCopied(const QString& piece, const QByteArray& source)
{
    const auto stream = media::Mp3Stream::Scan(piece);
    if (!stream || stream->frames.size() < 3)
        return false;
    const QByteArray bytes = fixtures::ReadFile(piece);
    const qint64 at = stream->frames[1].offset; // the first frame may be the carrier
    return source.contains(bytes.mid(at));
}

int BitRateIndex(const QString& path)
{
    const auto stream = media::Mp3Stream::Scan(path);
    return stream ? stream->frames[stream->frames.size() / 2].bitRateIndex : -1;
}

TEST(RecorderFrameCopy, SplitsOfALoadedMp3AreItsFramesAndPlayBackAsTheLoadedSound)
{
    const QString source = Mp3(QStringLiteral("source.mp3"), 20, 44100, QStringLiteral("128k"));
    ASSERT_FALSE(source.isEmpty());
    ActiveSoundRecorder r;
    ASSERT_TRUE(Load(r, source));
    r.ExportFormat = 2;
    r.Mp3Mode = 1;
    r.Mp3Bitrate = 320000; // an encoded piece would show it
    const QByteArray sourceBytes = fixtures::ReadFile(source);
    const std::vector<int> cuts{0, 3000, 7777, 15020, -1};
    std::vector<int16_t> joined;
    std::vector<size_t> joins;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        SCOPED_TRACE(i);
        const QString piece = fixtures::TempPath(QStringLiteral("split%1.MP3").arg(i));
        ASSERT_TRUE(Export(r, 44100, cuts[i], cuts[i + 1], piece));
        EXPECT_TRUE(FramesCopied(piece, sourceBytes));
        EXPECT_EQ(BitRateIndex(piece), 9); // 128 kbit/s
        joins.push_back(joined.size() / 2);
        const std::vector<int16_t> decoded = Decode(piece);
        joined.insert(joined.end(), decoded.begin(), decoded.end());
    }
    const std::vector<int16_t> whole = Decode(source);
    ASSERT_EQ(joined.size(), whole.size());
    size_t differing = 0;
    for (size_t f = 0; f < whole.size() / 2; ++f) {
        const bool nearCut = std::any_of(joins.begin() + 1, joins.end(), [&](size_t j) { return f + 1152 > j && f < j + 1152; });
        if (!nearCut && (joined[2 * f] != whole[2 * f] || joined[2 * f + 1] != whole[2 * f + 1]))
            ++differing;
    }
    EXPECT_EQ(differing, 0u);

    // The whole sound, unedited, is the file's frames too; another rate is encoded.
    const QString complete = fixtures::TempPath(QStringLiteral("complete.MP3"));
    ASSERT_TRUE(Export(r, 44100, 0, -1, complete));
    EXPECT_EQ(media::Mp3Stream::Scan(complete)->frames.size(), media::Mp3Stream::Scan(source)->frames.size());
    const QString other = fixtures::TempPath(QStringLiteral("other.MP3"));
    ASSERT_TRUE(Export(r, 48000, 0, 5000, other));
    EXPECT_EQ(media::Mp3Stream::Scan(other)->sampleRate(), 48000);

    // Silence inserted at 4 s: a range over it is encoded, one before it still copied.
    int at = 4000;
    r.Editor.InsertSilence(at, 500);
    const QString edited = fixtures::TempPath(QStringLiteral("edited.MP3"));
    ASSERT_TRUE(Export(r, 44100, 3000, 6000, edited));
    EXPECT_EQ(BitRateIndex(edited), 14); // 320 kbit/s
    const QString before = fixtures::TempPath(QStringLiteral("before.MP3"));
    ASSERT_TRUE(Export(r, 44100, 0, 3900, before));
    EXPECT_TRUE(FramesCopied(before, sourceBytes));
}

// MP3 exports at 320 kbit/s, which shows in a file encoded (a copied one has its source's rate).
void ExportMp3At320(ActiveSoundRecorder& r)
{
    r.ExportFormat = 2;
    r.Mp3Mode = 1;
    r.Mp3Bitrate = 320000;
}

// The editor's sound, as its WAV export writes it.
std::vector<int16_t> HeldSound(ActiveSoundRecorder& r)
{
    const QString wav = fixtures::TempPath(QStringLiteral("held.wav"));
    const int format = std::exchange(r.ExportFormat, 1);
    const bool exported = Export(r, 44100, 0, -1, wav);
    r.ExportFormat = format;
    return exported ? Decode(wav, QStringLiteral("wav")) : std::vector<int16_t>{};
}

// Blocks of 1,152 stereo frames in which `saved` strays from `held` by more than a tenth of the held
// sound's energy there (a gap or a shift strays by about twice it).
int StrayingBlocks(const std::vector<int16_t>& held, const std::vector<int16_t>& saved)
{
    constexpr size_t Block = 1152 * 2;
    int straying = 0;
    for (size_t at = 0; at + Block <= std::min(held.size(), saved.size()); at += Block) {
        double signal = 0;
        double error = 0;
        for (size_t i = at; i < at + Block; ++i) {
            signal += double(held[i]) * held[i];
            error += (double(saved[i]) - held[i]) * (double(saved[i]) - held[i]);
        }
        straying += error * 10 > signal ? 1 : 0;
    }
    return straying;
}

// A 10 s MP3 joined to a 6 s one and saved as MP3 plays as the editor holds it, with no gap at the seam:
// the second file's frames cannot follow the first's without one, so the join is encoded. A file without
// a LAME tag saved whole is its frames and keeps its first samples. Files of other rates are encoded.
TEST(RecorderFrameCopy, JoinedMp3sPlayAsTheEditorsSound)
{
    const QString a = Mp3(QStringLiteral("a.mp3"), 10, 44100, QStringLiteral("128k"));
    const QString b = Mp3(QStringLiteral("b.mp3"), 6, 44100, QStringLiteral("128k"));
    const QString c = Mp3(QStringLiteral("c.mp3"), 3, 48000, QStringLiteral("128k"));
    const QString untagged = Mp3(QStringLiteral("untagged.mp3"), 3, 44100, QStringLiteral("128k"),
                                 {QStringLiteral("-write_xing"), QStringLiteral("0")});
    ActiveSoundRecorder r;
    ASSERT_TRUE(Load(r, a));
    ASSERT_TRUE(Load(r, b));
    ExportMp3At320(r);
    const QString joined = fixtures::TempPath(QStringLiteral("ab.MP3"));
    ASSERT_TRUE(Export(r, 44100, 0, -1, joined));
    EXPECT_EQ(BitRateIndex(joined), 14); // 320 kbit/s
    const std::vector<int16_t> held = HeldSound(r);
    const std::vector<int16_t> saved = Decode(joined);
    ASSERT_EQ(held.size(), Decode(a).size() + Decode(b).size());
    EXPECT_EQ(saved.size(), held.size());
    EXPECT_EQ(StrayingBlocks(held, saved), 0);

    ASSERT_TRUE(Load(r, c)); // 48000 Hz, taken in at the editor's 44100
    const QString mixed = fixtures::TempPath(QStringLiteral("abc.MP3"));
    ASSERT_TRUE(Export(r, 44100, 0, -1, mixed));
    EXPECT_EQ(BitRateIndex(mixed), 14);

    ActiveSoundRecorder alone;
    ASSERT_TRUE(Load(alone, untagged));
    ExportMp3At320(alone);
    const QString whole = fixtures::TempPath(QStringLiteral("untagged-whole.MP3"));
    ASSERT_TRUE(Export(alone, 44100, 0, -1, whole));
    EXPECT_TRUE(FramesCopied(whole, fixtures::ReadFile(untagged)));
    EXPECT_EQ(Decode(whole), HeldSound(alone));
}

} // namespace
