// The recorder's file conversions: WAV, MP3, WMA and the external-encoder mode's AAC, on a worker.

#include "recorder/ActiveSoundRecorder.h"
#include "recorder/EncoderParams.h"

#include "media/AudioDecoder.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace recorder {

using media::Codec;
using media::Container;
using media::EncodeTarget;

namespace {

constexpr std::array<int, 9> CaptureRates{8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000};
constexpr int CaptureVariants = 4; // mono 8, mono 16, stereo 8, stereo 16

struct Mp3PresetValues {
    int vbrMethod;
    int vbrQuality;
    int bitrate;
};
// standard, extreme, insane, medium
constexpr std::array<Mp3PresetValues, 4> Mp3Presets{{{0, 2, 32}, {0, 0, 32}, {-1, 4, 320}, {0, 4, 32}}};

int WmaKbpsForQuality(int quality)
{
    constexpr std::array<int, 7> steps{48, 64, 80, 96, 128, 160, 192};
    const int q = std::clamp(quality, 0, 100);
    return steps[size_t(q * int(steps.size() - 1) / 100)];
}

int CodeFor(const media::Status& s)
{
    switch (s.code) {
    case media::Status::Ok:
        return ActiveSoundRecorder::ConvertOk;
    case media::Status::NotFound:
        return ActiveSoundRecorder::ConvertInputMissing;
    case media::Status::NotAudio:
    case media::Status::Damaged:
        return ActiveSoundRecorder::ConvertInputUnreadable;
    case media::Status::IoError:
        return ActiveSoundRecorder::ConvertCannotWrite;
    default:
        return ActiveSoundRecorder::ConvertEncoderFailed;
    }
}

} // namespace

EncodeTarget ActiveSoundRecorder::ConvertTarget(int rate, int channels, int bits, media::TagValues& tags,
                                                bool& writeTags) const
{
    EncodeTarget t;
    t.sampleRate = rate;
    t.channels = channels;
    writeTags = false;
    switch (EncodeFormat) {
    case 2: {
        t.container = Container::Mp3;
        t.codec = Codec::Mp3;
        t.mp3.SampleRate = rate;
        t.mp3.Channels = channels;
        t.mp3.ChannelMode = channels == 1 ? 0 : 2;
        if (Mp3Mode == 0) {
            const Mp3PresetValues& p = Mp3Presets[size_t(std::clamp(Mp3Preset, 0, 3))];
            t.mp3.VbrMethod = p.vbrMethod;
            t.mp3.VbrQuality = p.vbrQuality;
            t.mp3.Bitrate = p.bitrate;
        } else {
            t.mp3.VbrMethod = -1;
            t.mp3.Bitrate = Mp3Bitrate / 1000;
        }
        break;
    }
    case 3:
        t.container = Container::Asf;
        t.codec = Codec::Wmav2;
        t.bitRateKbps = WmaMode == 0 ? WmaKbpsForQuality(WmaQuality) : WmaBitrate / 1000;
        break;
    case 6: {
        const AacOptions o = ParseAacOptions(ExternalEncoderParams);
        t.codec = Codec::Aac;
        t.container = !o.mpeg4 ? Container::Adts : ExternalEncoderMp4 ? Container::Mp4 : Container::M4a;
        t.bitRateKbps = o.kbps;
        t.aacQuality = o.quality;
        t.cutoffHz = o.bandwidthHz;
        tags = o.tags;
        writeTags = o.mpeg4;
        break;
    }
    default:
        t.container = Container::Wav;
        t.codec = bits == 8    ? Codec::PcmU8
                  : bits == 24 ? Codec::PcmS24Le
                  : bits == 32 ? Codec::PcmS32Le
                               : Codec::PcmS16Le;
        break;
    }
    return media::Normalise(t);
}

int ActiveSoundRecorder::startConversion(int rate, int channels, int bits, const QString& output, const QString& input)
{
    if (!QFileInfo(input).isFile()) {
        m_convertResult = ConvertInputMissing;
        return ConvertInputMissing;
    }
    media::TranscodeJob job;
    job.source = input;
    job.destination = output;
    job.target = ConvertTarget(rate, channels, bits, job.tags, job.writeTags);
    m_convertResult = ConvertOk;
    m_converter.start(
        this, std::move(job), [](int) {},
        [this](const media::Status& s) {
            m_convertResult = CodeFor(s);
            if (s.code != media::Status::Cancelled)
                emit ConvertDone(m_convertResult);
        });
    return ConvertOk;
}

int ActiveSoundRecorder::ConvertFile(int rate, int channels, int bits, const QString& output, const QString& input)
{
    return startConversion(rate, channels, bits, output, input);
}

int ActiveSoundRecorder::ConvertFileKeepFormat(int, const QString& output, const QString& input)
{
    media::MediaInfo info;
    if (QFileInfo(input).isFile() && !media::Probe(input, info).ok()) {
        // Not readable: the job reports it through ConvertDone, as any failure after the start.
        info.sampleRate = 44100;
        info.channels = 2;
    }
    return startConversion(info.sampleRate, info.channels, 16, output, input);
}

void ActiveSoundRecorder::ConvertStop()
{
    m_converter.stop();
}

int ActiveSoundRecorder::FormatCount(int) const
{
    return int(CaptureRates.size()) * CaptureVariants;
}

QString ActiveSoundRecorder::FormatText(int, int index) const
{
    if (index < 0 || index >= FormatCount(0))
        return {};
    const int rate = CaptureRates[size_t(index / CaptureVariants)];
    const int variant = index % CaptureVariants;
    return QStringLiteral("%1 Hz, %2, %3 bits")
        .arg(rate)
        .arg(variant < 2 ? QStringLiteral("Mono") : QStringLiteral("Stereo"))
        .arg(variant % 2 == 0 ? 8 : 16);
}

} // namespace recorder
