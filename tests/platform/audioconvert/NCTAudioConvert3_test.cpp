/*
 * Converts a generated sine into each output format and lets ffprobe, ffmpeg and sox judge the
 * result, so that the server's own view of its files is not what proves them. Sine() supplies the
 * source, Convert() runs the event loop until a 100 or an error arrives, and the probes then
 * compare codec, rate, channels and length with a table row. Targets are set on the server before
 * a conversion and stay in force for the later ones, so the order of setters and conversions
 * matters inside a test.
 */
#include "audioconvert/NCTAudioConvert3.h"

#include "ConvertHelpers.h"

#include "app/AppFolder.h"
#include "media/AudioDecoder.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <vector>

using audioconvert::NCTAudioConvert3;

namespace {

// Headerless streams need the input options, and these must stand before the path. The exit code
// is not looked at: a failed probe shows up in the caller as a name that does not match.
QString FormatName(const QString& path, const QStringList& inputOptions = {})
{
    QByteArray out;
    // nw=1 and nk=1 drop the section lines and the key, which leaves the bare value and a line end
    // for trimmed() to remove.
    fixtures::Run(QStringLiteral("ffprobe"),
                  QStringList{QStringLiteral("-v"), QStringLiteral("error")} + inputOptions +
                      QStringList{QStringLiteral("-show_entries"), QStringLiteral("format=format_name"),
                                  QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path},
                  &out);
    return QString::fromUtf8(out).trimmed();
}

// Decodes an output back to a 44100 Hz stereo WAV with the outside tool, returning its RMS level and length.
bool DecodeBack(const QString& path, const QStringList& inputOptions, double& rms, double& seconds)
{
    // On failure the function returns false and leaves rms and seconds as they were, so a caller
    // has to check the result before it reads them.
    const QString wav = path + QStringLiteral(".back.wav");
    QStringList args{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error")};
    // ffmpeg applies options to the next file named. The input options therefore go before -i,
    // while the -ar and -ac that follow it describe the WAV to be written.
    args += inputOptions;
    args += {QStringLiteral("-i"), path, QStringLiteral("-ar"), QStringLiteral("44100"), QStringLiteral("-ac"),
             QStringLiteral("2"),  wav};
    if (fixtures::Run(QStringLiteral("ffmpeg"), args) != 0)
        return false;
    std::vector<float> pcm;
    if (!media::DecodeAll(wav, 44100, 2, pcm).ok() || pcm.empty())
        return false;
    // Two seconds of stereo are 176400 samples, hence a double for the sum. The test for an empty
    // result above keeps the division below from dividing by zero.
    double sum = 0;
    for (float v : pcm)
        sum += double(v) * v;
    // For a sine of amplitude 0.5 this gives 0.5 / sqrt(2), about 0.354.
    rms = std::sqrt(sum / double(pcm.size()));
    // The samples are interleaved, so they are divided by the two channels first: 176400 / 2 /
    // 44100 = 2.0 s.
    seconds = double(pcm.size()) / 2 / 44100;
    return true;
}

// One output format and what ffprobe must report about it. Rate and channels are those of the
// finished file, not of the source: the GSM row expects 8000 Hz mono from a 44100 Hz stereo sine.
struct FormatCase {
    // Becomes part of both the test's name and the output file's name, so it must be unique and
    // made of letters, digits or underscores.
    const char* name;
    ConvertFn convert;
    const char* extension;
    const char* codec;     // ffprobe codec_name
    const char* container; // ffprobe format_name
    int rate;
    int channels;
    QStringList inputOptions; // for headerless streams
};

// GoogleTest builds a new fixture object for each TEST_F, so the server starts with its default
// targets every time, while settings made within one test add up.
class AudioConvertTest : public ::testing::Test {
protected:
    QString Out(const QString& name) { return fixtures::TempPath(name); }
    NCTAudioConvert3 server;
};

// The bits are those of one sample: 4 at 8000 Hz make 32 kbit/s, 3 make 24. Nothing in the stream
// states them, so they must equal what the server wrote or the decoder reads the codes wrongly.
QStringList G726Input(int bits)
{
    return {QStringLiteral("-f"),  QStringLiteral("g726"),         QStringLiteral("-code_size"),
            QString::number(bits), QStringLiteral("-sample_rate"), QStringLiteral("8000")};
}

// Must stay above FormatCases. Both are built at start-up in the order they are written here, and
// the RAW row copies this list.
const QStringList RawInput{QStringLiteral("-f"),    QStringLiteral("s16le"), QStringLiteral("-ar"),
                           QStringLiteral("44100"), QStringLiteral("-ac"),   QStringLiteral("2")};

// The names are FFmpeg's own: its mp3 demuxer reads Layer-2 too, its aiff demuxer reads AIFF-C,
// and the G.723 and G.721 rows come out as adpcm_g726, told apart by 3 or 4 bits a sample. The DSP
// row holds the same codec inside a WAV and so needs no input options.
const FormatCase FormatCases[] = {
    {"MP3", &NCTAudioConvert3::ConvertToMP3, ".mp3", "mp3", "mp3", 44100, 2, {}},
    {"MP2", &NCTAudioConvert3::ConvertToMP2, ".mp2", "mp2", "mp3", 44100, 2, {}},
    {"WMA", &NCTAudioConvert3::ConvertToWMA, ".wma", "wmav2", "asf", 44100, 2, {}},
    {"OGG", &NCTAudioConvert3::ConvertToOgg, ".ogg", "vorbis", "ogg", 44100, 2, {}},
    {"ACM", &NCTAudioConvert3::ConvertToACM, ".wav", "pcm_s16le", "wav", 44100, 2, {}},
    {"GSM", &NCTAudioConvert3::ConvertToGSM, ".wav", "gsm_ms", "wav", 8000, 1, {}},
    {"DSP", &NCTAudioConvert3::ConvertToDSP, ".wav", "adpcm_g726", "wav", 8000, 1, {}},
    {"ADPCM", &NCTAudioConvert3::ConvertToADPCM, ".wav", "adpcm_ima_wav", "wav", 44100, 2, {}},
    {"G726", &NCTAudioConvert3::ConvertToG726, ".g726", "adpcm_g726", "g726", 8000, 1, G726Input(4)},
    {"G723", &NCTAudioConvert3::ConvertToG723, ".g723", "adpcm_g726", "g726", 8000, 1, G726Input(3)},
    {"G721", &NCTAudioConvert3::ConvertToG721, ".g721", "adpcm_g726", "g726", 8000, 1, G726Input(4)},
    {"ULAW", &NCTAudioConvert3::ConvertToULAW, ".wav", "pcm_mulaw", "wav", 44100, 2, {}},
    {"ALAW", &NCTAudioConvert3::ConvertToALAW, ".wav", "pcm_alaw", "wav", 44100, 2, {}},
    {"AIFC", &NCTAudioConvert3::ConvertToAIFC, ".aifc", "pcm_s16be", "aiff", 44100, 2, {}},
    {"RAW", &NCTAudioConvert3::ConvertToRAW, ".raw", "pcm_s16le", "s16le", 44100, 2, RawInput},
    {"PCM", &NCTAudioConvert3::ConvertToPCM, ".wav", "pcm_s16le", "wav", 44100, 2, {}},
};

class EveryFormat : public ::testing::TestWithParam<FormatCase> {};

// Each format the server writes, at the targets the converter sets at start-up (44100 Hz stereo where
// the codec takes it), checked by ffprobe and decoded back by ffmpeg; then the 25..75 % part.
TEST_P(EveryFormat, WritesAFileTheOutsideToolsRead)
{
    const FormatCase& c = GetParam();
    // The same server makes both rounds, so the second also shows that it can start again after a
    // finished conversion.
    NCTAudioConvert3 server;
    for (const bool part : {false, true}) {
        SCOPED_TRACE(part ? "25..75 %" : "whole");
        // Of the two-second sine, 25 to 75 % is the stretch from 0.5 s to 1.5 s, which is where
        // the expected 1.0 s below comes from.
        server.StartPercent = part ? 25 : 0;
        server.EndPercent = part ? 75 : 100;
        // The flag prints as 0 or 1, giving all_MP3_0.mp3 and all_MP3_1.mp3, so the part cannot be
        // mistaken for the whole file.
        const QString out = fixtures::TempPath(
            QStringLiteral("all_%1_%2%3").arg(QLatin1String(c.name)).arg(part).arg(QLatin1String(c.extension)));
        const Outcome o = Convert(server, c.convert, Sine(), out);
        // The message is evaluated only when the assertion fails, and then errors has a front
        // element.
        ASSERT_TRUE(o.errors.empty()) << o.errors.front();
        // When the hang guard ends the loop both lists may be empty, and back() on an empty vector
        // is undefined.
        ASSERT_FALSE(o.blocks.empty());
        EXPECT_EQ(o.blocks.back(), 100);
        EXPECT_TRUE(o.fileAtHundred);
        EXPECT_EQ(FormatName(out, c.inputOptions), QLatin1String(c.container));
        QStringList probe{QStringLiteral("-v"), QStringLiteral("error")};
        probe += c.inputOptions;
        probe += {QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,sample_rate,channels"),
                  QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), out};
        QByteArray facts;
        fixtures::Run(QStringLiteral("ffprobe"), probe, &facts);
        // ffprobe prints the fields in its own fixed order, one to a line. The expected list has
        // to follow that order: codec, rate, channels.
        EXPECT_EQ(QString::fromUtf8(facts).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  (QStringList{QLatin1String(c.codec), QString::number(c.rate), QString::number(c.channels)}));
        double rms = 0, seconds = 0;
        ASSERT_TRUE(DecodeBack(out, c.inputOptions, rms, seconds));
        // Codecs fill whole frames and may add a delay, so the length is not exact. One MP3 frame
        // is 1152 / 44100 = 0.026 s, which makes the tolerance about three frames.
        EXPECT_NEAR(seconds, part ? 1.0 : 2.0, 0.08);
        EXPECT_GT(rms, 0.2) << "the sine (RMS 0.35) should survive the round trip";
    }
}

// The name function turns a row into a readable suffix such as
// EveryFormat.WritesAFileTheOutsideToolsRead/MP3 instead of a number.
INSTANTIATE_TEST_SUITE_P(Server, EveryFormat, ::testing::ValuesIn(FormatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// VOX has no reader in FFmpeg's demuxers: sox reads it as OKI ADPCM at the rate the target names.
TEST_F(AudioConvertTest, VoxIsOkiAdpcmThatSoxDecodes)
{
    for (const int rate : {8000, 11025}) {
        server.SetVoxFormat(rate);
        EXPECT_EQ(server.VoxFormatText(), QStringLiteral("OKI ADPCM, %1 Hz, 4 bit, Mono, no header").arg(rate));
        const QString out = Out(QStringLiteral("tone%1.vox").arg(rate));
        const Outcome o = Convert(server, &NCTAudioConvert3::ConvertToVOX, Sine(), out);
        ASSERT_EQ(o.blocks.back(), 100);
        // At 4 bits a sample, 8000 Hz gives 16000 samples in 8000 bytes and 11025 Hz gives 22050
        // in 11025. The added 1 rounds an odd count up to a whole byte.
        const qint64 frames = qint64(2.0 * rate);
        EXPECT_EQ(QFileInfo(out).size(), (frames + 1) / 2) << "two samples a byte, no header, no tag";
        const QString wav = out + QStringLiteral(".wav");
        // The file says nothing about itself, so sox must be told both its type and its rate.
        ASSERT_EQ(fixtures::Run(QStringLiteral("sox"), {QStringLiteral("-t"), QStringLiteral("vox"),
                                                        QStringLiteral("-r"), QString::number(rate), out, wav}),
                  0);
        std::vector<float> pcm;
        // Decoding at the file's own rate and as mono makes index i the time i / rate, which the
        // reference sine below relies on.
        ASSERT_TRUE(media::DecodeAll(wav, rate, 1, pcm).ok());
        // The decoded sine correlates with the original 440 Hz tone.
        double dot = 0, energy = 0;
        // Leaves out the first tenth of a second, 800 samples at 8000 Hz. The index still counts
        // from the file's start, so the reference keeps its phase.
        for (size_t i = size_t(rate / 10); i < pcm.size(); ++i) {
            const double ref = std::sin(2 * M_PI * 440.0 * double(i) / rate);
            dot += pcm[i] * ref;
            energy += ref * ref;
        }
        // For pcm = A * ref the quotient is A. A delay lowers it by the cosine of the phase: at
        // 8000 Hz one sample is 19.8 degrees, so two samples still give 0.5 * cos(39.6) = 0.385,
        // while three would give about 0.25 and fail.
        EXPECT_GT(dot / energy, 0.35) << "amplitude of the 440 Hz component (0.5 in)";
    }
}

// Targets that a codec cannot take become the nearest it takes, and the text says so.
TEST_F(AudioConvertTest, TargetsMoveToWhatTheCodecTakesAndTheTextSaysWhat)
{
    // Layer-2 goes no lower than 16000 Hz, and at that rate no higher than 160 kbit/s, so both
    // numbers move while mono stays.
    server.SetMp2Format(8000, 320, 1);
    server.SetGsmFormat(44100);
    server.SetG726Format(44100, 2);
    // Four bits become five here, and 5 * 8000 gives the 40 kbit/s of the text. The G.726 target
    // above keeps its 2 bits and moves in rate alone.
    server.SetG723Format(44100, 4);
    // Type 6 yields the same IMA codec as type 5 does in the loop further down.
    server.SetAifcFormat(6, 22050, 1, 16);
    server.SetPcmFormat(8000, 1, 16);
    server.SetAdpcmFormat(8000, 1);
    EXPECT_EQ(server.Mp2FormatText(), QStringLiteral("MPEG Layer-2, 16000 Hz, 16 bit, Mono, 160 kbit/s"));
    EXPECT_EQ(server.GsmFormatText(), QStringLiteral("GSM 6.10, 8000 Hz, Mono in WAV"));
    EXPECT_EQ(server.G726FormatText(), QStringLiteral("G.726 ADPCM, 8000 Hz, 2 bit, Mono (16 kbit/s), no header"));
    EXPECT_EQ(server.G723FormatText(), QStringLiteral("G.726 ADPCM, 8000 Hz, 5 bit, Mono (40 kbit/s), no header"));
    EXPECT_EQ(server.AifcFormatText(), QStringLiteral("IMA ADPCM, 22050 Hz, 4 bit, Mono in AIFC"));
    // No setter above touches the DSP and WMA targets, so these two texts pin their defaults.
    EXPECT_EQ(server.DspFormatText(), QStringLiteral("G.726 ADPCM, 8000 Hz, 4 bit, Mono (32 kbit/s) in WAV"));
    EXPECT_EQ(server.WmaFormatText(),
              QStringLiteral("WMA v2, 44100 Hz, 16 bit, Stereo, 128 kbit/s in ASF (profile 24)"));

    struct Check {
        ConvertFn fn;
        const char* ext;
        const char* codec;
        int rate;
        int channels;
    };
    // The rows restate the moved targets, not the requested ones: Layer-2 was asked for 8000 Hz
    // and must arrive with 16000.
    const Check checks[] = {
        {&NCTAudioConvert3::ConvertToMP2, ".mp2", "mp2", 16000, 1},
        {&NCTAudioConvert3::ConvertToAIFC, ".aifc", "adpcm_ima_qt", 22050, 1},
        {&NCTAudioConvert3::ConvertToPCM, ".wav", "pcm_s16le", 8000, 1},
        {&NCTAudioConvert3::ConvertToADPCM, ".wav", "adpcm_ima_wav", 8000, 1},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.codec);
        const QString out = Out(QStringLiteral("near_%1%2").arg(QLatin1String(c.codec), QLatin1String(c.ext)));
        ASSERT_EQ(Convert(server, c.fn, Sine(), out).blocks.back(), 100);
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("codec_name")), QLatin1String(c.codec));
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("sample_rate")), QString::number(c.rate));
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("channels")), QString::number(c.channels));
        EXPECT_NEAR(fixtures::ProbeDuration(out), 2.0, 0.08);
    }
    // AIFC's other types, each a real AIFF-C file.
    const char* aifcCodecs[] = {"pcm_s16be", "pcm_alaw", "pcm_mulaw", "gsm", "adpcm_ima_qt"};
    // Types count from 1 and the array from 0, hence type - 1. Only the codec and the form type
    // are checked here, not the rate or the channels.
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        server.SetAifcFormat(type, 22050, 2, 16);
        const QString out = Out(QStringLiteral("type%1.aifc").arg(type));
        ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToAIFC, Sine(), out).blocks.back(), 100);
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("codec_name")), QLatin1String(aifcCodecs[type - 1]));
        // An IFF file starts with FORM and a four-byte size, so the form type lies at offset 8. It
        // tells AIFF-C from plain AIFF, which ffprobe reports under the same format name.
        EXPECT_EQ(fixtures::ReadFile(out).mid(8, 4), QByteArray("AIFC"));
    }
}

// The WAV target takes a sample file's format, including an outside sample made by ffmpeg.
TEST_F(AudioConvertTest, AcmTargetTakesTheSampleFilesFormat)
{
    // codec is what the server must write, not what the sample holds; the two differ in the float
    // row. A row without -ac keeps the two channels of the sine.
    struct Sample {
        QStringList ffmpegArgs;
        const char* codec;
        int rate;
        int channels;
        const char* text;
    };
    const Sample samples[] = {
        {{QStringLiteral("-ar"), QStringLiteral("22050"), QStringLiteral("-ac"), QStringLiteral("1"),
          QStringLiteral("-c:a"), QStringLiteral("adpcm_ms")},
         "adpcm_ms",
         22050,
         1,
         "Microsoft ADPCM, 22050 Hz, 4 bit, Mono in WAV"},
        {{QStringLiteral("-ar"), QStringLiteral("11025"), QStringLiteral("-c:a"), QStringLiteral("pcm_u8")},
         "pcm_u8",
         11025,
         2,
         "PCM, 11025 Hz, 8 bit, Stereo in WAV"},
        // 32-bit float is not among the WAV codecs written here: 16-bit PCM at the sample's rate instead.
        {{QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-c:a"), QStringLiteral("pcm_f32le")},
         "pcm_s16le",
         48000,
         2,
         "PCM, 48000 Hz, 16 bit, Stereo in WAV"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.codec);
        const QString sample = Out(QStringLiteral("sample_%1.wav").arg(QLatin1String(s.codec)));
        ASSERT_TRUE(fixtures::FfmpegConvert(Sine(), sample, s.ffmpegArgs));
        // Only the format comes from the sample. The audio converted below is still the sine.
        server.SetAcmFormatFromFile(sample);
        EXPECT_EQ(server.AcmFormatText(), QLatin1String(s.text));
        const QString out = Out(QStringLiteral("acm_%1.wav").arg(QLatin1String(s.codec)));
        ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToACM, Sine(), out).blocks.back(), 100);
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("codec_name")), QLatin1String(s.codec));
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("sample_rate")), QString::number(s.rate));
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("channels")), QString::number(s.channels));
    }
    // A file that is no audio leaves the target as it was.
    const QString before = server.AcmFormatText();
    // The target now stands at the last sample's 48000 Hz, not at the default 44100, so a fall
    // back to the default would be noticed as well.
    fixtures::WriteFile(Out(QStringLiteral("junk.wav")), QByteArray(300, 'x'));
    server.SetAcmFormatFromFile(Out(QStringLiteral("junk.wav")));
    EXPECT_EQ(server.AcmFormatText(), before);
}

// Every WMA profile of the table encodes, with the rate and channels it promises.
TEST_F(AudioConvertTest, EveryWmaProfileEncodes)
{
    // A tone of 0.4 s keeps 33 encodes short.
    const QString shortTone = Out(QStringLiteral("short.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(shortTone, 440, 0.4));
    for (int profile = 1; profile <= 33; ++profile) {
        SCOPED_TRACE(profile);
        server.SetWmaProfile(profile);
        const QString text = server.WmaFormatText();
        const QString out = Out(QStringLiteral("p%1.wma").arg(profile));
        const Outcome o = Convert(server, &NCTAudioConvert3::ConvertToWMA, shortTone, out);
        ASSERT_TRUE(o.errors.empty()) << text.toStdString();
        // There is no table of expected values: what ffprobe finds in the file is used to build
        // the start of the text, so text and file check each other.
        const QString rate = fixtures::ProbeStreamValue(out, QStringLiteral("sample_rate"));
        const QString channels = fixtures::ProbeStreamValue(out, QStringLiteral("channels"));
        // Only the beginning is compared, because the bit rate and the profile number follow it.
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("WMA v2, %1 Hz, 16 bit, %2")
                .arg(rate, channels == QLatin1String("1") ? QStringLiteral("Mono") : QStringLiteral("Stereo"))))
            << text.toStdString();
    }
}

} // namespace
