// The recorder's conversions: formats by EncodeFormat, the external-encoder mode's AAC outputs with
// tags and cover, completion codes, stop, and the encoder option text.

#include "recorder/ActiveSoundRecorder.h"
#include "recorder/EncoderParams.h"
#include "recorder/SoundLoad.h"
#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/WaveformView.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include <algorithm>
#include <cstdlib>

using recorder::ActiveSoundRecorder;

namespace {

// A two-second 440 Hz WAV written on the first call and shared by the later ones; the static local
// makes the writing happen once per process.
QString Tone()
{
    static const QString path = [] {
        const QString p = fixtures::TempPath(QStringLiteral("tone.wav"));
        fixtures::WriteToneWav(p, 440, 2.0);
        return p;
    }();
    return path;
}

// The name alone decides whether the file is made: an existing one is returned as it is, whatever
// the arguments say, so each set of arguments needs its own name.
QString FfmpegMade(const QString& name, const QStringList& args)
{
    const QString p = fixtures::TempPath(name);
    if (!QFileInfo::exists(p))
        fixtures::FfmpegConvert(Tone(), p, args);
    return p;
}

// Runs a conversion to its ConvertDone; returns the code, or -100 when the call refused, -200 on no event.
int ConvertAndWait(ActiveSoundRecorder& recorder, const std::function<int()>& start)
{
    // The spy is in place before the conversion starts, so an event sent inside the call would be
    // counted and caught by the check below.
    QSignalSpy done(&recorder, &ActiveSoundRecorder::ConvertDone);
    const int started = start();
    // The refusal code itself is lost here; tests that check one, such as ConvertInputMissing,
    // call the conversion directly.
    if (started != 0)
        return -100;
    EXPECT_EQ(done.count(), 0) << "completion is queued, never inside the call";
    if (!done.wait(60000))
        return -200;
    EXPECT_EQ(done.count(), 1);
    return done.takeFirst().at(0).toInt();
}

// The tags come out in the order title, artist, album, track, year, genre, comment, number of
// covers. The comment and cover lookups have defaults, so their absence prints as an empty field
// or 0, while a missing one of the others raises an error in Python and the line is not printed.
// The trkn tag holds pairs, whose first number is the track.
QString Mutagen(const QString& path)
{
    QByteArray out;
    fixtures::RunPython(
        QStringLiteral("import sys, mutagen\n"
                       "t = mutagen.File(sys.argv[1]).tags\n"
                       "print('|'.join([t['\\xa9nam'][0], t['\\xa9ART'][0], t['\\xa9alb'][0],\n"
                       "  str(t['trkn'][0][0]), t['\\xa9day'][0], t['\\xa9gen'][0], t.get('\\xa9cmt', [''])[0],\n"
                       "  str(len(t.get('covr', [])))]))\n"),
        {path}, &out);
    return QString::fromUtf8(out).trimmed();
}

TEST(RecorderConvert, EachEncodeFormatWritesItsFile)
{
    const QString flac = FfmpegMade(QStringLiteral("in.flac"), {});
    const QString m4a = FfmpegMade(QStringLiteral("in.m4a"), {QStringLiteral("-c:a"), QStringLiteral("aac")});
    struct Case {
        const char* name;
        std::function<void(ActiveSoundRecorder&)> set;
        QString input;
        int rate, channels, bits;
        const char* output;
        const char* codec;
        const char* container;
        int outRate;
        int outChannels;
    };
    const Case cases[] = {
        {"FLAC decoded to WAV", [](auto& r) { r.EncodeFormat = 1; }, flac, 44100, 2, 16, "dec.wav", "pcm_s16le", "wav",
         44100, 2},
        {"M4A decoded to 8-bit mono WAV", [](auto& r) { r.EncodeFormat = 1; }, m4a, 22050, 1, 8, "dec8.wav", "pcm_u8",
         "wav", 22050, 1},
        {"MP3 constant",
         [](auto& r) {
             r.EncodeFormat = 2;
             r.Mp3Mode = 1;
             r.Mp3Bitrate = 192000;
         },
         Tone(), 44100, 2, 16, "cbr.mp3", "mp3", "mp3", 44100, 2},
        {"MP3 preset",
         [](auto& r) {
             r.EncodeFormat = 2;
             r.Mp3Mode = 0;
             r.Mp3Preset = 3;
         },
         Tone(), 44100, 1, 16, "preset.mp3", "mp3", "mp3", 44100, 1},
        {"WMA constant",
         [](auto& r) {
             r.EncodeFormat = 3;
             r.WmaMode = 1;
             r.WmaBitrate = 96000;
         },
         Tone(), 44100, 2, 16, "c.wma", "wmav2", "asf", 44100, 2},
        {"WMA by quality",
         [](auto& r) {
             r.EncodeFormat = 3;
             r.WmaMode = 0;
             r.WmaQuality = 100;
         },
         Tone(), 32000, 2, 16, "q.wma", "wmav2", "asf", 32000, 2},
        {"AAC in ADTS",
         [](auto& r) {
             r.EncodeFormat = 6;
             // The -c option is parsed as a bandwidth in hertz, not as a sample rate; the rate is
             // passed to ConvertFile as an argument.
             r.ExternalEncoderParams = QStringLiteral("-q 100 -b 128 -c 44100");
         },
         Tone(), 44100, 2, 16, "raw.aac", "aac", "aac", 44100, 2},
    };
    // One recorder serves all the rows, so settings made by earlier rows stay in place; a new row
    // has to set whatever its format depends on.
    ActiveSoundRecorder recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(recorder);
        const QString out = fixtures::TempPath(QLatin1String(c.output));
        EXPECT_EQ(
            ConvertAndWait(recorder, [&] { return recorder.ConvertFile(c.rate, c.channels, c.bits, out, c.input); }),
            0);
        EXPECT_EQ(recorder.ConvertResult(), 0);
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("codec_name")), QLatin1String(c.codec));
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("sample_rate")), QString::number(c.outRate));
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("channels")), QString::number(c.outChannels));
        EXPECT_NEAR(fixtures::ProbeDuration(out), 2.0, 0.1);
    }
    // The bit rate asked for is the bit rate written.
    EXPECT_EQ(fixtures::ProbeStreamValue(fixtures::TempPath(QStringLiteral("cbr.mp3")), QStringLiteral("bit_rate")),
              QStringLiteral("192000"));
}

// M4A and MP4 from the external-encoder mode: tags and cover from the option text, the brand by the MP4 switch.
TEST(RecorderConvert, ExternalEncoderModeWritesTaggedMpeg4Files)
{
    const QString cover = fixtures::TempPath(QStringLiteral("AAC.jpg"));
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(cover, "JPG"));
    // The texts carry what a splitter or a shell could trip over: escaped quotes, a path ending in
    // a backslash, shell syntax and an empty value. They have to reach the tags as plain
    // characters, and -w asks for the MPEG-4 container.
    const QString params =
        QStringLiteral("-q 100 -b 128 -c 44100 --cover-art \"%1\" -w --artist \"Sly \\\"Q\\\" Stone\" --title "
                       "\"A; $(rm -rf /) `x`\" --album \"C:\\Music\\\\\" --track \"7\" --year \"1999\" "
                       "--comment \"\" --genre \"Rock\"")
            .arg(cover);
    ActiveSoundRecorder recorder;
    recorder.EncodeFormat = 6;
    recorder.ExternalEncoderMode = 1;
    recorder.ExternalEncoderParams = params;
    for (const bool mp4 : {false, true}) {
        SCOPED_TRACE(mp4 ? "MP4" : "M4A");
        recorder.ExternalEncoderMp4 = mp4;
        const QString out = fixtures::TempPath(mp4 ? QStringLiteral("song.mp4") : QStringLiteral("song.m4a"));
        ASSERT_EQ(ConvertAndWait(recorder, [&] { return recorder.ConvertFile(44100, 2, 16, out, Tone()); }), 0);
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("codec_name")), QStringLiteral("aac"));
        // An MPEG-4 file opens with a four-byte box size and the four letters ftyp, so the major
        // brand lies at bytes 8 to 11.
        EXPECT_EQ(fixtures::ReadFile(out).mid(8, 4), mp4 ? QByteArray("isom") : QByteArray("M4A "));
        // The title's shell syntax arrives unchanged and the album's doubled final backslash as
        // one. The empty field near the end is the empty comment, and the 1 is the single cover.
        EXPECT_EQ(Mutagen(out), QStringLiteral("A; $(rm -rf /) `x`|Sly \"Q\" Stone|C:\\Music\\|7|1999|Rock||1"));
    }
    // The same options without -w: raw AAC, no tags, whatever the MP4 switch says.
    recorder.ExternalEncoderParams = QStringLiteral("-q 100 -b 96 -c 16000");
    const QString raw = fixtures::TempPath(QStringLiteral("plain.aac"));
    // ExternalEncoderMp4 is still true from the loop's second pass, which is what lets this call
    // show that the switch has no effect without -w.
    ASSERT_EQ(ConvertAndWait(recorder, [&] { return recorder.ConvertFileKeepFormat(-1, raw, Tone()); }), 0);
    EXPECT_EQ(fixtures::ProbeStreamValue(raw, QStringLiteral("codec_name")), QStringLiteral("aac"));
    EXPECT_FALSE(fixtures::ReadFile(raw).contains("Stone"));
}

TEST(RecorderConvert, FailuresAreReportedWithACode)
{
    ActiveSoundRecorder recorder;
    recorder.EncodeFormat = 1;
    const QString out = fixtures::TempPath(QStringLiteral("fail.wav"));
    // Refused at the call: no event follows.
    QSignalSpy done(&recorder, &ActiveSoundRecorder::ConvertDone);
    EXPECT_EQ(recorder.ConvertFile(44100, 2, 16, out, fixtures::TempPath(QStringLiteral("absent.flac"))),
              ActiveSoundRecorder::ConvertInputMissing);
    // Turns the event loop so that a queued event, had one been posted, would reach the spy before
    // the count is read.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(done.count(), 0);
    // Started, then failed: a nonzero code, set before the event, and no output.
    const QString junk = fixtures::TempPath(QStringLiteral("junk.m4a"));
    // The suffix says M4A but the bytes are one repeated value, so the input exists, passes the
    // check at the call and fails once the job reads it.
    fixtures::WriteFile(junk, QByteArray(2000, '\x11'));
    EXPECT_EQ(ConvertAndWait(recorder, [&] { return recorder.ConvertFile(44100, 2, 16, out, junk); }),
              ActiveSoundRecorder::ConvertInputUnreadable);
    EXPECT_EQ(recorder.ConvertResult(), ActiveSoundRecorder::ConvertInputUnreadable);
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(ConvertAndWait(recorder, [&] { return recorder.ConvertFileKeepFormat(-1, out, junk); }),
              ActiveSoundRecorder::ConvertInputUnreadable);
}

TEST(RecorderConvert, ConvertStopEndsTheJobWithoutAnEvent)
{
    // Thirty seconds of sound make it likely that the job is still running when ConvertStop comes.
    const QString longTone = fixtures::TempPath(QStringLiteral("long.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(longTone, 300, 30.0));
    const QString folder = fixtures::TempPath(QStringLiteral("stopped"));
    QDir().mkpath(folder);
    ActiveSoundRecorder recorder;
    recorder.EncodeFormat = 2;
    QSignalSpy done(&recorder, &ActiveSoundRecorder::ConvertDone);
    ASSERT_EQ(recorder.ConvertFile(44100, 2, 16, folder + QStringLiteral("/x.mp3"), longTone), 0);
    recorder.ConvertStop();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(done.count(), 0);
    // The job has this folder to itself, and hidden files are listed too, so a leftover temporary
    // file would be found.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Two outcomes pass, because the job races the stop: nothing left, or x.mp3 if the job had
    // finished by then.
    EXPECT_TRUE(left.isEmpty() || left == QStringList{QStringLiteral("x.mp3")}) << "no partial file";
    recorder.ConvertStop(); // harmless when idle
}

// A conversion that keeps its sound: the WAV file it writes and the sound it hands over are the same
// frames, those ConvertFile writes, with the waveform's peaks of them; a failure keeps nothing.
TEST(RecorderConvert, AConversionKeepingItsSoundHandsOverWhatItWrote)
{
    // At 22050 Hz mono the input needs both resampling and a second channel to reach the 44100 Hz
    // stereo asked for.
    const QString mp3 = FfmpegMade(QStringLiteral("mono22k.mp3"), {QStringLiteral("-ar"), QStringLiteral("22050"),
                                                                   QStringLiteral("-ac"), QStringLiteral("1")});
    const QString stereo = fixtures::TempPath(QStringLiteral("keep-stereo.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(stereo, 300, 3.3, 44100, 2)); // past two blocks, the last one short
    // a plain WAV is read as it lies: one cut short in a frame ends with its last whole frame
    const QString cut = fixtures::TempPath(QStringLiteral("keep-cut.wav"));
    // A 44-byte header, one second of 44100 frames at 4 bytes each, then 3 bytes of the next
    // frame: 176447 bytes, of which the last 3 are to be dropped.
    ASSERT_TRUE(fixtures::WriteFile(cut, fixtures::ReadFile(stereo).left(44 + 44100 * 4 + 3)));
    ActiveSoundRecorder recorder;
    recorder.EncodeFormat = 2; // not asked: the kept conversion writes WAV whatever the format
    for (const QString& source : {mp3, stereo, cut}) {
        SCOPED_TRACE(source.toStdString());
        const QString kept = fixtures::TempPath(QStringLiteral("kept.wav"));
        ASSERT_EQ(ConvertAndWait(recorder, [&] { return recorder.ConvertFileKeepingSound(44100, 2, kept, source); }),
                  0);
        const std::shared_ptr<recorder::DecodedSound> sound = recorder.TakeConvertedSound();
        ASSERT_TRUE(sound);
        EXPECT_FALSE(recorder.TakeConvertedSound()) << "handed over once";
        EXPECT_EQ(sound->sound.rate(), 44100);
        EXPECT_EQ(sound->sound.channels(), 2);
        std::vector<int16_t> peaks;
        // Built afresh from the finished sound and compared with the peaks that came with it;
        // peaks that missed the last short block would differ.
        ASSERT_TRUE(wavplayer::WaveformView::BuildPeaks(sound->sound, 0, peaks));
        EXPECT_EQ(sound->peaks, peaks);

        int rate = 0;
        int channels = 0;
        wavplayer::Samples written;
        ASSERT_TRUE(wavplayer::ReadSoundFile(kept, rate, channels, written));
        EXPECT_EQ(fixtures::ProbeStreamValue(kept, QStringLiteral("codec_name")), QStringLiteral("pcm_s16le"));
        EXPECT_EQ(written, sound->sound.copy(0, sound->sound.frames()));

        // what ConvertFile writes, within the rounding of its float path
        const QString plain = fixtures::TempPath(QStringLiteral("plain.wav"));
        // ConvertFile does follow EncodeFormat, so it is switched to WAV for this call and then
        // put back, so that the next source again runs against the MP3 setting.
        recorder.EncodeFormat = 1;
        ASSERT_EQ(ConvertAndWait(recorder, [&] { return recorder.ConvertFile(44100, 2, 16, plain, source); }), 0);
        recorder.EncodeFormat = 2;
        wavplayer::Samples converted;
        ASSERT_TRUE(wavplayer::ReadSoundFile(plain, rate, channels, converted));
        ASSERT_EQ(converted.size(), written.size());
        int most = 0;
        for (size_t i = 0; i < written.size(); ++i)
            most = std::max(most, std::abs(written[i] - converted[i]));
        EXPECT_LE(most, 1);
    }

    // failures: a code, no sound and no file
    const QString junk = fixtures::TempPath(QStringLiteral("keep-junk.mp3"));
    fixtures::WriteFile(junk, QByteArray(5000, 'x'));
    const QString nowhere = fixtures::TempPath(QStringLiteral("no-such-folder/kept.wav"));
    const QString out = fixtures::TempPath(QStringLiteral("keep-fail.wav"));
    const struct {
        const char* name;
        QString input, output;
        int code;
    } failures[] = {
        {"not audio", junk, out, ActiveSoundRecorder::ConvertInputUnreadable},
        {"no folder", stereo, nowhere, ActiveSoundRecorder::ConvertCannotWrite},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(
            ConvertAndWait(recorder, [&] { return recorder.ConvertFileKeepingSound(44100, 2, f.output, f.input); }),
            f.code);
        EXPECT_FALSE(recorder.TakeConvertedSound());
        EXPECT_FALSE(QFileInfo::exists(f.output));
    }
    // A missing input is refused in the call, so the code is read from the return value;
    // ConvertAndWait would turn it into -100.
    EXPECT_EQ(recorder.ConvertFileKeepingSound(44100, 2, out, fixtures::TempPath(QStringLiteral("absent.wav"))),
              ActiveSoundRecorder::ConvertInputMissing);

    // a newer conversion drops a kept sound nobody took, and stops one still being made
    ASSERT_EQ(ConvertAndWait(recorder, [&] { return recorder.ConvertFileKeepingSound(44100, 2, out, stereo); }), 0);
    // Two conversions start inside one call. The first must end without an event, since
    // ConvertAndWait expects exactly one ConvertDone.
    EXPECT_EQ(ConvertAndWait(recorder,
                             [&] {
                                 EXPECT_EQ(recorder.ConvertFileKeepingSound(44100, 2, out, stereo), 0);
                                 return recorder.ConvertFile(44100, 2, 16, fixtures::TempPath(QStringLiteral("x.mp3")),
                                                             stereo);
                             }),
              0);
    EXPECT_FALSE(recorder.TakeConvertedSound());
}

TEST(EncoderParams, SplitsByTheWindowsRulesAndRunsNothing)
{
    struct Case {
        QString text;
        QStringList args;
    };
    // Backslashes are special just before a quote: an even run is halved and the quote opens or
    // closes, an odd run is halved and the quote is literal. So three backslashes and a quote give
    // one backslash and a quote, while a\b stays as it is. An unclosed quote runs to the end of
    // the text.
    const Case cases[] = {
        {QStringLiteral("-q 100 -b 128"), {"-q", "100", "-b", "128"}},
        {QStringLiteral("--title \"two words\""), {"--title", "two words"}},
        {QStringLiteral("--title \"say \\\"hi\\\"\""), {"--title", "say \"hi\""}},
        {QStringLiteral("--album \"C:\\Music\\\\\" -w"), {"--album", "C:\\Music\\", "-w"}},
        {QStringLiteral("--comment \"\" --genre \"\""), {"--comment", "", "--genre", ""}},
        {QStringLiteral("--title \"a; b & c | $(id) `id`\""), {"--title", "a; b & c | $(id) `id`"}},
        {QStringLiteral("  a\\b   c\\\\\\\"d  "), {"a\\b", "c\\\"d"}},
        {QStringLiteral("--title \"unclosed"), {"--title", "unclosed"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recorder::SplitArguments(c.text), c.args) << c.text.toStdString();

    // The last value looks like a switch but follows --title, so it is taken as text. A track of x
    // counts as 0, and a year of 0 as no year.
    const recorder::AacOptions o =
        recorder::ParseAacOptions(QStringLiteral("-q 90 -b abc -c 15000 -w --track \"x\" --year \"0\" --title \"-w\""));
    EXPECT_EQ(o.quality, 90);
    EXPECT_EQ(o.kbps, 0) << "a value that is no number is ignored";
    EXPECT_EQ(o.bandwidthHz, 15000);
    EXPECT_TRUE(o.mpeg4);
    EXPECT_EQ(o.tags.Track, 0);
    EXPECT_TRUE(o.tags.Year.isEmpty());
    EXPECT_EQ(o.tags.Title, QStringLiteral("-w"));
}

TEST(RecorderFormats, CaptureFormatsListHigherRatesLast)
{
    ActiveSoundRecorder a, b;
    // A format is known by its index, so the checks pin positions: a rate added in the middle
    // would shift the ones after it and give the WMA lists below other formats.
    ASSERT_EQ(a.FormatCount(0), 36);
    EXPECT_EQ(a.FormatText(0, 0), QStringLiteral("8000 Hz, Mono, 8 bits"));
    EXPECT_EQ(a.FormatText(0, 23), QStringLiteral("44100 Hz, Stereo, 16 bits"));
    EXPECT_EQ(a.FormatText(0, 35), QStringLiteral("96000 Hz, Stereo, 16 bits"));
    EXPECT_EQ(a.FormatText(0, 36), QString());
    EXPECT_EQ(a.FormatText(0, -1), QString());
    for (int i = 0; i < a.FormatCount(0); ++i) {
        // The first argument makes no difference: 0 on one recorder and 5 on another give the same
        // texts.
        EXPECT_EQ(a.FormatText(0, i), b.FormatText(5, i));
        // The rate is the text before the first space. Indexes up to 27 stay at or below 48000 Hz,
        // so higher rates have to be added after them.
        if (i < 28) {
            EXPECT_LE(a.FormatText(0, i).section(QLatin1Char(' '), 0, 0).toInt(), 48000);
        }
    }
}

TEST(RecorderFormats, WmaBitRatesAndQualitiesPerFormat)
{
    ActiveSoundRecorder r;
    const struct {
        int index; // FormatText's order
        int lowestKbps;
        int highestKbps;
    } cases[] = {
        {0, 32, 64},   // 8000 Hz mono 8 bits: no more than its own PCM rate
        {23, 32, 320}, // 44100 Hz stereo 16 bits
        {27, 32, 320}, // 48000 Hz stereo 16 bits
    };
    for (const auto& c : cases) {
        const int n = r.WmaBitrateCount(0, c.index);
        ASSERT_GT(n, 0) << c.index;
        // The lowest rate comes first and the highest at n - 1; asking at n gives 0. For index 0
        // the ceiling is 8000 samples of 8 bits a second, 64000 bit/s.
        EXPECT_EQ(r.WmaBitrateAt(0, c.index, 0), c.lowestKbps * 1000) << c.index;
        EXPECT_EQ(r.WmaBitrateAt(0, c.index, n - 1), c.highestKbps * 1000) << c.index;
        EXPECT_EQ(r.WmaBitrateAt(0, c.index, n), 0) << c.index;
        const int q = r.WmaQualityCount(0, c.index);
        EXPECT_EQ(r.WmaQualityAt(0, c.index, q), 0) << c.index;
        for (int i = 1; i < q; ++i)
            EXPECT_GT(r.WmaQualityAt(0, c.index, i), r.WmaQualityAt(0, c.index, i - 1)) << c.index;
    }
    EXPECT_EQ(r.WmaQualityCount(0, 23), 7);
    EXPECT_EQ(r.WmaQualityCount(0, 0), 2); // qualities of 48 and 64 kbit/s only
    // The format list ends at 35, so 36 is the first index past it; like -1 and 1000 it yields
    // empty lists and a rate of 0.
    for (int outside : {-1, 36, 1000}) {
        EXPECT_EQ(r.WmaBitrateCount(0, outside), 0);
        EXPECT_EQ(r.WmaQualityCount(0, outside), 0);
        EXPECT_EQ(r.WmaBitrateAt(0, outside, 0), 0);
    }
}

} // namespace
