// The wave editor's effects and its span-only history, on small int16 fixtures; levels checked by sox.
#include "common/Fixtures.h"
#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/SoundClipboard.h"
#include "wavplayer/WaveEffects.h"
#include "wavplayer/WaveformView.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace wavplayer;

namespace {

Samples Tone(double hz, double seconds, int rate = 44100, int channels = 2, double amp = 0.5)
{
    // The product is cut to whole frames, so 0.25 s at 22050 Hz gives 5512 frames, not 5512.5.
    // Tests that count frames rely on this rounding.
    const size_t frames = static_cast<size_t>(seconds * rate);
    // The samples are interleaved: frame f starts at index f * channels, and its channels all get
    // the same value. amp must stay within 1 for the result to fit in int16.
    Samples out(frames * channels);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out[f * channels + c] = static_cast<int16_t>(std::lround(amp * 32767 * std::sin(2 * M_PI * hz * f / rate)));
    return out;
}

// The frequency with the most zero crossings per second, from channel 0.
double Frequency(const Samples& s, int channels, int rate)
{
    // Zero counts as positive here, so a sample of exactly 0 between two signs adds one crossing,
    // not two.
    int crossings = 0;
    const size_t frames = s.size() / channels;
    for (size_t f = 1; f < frames; ++f)
        if ((s[(f - 1) * channels] < 0) != (s[f * channels] < 0))
            ++crossings;
    // A sine crosses zero twice per period, hence the division by 2 before dividing by the
    // seconds. 440 Hz over 2 s has about 1760 crossings: 1760 / 2 / 2 = 440.
    return crossings / 2.0 / (static_cast<double>(frames) / rate);
}

// Measures the peak with a program that shares no code with the editor, as a fraction of full
// scale. The path stands between single quotes in a shell command, so it must not contain one
// itself.
double SoxMaximumAmplitude(const QString& path)
{
    QByteArray out;
    // sox prints its statistics on stderr: go through the shell to read them
    fixtures::Run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sox '%1' -n stat 2>&1").arg(path)},
                  &out);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Maximum amplitude:\\s*([-0-9.]+)")).match(QString::fromLatin1(out));
    // No match, as when sox could not run or read the file, gives -1, which is far from the peak a
    // caller expects and so fails its check.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

// A copy of `block` changed in place by `effect`, fed in stretches of `stretch` samples (the way a long
// span comes from the sound's blocks); `effect` gets each stretch and its first frame.
template <class Effect> Samples Applied(Samples block, Effect effect, size_t stretch = SIZE_MAX, int channels = 2)
{
    // The default stretch makes one pass: at becomes SIZE_MAX after it and ends the loop. A
    // smaller stretch must be a multiple of channels, or a stretch would begin in the middle of a
    // frame. With 10 samples, 2 channels and a stretch of 4, the effect gets 4, 4 and 2 samples
    // with first frames 0, 2 and 4.
    for (size_t at = 0; at < block.size(); at += stretch) {
        const size_t n = std::min(stretch, block.size() - at);
        effect(std::span<int16_t>(block.data() + at, n), static_cast<long long>(at) / channels);
    }
    return block;
}

TEST(WaveEffects, LevelEffectsSaturateScaleAndInvert)
{
    // The pairs test three cases: room to grow, overflow when amplified, and the two ends of
    // int16, which are not symmetric.
    const Samples block = {10000, -10000, 30000, -30000, 32767, -32768};
    // 30000 * 1.25 is 37500, which must stop at 32767 rather than wrap round to a negative sample;
    // -37500 stops at -32768.
    EXPECT_EQ(Applied(block, [](auto s, long long) { Amplify(s, 125); }),
              (Samples{12500, -12500, 32767, -32768, 32767, -32768}));
    // 32767 * 0.75 is 24575.25 and comes out as 24575, while -32768 * 0.75 is exactly -24576.
    EXPECT_EQ(Applied(block, [](auto s, long long) { Amplify(s, 75); }),
              (Samples{7500, -7500, 22500, -22500, 24575, -24576}));
    // -32768 has no positive counterpart in int16, so its inverse is held at 32767 and inverting
    // twice does not bring it back.
    EXPECT_EQ(Applied(block, [](auto s, long long) { Invert(s); }),
              (Samples{-10000, 10000, -30000, 30000, -32767, 32767}));
    EXPECT_EQ(Applied(block, [](auto s, long long) { Silence(s); }), Samples(6, 0));
    // Silence has a peak of 0, so no factor can raise it to 98 percent; the block must come back
    // unchanged.
    EXPECT_EQ(Applied(Samples(8, 0), [](auto s, long long) { Normalize(s, Peak(s), 98); }), Samples(8, 0));
    // a fade runs from its first level on the first frame to its second on the last, in stretches or not
    const auto fade = [](auto s, long long first) { Fade(s, 2, first, 5, 0, 100); };
    // Five stereo frames fade from 0 to 100 percent: samples 0 and 1 are the first frame, 8 and 9
    // the last. Both channels of a frame get the same level.
    const Samples faded = Applied(Samples(10, 20000), fade);
    EXPECT_EQ(faded.front(), 0);
    EXPECT_EQ(faded[1], 0);
    EXPECT_EQ(faded[8], 20000);
    EXPECT_EQ(faded.back(), 20000);
    // In stretches of 4 samples the calls start at frames 0, 2 and 4. The result matches because
    // the fade takes its level from the frame's place in the whole span, not in the stretch.
    EXPECT_EQ(Applied(Samples(10, 20000), fade, 4), faded);
    // echo: the sound 10 ms later carries the amplitude's share of it, across stretches as well
    Samples impulse(2 * 4410, 0);
    // A single non-zero sample makes the repeats easy to find, since whatever else is non-zero
    // later comes from the echo.
    impulse[0] = 20000;
    Echo whole(2, 44100, 10, 50);
    const Samples echoed = Applied(impulse, [&](auto s, long long) { whole(s); });
    // 10 ms at 44100 Hz is 441 frames, or 882 stereo samples, and half of 20000 is 10000.
    EXPECT_EQ(echoed[2 * 441], 10000);
    // The echo is itself echoed: 10000 halves again to 5000 after another 441 frames.
    EXPECT_EQ(echoed[4 * 441], 5000);
    // A fresh Echo is needed because the object carries the delayed sound from call to call. The
    // stretches of 300 samples are shorter than the delay of 882, so a repeat always comes from an
    // earlier stretch. The lambda captures by reference to keep one object for the whole pass.
    Echo pieces(2, 44100, 10, 50);
    EXPECT_EQ(Applied(impulse, [&](auto s, long long) { pieces(s); }, 300), echoed);
}

TEST(WaveEffects, NormalizeReachesTheAskedPeakAsSoxMeasuresIt)
{
    // Peak(s) sees the whole tone because Applied gets no stretch size. If the tone were split,
    // each stretch would be scaled by its own peak and the levels would jump between them.
    const Samples normal = Applied(Tone(440, 0.5, 44100, 2, 0.3), [](auto s, long long) { Normalize(s, Peak(s), 98); });
    const QString path = fixtures::TempPath(QStringLiteral("normal.wav"));
    ASSERT_TRUE(fixtures::WriteWav(path, std::vector<int16_t>(normal.begin(), normal.end()), 44100, 2));
    EXPECT_NEAR(SoxMaximumAmplitude(path), 0.98, 0.0005);
}

TEST(WaveEffects, StretchKeepsThePitchAndChangesTheLength)
{
    const Samples tone = Tone(440, 2.0);
    // fed in stretches of odd sizes, as a span comes from the sound's blocks
    for (const size_t stretch : {tone.size(), size_t(2 * 5000), size_t(2 * 70000)}) {
        SCOPED_TRACE(stretch);
        Samples longer;
        // The stretcher is told the total number of input frames up front. Its callback receives a
        // count of frames, so the stereo samples end at s + frames * 2.
        Stretcher stretcher(2, 44100, 120, static_cast<long long>(tone.size() / 2),
                            [&](const int16_t* s, long long frames) { longer.insert(longer.end(), s, s + frames * 2); });
        for (size_t at = 0; at < tone.size(); at += stretch)
            stretcher(std::span<const int16_t>(tone).subspan(at, std::min(stretch, tone.size() - at)));
        // The input ends here; the output's length is settled and may be checked only after this
        // call.
        stretcher.finish();
        // 88200 frames at 120 percent make 105840, however the input was split.
        EXPECT_EQ(longer.size(), static_cast<size_t>(std::llround(tone.size() / 2 * 1.2)) * 2);
        // Merely playing the samples slower would also give the right length, but at 440 / 1.2,
        // about 367 Hz, well outside the 2 percent allowed.
        EXPECT_NEAR(Frequency(longer, 2, 44100), 440, 440 * 0.02);
    }
}

TEST(WaveEffects, ConvertPcmChangesRateAndChannels)
{
    const Samples mono = Tone(1000, 1.0, 22050, 1);
    const Samples stereo = ConvertPcm(mono, 22050, 1, 44100, 2);
    // One second stays one second, so 22050 mono frames become about 44100 stereo ones; the margin
    // of 64 frames leaves room for the converter's edges.
    EXPECT_NEAR(static_cast<double>(stereo.size()) / 2, 44100, 64);
    // Frames copied without resampling would sound an octave too high, at 2000 Hz.
    EXPECT_NEAR(Frequency(stereo, 2, 44100), 1000, 20);
}

class WavPlayerEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        player.NewFile(44100, 2);
        // a ramp, so any moved or changed sample shows
        Samples ramp(2 * 44100);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<int16_t>(static_cast<int>(i % 60000) - 30000);
        const QString path = fixtures::TempPath(QStringLiteral("ramp.wav"));
        ASSERT_TRUE(fixtures::WriteWav(path, std::vector<int16_t>(ramp.begin(), ramp.end()), 44100, 2));
        ASSERT_TRUE(player.OpenFile(path));
        // The reference is read back from the player after loading, so later comparisons measure
        // the edits alone.
        original = player.sound().copy(0, player.SampleCount());
    }
    // Positions are frames and the end is exclusive: select(100, 200) covers 100 frames, which are
    // 200 stereo samples.
    void select(long long a, long long b)
    {
        player.setSelectionStart(a);
        player.setSelectionEnd(b);
        player.setSelectionActive(true);
    }
    NCTWavPlayer player;
    Samples original;
};

TEST_F(WavPlayerEdits, EveryEditUndoesToIdenticalBytesAndRedoes)
{
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"amplify", [&] { player.Amplify(125); }},
        {"silence", [&] { player.Silence(); }},
        {"insert",
         [&] {
             player.setCursorPosition(100);
             player.InsertSilence(500);
         }},
        {"fade", [&] { player.Fade(0, 100); }},
        {"invert", [&] { player.Invert(); }},
        {"reverse", [&] { player.Reverse(); }},
        {"normalize", [&] { player.Normalize(98); }},
        {"echo", [&] { player.Echo(150, 30); }},
        {"stretch", [&] { player.Stretch(120); }},
        {"cut", [&] { player.Cut(); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        select(1000, 30000);
        edit();
        const Samples edited = player.sound().copy(0, player.SampleCount());
        // An edit that did nothing would pass the undo and redo checks below, so it has to be
        // ruled out first.
        EXPECT_NE(edited, original);
        ASSERT_TRUE(player.CanUndo());
        player.Undo();
        EXPECT_EQ(player.sound().copy(0, player.SampleCount()), original);
        ASSERT_TRUE(player.CanRedo());
        player.Redo();
        EXPECT_EQ(player.sound().copy(0, player.SampleCount()), edited);
        player.Undo();
        // A single undo must empty the list: an edit is one step, even when it is made of several
        // changes. It also means that the next edit starts from the original sound.
        EXPECT_FALSE(player.CanUndo());
    }
}

// Stretch and mix make new blocks for spans that cross block edges, with the history in block files: the
// frames outside the span stay, the mix is the plain mix, and undo and redo bring back the same bytes.
TEST(WavPlayerBlockEdits, StretchAndMixAcrossBlockEdgesUndoAndRedoBitExact)
{
    constexpr long long B = WaveSound::BlockFrames;
    // Three full blocks and a short last one of 777 frames, so that spans can cross inner edges
    // and also reach a partly filled block.
    Samples numbered(static_cast<size_t>(3 * B + 777) * 2);
    for (size_t i = 0; i < numbered.size(); ++i)
        numbered[i] = static_cast<int16_t>((static_cast<long long>(i) * 7) % 65536 - 32768);
    QTemporaryDir folder;
    NCTWavPlayer player;
    // The folder is set before the sound so that the history of the edits goes to files. It is
    // declared before the player and therefore removed after the player is destroyed.
    player.setBlockFolder(folder.path());
    player.SetSound(44100, 2, numbered);
    const long long total = player.SampleCount();
    // The clip is 300 frames longer than a block, so it crosses an edge when mixed in at B - 500,
    // and it is the sound's end read backwards, so it differs from what it is mixed with.
    const Samples clip(numbered.rbegin(), numbered.rbegin() + 2 * (B + 300));
    SoundClipboard() = {44100, 2, clip};
    const auto mixedAt = [&](long long at) {
        // The clip may reach past the end of the sound. At total - 100 just 100 frames are left
        // under it, and without this limit the iterators below would run beyond numbered.
        const long long count = std::min<long long>(clip.size() / 2, total - at);
        Samples expected(numbered.begin(), numbered.begin() + at * 2);
        const Samples mixed = Mix(Samples(numbered.begin() + at * 2, numbered.begin() + (at + count) * 2), clip, 50, 50);
        expected.insert(expected.end(), mixed.begin(), mixed.end());
        expected.insert(expected.end(), numbered.begin() + (at + count) * 2, numbered.end());
        return expected;
    };
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<void(const Samples&)> check;
    } edits[] = {
        {"stretch over two edges",
         [&] {
             player.setSelectionStart(B - 1000);
             player.setSelectionEnd(2 * B + 1000);
             player.setSelectionActive(true);
             player.Stretch(120);
         },
         [&](const Samples& got) {
             // The selection from B - 1000 to 2B + 1000 holds B + 2000 frames and crosses the
             // edges at B and 2B.
             const long long stretched = std::llround((B + 2000) * 1.2);
             // A failed ASSERT leaves just this lambda, which still keeps the comparisons below
             // from reading outside a sound of the wrong length.
             ASSERT_EQ(static_cast<long long>(got.size()) / 2, total - (B + 2000) + stretched);
             EXPECT_TRUE(std::equal(got.begin(), got.begin() + (B - 1000) * 2, numbered.begin()));
             // The tail after the selection is 3B + 777 - (2B + 1000) frames, that is B + 777 -
             // 1000; it is compared from the end because the stretch has moved it.
             EXPECT_TRUE(std::equal(got.end() - (B + 777 - 1000) * 2, got.end(), numbered.end() - (B + 777 - 1000) * 2));
             EXPECT_EQ(player.SelectionEnd() - player.SelectionStart(), stretched);
         }},
        {"mix over an edge",
         [&] {
             player.setSelectionActive(false);
             player.setCursorPosition(B - 500);
             player.MixClipboard(50, 50);
         },
         [&](const Samples& got) { EXPECT_EQ(got, mixedAt(B - 500)); }},
        {"mix past the end",
         [&] {
             player.setSelectionActive(false);
             player.setCursorPosition(total - 100);
             player.MixClipboard(50, 50);
         },
         [&](const Samples& got) { EXPECT_EQ(got, mixedAt(total - 100)); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        e.edit();
        const Samples edited = player.sound().copy(0, player.SampleCount());
        e.check(edited);
        player.Undo();
        // This is an ASSERT because the later cases take their expected result from numbered and
        // would fail misleadingly on any other sound.
        ASSERT_EQ(player.sound().copy(0, player.SampleCount()), numbered);
        player.Redo();
        ASSERT_EQ(player.sound().copy(0, player.SampleCount()), edited);
        player.Undo();
    }
}

TEST_F(WavPlayerEdits, InsertSilenceAddsItsFramesAtTheCursorUpToAnHour)
{
    player.setCursorPosition(1000);
    ASSERT_TRUE(player.InsertSilence(500));
    // 500 ms at 44100 Hz is 22050 frames, added to the fixture's one second.
    EXPECT_EQ(player.SampleCount(), 44100 + 22050);
    EXPECT_EQ(player.sound().copy(1000, 22050), Samples(2 * 22050, 0));
    // The frame once at 1000, samples 2000 and 2001, now follows the silence, so nothing was
    // overwritten.
    EXPECT_EQ(player.sound().copy(1000 + 22050, 1), Samples(original.begin() + 2000, original.begin() + 2002));
    EXPECT_FALSE(player.InsertSilence(NCTWavPlayer::MaxInsertMilliseconds + 1));
    EXPECT_FALSE(player.InsertSilence(-5));
    // The two refused calls must leave the sound's length as it was.
    EXPECT_EQ(player.SampleCount(), 44100 + 22050);
}

TEST_F(WavPlayerEdits, EffectsActOnTheSelectionElseTheWholeSound)
{
    select(100, 200);
    player.Silence();
    EXPECT_EQ(player.sound().copy(100, 100), Samples(200, 0));
    EXPECT_EQ(player.sound().copy(0, 100), Samples(original.begin(), original.begin() + 200));
    // Frame 200 is the first one past the exclusive end and starts at sample 400, so it must be
    // untouched.
    EXPECT_EQ(player.sound().copy(200, 10), Samples(original.begin() + 400, original.begin() + 420));
    player.setSelectionActive(false);
    player.Silence();
    EXPECT_EQ(player.sound().copy(0, player.SampleCount()), Samples(original.size(), 0));
}

TEST_F(WavPlayerEdits, TheClipboardIsSharedBetweenEditorsAndPositionsClamp)
{
    select(0, 1000);
    player.Copy();
    NCTWavPlayer other;
    other.NewFile(22050, 1);
    other.Paste(); // converted to the other's format
    // 1000 frames at 44100 Hz last as long as 500 at 22050 Hz.
    EXPECT_NEAR(other.SampleCount(), 500, 2);
    player.setCursorPosition(-5);
    EXPECT_EQ(player.CursorPosition(), 0);
    // The value does not fit in 32 bits, so a position narrowed to int before clamping would show
    // up here.
    player.setSelectionEnd(1LL << 40);
    EXPECT_EQ(player.SelectionEnd(), player.SampleCount());
    // mixing at half and half
    player.setSelectionActive(false);
    player.setCursorPosition(0);
    player.MixClipboard(50, 50);
    // The clipboard still holds the start of this same sound, so equal halves must add up to the
    // original. Sample 1 is -29999: rounding its halves separately could give -14999 twice, or
    // -29998, so the sum has to be formed before rounding.
    EXPECT_EQ(player.sound().copy(0, 1), (Samples{original[0], original[1]}));
}

TEST_F(WavPlayerEdits, SaveWritesAWavOthersRead)
{
    const QString path = fixtures::TempPath(QStringLiteral("saved.wav"));
    select(0, 4410);
    ASSERT_TRUE(player.SaveSelection(path));
    EXPECT_NEAR(fixtures::ProbeDuration(path), 0.1, 0.001);
    ASSERT_TRUE(player.SaveFile(path));
    EXPECT_NEAR(fixtures::ProbeDuration(path), 1.0, 0.001);
    EXPECT_FALSE(player.OpenFile(fixtures::TempPath(QStringLiteral("missing.wav"))));
    // A failed open leaves the player empty and does not keep the sound it held before.
    EXPECT_EQ(player.SampleCount(), 0);
}

TEST(WavPlayerFiles, OpenReadsEveryWavLayoutAlike)
{
    // the same 0.25 s tone in the layouts working and outside files come in
    const Samples tone = Tone(440, 0.25, 22050, 2);
    const QString plain = fixtures::TempPath(QStringLiteral("plain.wav"));
    ASSERT_TRUE(fixtures::WriteWav(plain, tone, 22050, 2));
    const QByteArray bytes = fixtures::ReadFile(plain);
    // indexOf gives -1 when the chunk is absent, which the next check catches before the variants
    // are cut at this offset.
    const qsizetype data = bytes.indexOf("data");
    ASSERT_GT(data, 0);
    auto variant = [](const QString& name, const QByteArray& content) {
        const QString path = fixtures::TempPath(name);
        fixtures::WriteFile(path, content);
        return path;
    };
    // an odd-sized chunk (with its pad byte) between the format and the data
    QByteArray odd = bytes.left(data) + QByteArray("junk\x03\0\0\0abc\0", 12) + bytes.mid(data);
    // a data size past the end of the file (a cut download): the frames that are there
    QByteArray cut = bytes.left(bytes.size() - 400);
    const QString tagged = fixtures::TempPath(QStringLiteral("tagged.wav"));
    ASSERT_TRUE(fixtures::FfmpegConvert(plain, tagged, {QStringLiteral("-metadata"), QStringLiteral("title=T")}));
    const QString eight = fixtures::TempPath(QStringLiteral("eight.wav"));
    ASSERT_TRUE(fixtures::FfmpegConvert(plain, eight, {QStringLiteral("-c:a"), QStringLiteral("pcm_u8")}));
    // The cut file lacks 400 bytes, which at 2 channels of 2 bytes are 100 frames. An 8-bit step
    // is worth 256 in 16 bits, hence that tolerance.
    const struct {
        QString path;
        qint64 frames;
        int tolerance; // 8-bit samples differ by their lost bits
    } cases[] = {
        {plain, 5512, 0},
        {variant(QStringLiteral("odd.wav"), odd), 5512, 0},
        {variant(QStringLiteral("cut.wav"), cut), 5512 - 100, 0},
        {tagged, 5512, 0},
        {eight, 5512, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        NCTWavPlayer player;
        ASSERT_TRUE(player.OpenFile(c.path));
        EXPECT_EQ(player.SampleRate(), 22050);
        EXPECT_EQ(player.Channels(), 2);
        ASSERT_EQ(player.SampleCount(), c.frames);
        const Samples got = player.sound().copy(0, player.SampleCount());
        // The step is odd, so the samples checked alternate between the two channels.
        for (size_t i = 0; i < got.size(); i += 97)
            EXPECT_NEAR(got[i], tone[i], c.tolerance) << i;
    }
    // not a WAV at all, and a header without its data
    NCTWavPlayer player;
    EXPECT_FALSE(player.OpenFile(variant(QStringLiteral("text.wav"), "hello")));
    // Everything before the data chunk is kept, so the format is readable but there are no frames
    // to open.
    EXPECT_FALSE(player.OpenFile(variant(QStringLiteral("head.wav"), bytes.left(data))));
}

// A read builds the waveform's peaks as the frames arrive, through the plain WAV reader (in place, block by
// block) and the decoder alike: they are the ones the view would build from the whole sound.
TEST(WavPlayerFiles, AReadBuildsThePeaksTheViewWouldDraw)
{
    const Samples tone = Tone(440, 3.3, 44100, 2, 0.7); // past two blocks, the last one short
    const QString plain = fixtures::TempPath(QStringLiteral("long.wav"));
    ASSERT_TRUE(fixtures::WriteWav(plain, tone, 44100, 2));
    // FLAC is lossless, so the decoder must deliver the same frames, and the peaks can be compared
    // exactly.
    const QString flac = fixtures::TempPath(QStringLiteral("long.flac"));
    ASSERT_TRUE(fixtures::FfmpegConvert(plain, flac, {}));
    for (const QString& path : {plain, flac}) {
        SCOPED_TRACE(path.toStdString());
        WaveSound sound;
        std::vector<int16_t> peaks;
        ASSERT_TRUE(ReadSoundFile(path, sound, &peaks));
        ASSERT_EQ(sound.frames(), static_cast<long long>(tone.size() / 2));
        std::vector<int16_t> expected;
        ASSERT_TRUE(WaveformView::BuildPeaks(sound, 0, expected));
        EXPECT_EQ(peaks, expected);
    }
}

// The peaks are built when the view draws: every change since the last paint must show in the next one.
TEST(WaveformViewDrawing, EachPaintShowsTheSoundAsItIsThen)
{
    WaveSound sound;
    sound.reset(44100, 1, Samples(30 * 44100, 0)); // long enough to be drawn from the peaks
    WaveformView view;
    view.resize(400, 200);
    // The view is given a pointer, so the sound is declared first and outlives it.
    view.setSound(&sound);
    // Counts the columns where two green pixels stand 10 rows apart in the middle half of the
    // picture. A flat line of silence is too thin for that, while a loud wave's tall stroke is
    // not. grab() paints the widget afresh without showing a window.
    const auto waveColumns = [&view] {
        const QImage picture = view.grab().toImage();
        int count = 0;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = picture.height() / 4; y < picture.height() * 3 / 4 - 10; ++y)
                if (picture.pixelColor(x, y) == QColor(0, 255, 0) && picture.pixelColor(x, y + 10) == QColor(0, 255, 0)) {
                    ++count;
                    // One hit is enough: a column counts once however tall its stroke is.
                    break;
                }
        return count;
    };
    EXPECT_EQ(waveColumns(), 0);
    sound.replace(0, 30 * 44100, Tone(440, 30.0, 44100, 1, 0.9));
    // The view is told the first changed frame after the sound has changed; the next paint has to
    // pick it up.
    view.soundChanged(0);
    EXPECT_GT(waveColumns(), 300);
    sound.replace(15 * 44100, 15 * 44100, Samples(15 * 44100, 0));
    view.soundChanged(15 * 44100);
    const int half = waveColumns();
    // Half of 400 columns is about 200. Peaks left from before the change would give nearly 400,
    // and losing the untouched first half would give about 0; the two limits rule out both.
    EXPECT_GT(half, 150);
    EXPECT_LT(half, 250);
}
