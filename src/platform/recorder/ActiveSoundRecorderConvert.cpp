// The recorder's file conversions: WAV, MP3, WMA and the external-encoder mode's AAC, on a worker.

#include "recorder/ActiveSoundRecorder.h"
#include "recorder/EncoderParams.h"

#include "media/AudioDecoder.h"
#include "media/AudioEncoder.h"
#include "recorder/SoundLoad.h"
#include "recorder/SoundSession.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>

namespace recorder {

using media::Codec;
using media::Container;
using media::EncodeTarget;

namespace {

// A format index counts through the rates in this order with CaptureVariants entries for each, so
// inserting or moving a rate changes the meaning of the indices after it.
constexpr std::array<int, 9> CaptureRates{8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000};
constexpr int CaptureVariants = 4; // mono 8, mono 16, stereo 8, stereo 16

// Values that ConvertTarget copies into the MP3 settings. A vbrMethod of -1 selects a constant bit
// rate, the same value that Mp3Mode 1 sets.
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
    // Integer division picks the step: 75 gives 75 * 6 / 100 = 4, so 128 kbit/s. Quality 16 still
    // gives step 0 (48), 17 gives step 1 (64), and only 100 reaches step 6 (192).
    return steps[size_t(q * int(steps.size() - 1) / 100)];
}

// The qualities the WMA list offers, one per step of WmaKbpsForQuality.
constexpr std::array<int, 7> WmaQualities{10, 25, 40, 50, 75, 90, 100};
// Must stay in ascending order, because WmaKbpsFor stops at the first rate over the cap.
constexpr std::array<int, 10> WmaCandidateKbps{32, 48, 64, 80, 96, 128, 160, 192, 256, 320};

// The bit rates (kbit/s) the WMA v2 encoder opens with at a format, capped at the format's PCM rate;
// probed once per format.
const QList<int>& WmaKbpsFor(int rate, int channels, int bits)
{
    // Probing opens an encoder per candidate, so the result is kept for the life of the process.
    // The returned reference points into this hash and a later insert may move the entry;
    // WmaKbpsAt copies the list at once.
    static QHash<int, QList<int>> probed;
    // Unique as long as channels stay below 4 and bits below 64, which holds for the capture
    // formats.
    const int key = (rate * 4 + channels) * 64 + bits;
    const auto found = probed.constFind(key);
    if (found != probed.constEnd())
        return *found;
    QList<int> accepted;
    for (int kbps : WmaCandidateKbps) {
        // Compared in bit/s: 8000 Hz mono at 8 bits is 64000, so 64 kbit/s is still tried and 80
        // ends the loop.
        if (kbps * 1000 > rate * channels * bits)
            break;
        media::EncodeTarget t;
        t.container = Container::Asf;
        t.codec = Codec::Wmav2;
        t.sampleRate = rate;
        t.channels = channels;
        t.bitRateKbps = kbps;
        t = media::Normalise(t);
        // Normalise may move a target to values the codec supports. A candidate it changed is
        // skipped, since opening it would prove a different format or rate.
        if (t.sampleRate != rate || t.channels != channels || t.bitRateKbps != kbps)
            continue;
        // The encoder is only opened, never fed, and whatever it writes on opening goes to this
        // memory buffer and is dropped.
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        if (media::AudioEncoder::Create(t)->open(&sink, t, nullptr).ok())
            accepted.append(kbps);
    }
    return *probed.insert(key, accepted);
}

} // namespace

// Status codes without a case of their own, Cancelled among them, come out as
// ConvertEncoderFailed; finishConversion therefore tests for Cancelled on the status itself.
int ActiveSoundRecorder::ConvertResultOf(const media::Status& s)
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
    case media::Status::NoSpace:
        return ActiveSoundRecorder::ConvertNoSpace;
    case media::Status::NoPermission:
        return ActiveSoundRecorder::ConvertNoPermission;
    default:
        return ActiveSoundRecorder::ConvertEncoderFailed;
    }
}

EncodeTarget ActiveSoundRecorder::ExportTarget(int rate, int channels, int bits) const
{
    media::TagValues tags;
    bool writeTags = false;
    // Any ExportFormat other than 2 or 3 becomes WAV, so an export never reaches the AAC branch,
    // the only one that fills in tags. That is why the tag values can be dropped here.
    return ConvertTarget(ExportFormat == 2 || ExportFormat == 3 ? ExportFormat : 1, rate, channels, bits, tags,
                         writeTags);
}

// Turns the public encoder settings into one target and reads them at the time of the call, so
// changing a setting later does not affect a job already built. The result has passed through
// Normalise, so its rate and channels may differ from those asked for.
EncodeTarget ActiveSoundRecorder::ConvertTarget(int format, int rate, int channels, int bits, media::TagValues& tags,
                                                bool& writeTags) const
{
    EncodeTarget t;
    t.sampleRate = rate;
    t.channels = channels;
    writeTags = false;
    switch (format) {
    case 2: {
        t.container = Container::Mp3;
        t.codec = Codec::Mp3;
        t.mp3.SampleRate = rate;
        t.mp3.Channels = channels;
        t.mp3.ChannelMode = channels == 1 ? 0 : 2;
        if (Mp3Mode == 0) {
            // The clamp keeps an unknown preset inside the table: -1 acts as 0 (standard), 9 as 3
            // (medium).
            const Mp3PresetValues& p = Mp3Presets[size_t(std::clamp(Mp3Preset, 0, 3))];
            t.mp3.VbrMethod = p.vbrMethod;
            t.mp3.VbrQuality = p.vbrQuality;
            t.mp3.Bitrate = p.bitrate;
        } else {
            t.mp3.VbrMethod = -1;
            // The setting is in bit/s and the encoder field in kbit/s: 128000 becomes 128, and a
            // remainder is cut off.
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
        // the program passes its sampling rate as -c: a band at or above half the rate limits nothing, and
        // the encoder keeps the lowpass it picks for the bit rate (full band is slower and no better)
        t.cutoffHz = o.bandwidthHz > 0 && o.bandwidthHz < rate / 2 ? o.bandwidthHz : 0;
        tags = o.tags;
        // Tags are written only into the MPEG-4 containers; for raw ADTS output the parsed tags
        // are left unused.
        writeTags = o.mpeg4;
        break;
    }
    default:
        t.container = Container::Wav;
        // A bit depth other than 8, 24 or 32 gives 16-bit samples.
        t.codec = bits == 8    ? Codec::PcmU8
                  : bits == 24 ? Codec::PcmS24Le
                  : bits == 32 ? Codec::PcmS32Le
                               : Codec::PcmS16Le;
        break;
    }
    return media::Normalise(t);
}

// The common path of all conversions. m_planning and m_keeping are set by the wrappers around a
// single call and choose between planning, keeping the sound, writing a file and loading into the
// editor.
int ActiveSoundRecorder::startConversion(int rate, int channels, int bits, const QString& output, const QString& input)
{
    if (m_planning) {
        // Planning leaves the running job, the kept sound and the result codes alone, and returns
        // ConvertOk even when nothing was planned. Load mode 1 is left out because a load writes
        // no output file that could be prepared ahead.
        if (QFileInfo(input).isFile() && m_session->loadMode != 1 && m_converter.ahead()) {
            media::TranscodeJob job;
            job.source = input;
            job.destination = output;
            job.target = ConvertTarget(EncodeFormat, rate, channels, bits, job.tags, job.writeTags);
            m_converter.ahead()->plan(job, m_planKey);
        }
        return ConvertOk;
    }
    // Tested before anything is stopped, so a call with a missing input does not end a conversion
    // under way.
    if (!QFileInfo(input).isFile()) {
        m_convertResult = ConvertInputMissing;
        m_session->lastError = ConvertInputMissing;
        return ConvertInputMissing;
    }
    m_convertResult = ConvertOk;
    const auto finish = [this](const media::Status& s) { finishConversion(s); };
    // one conversion at a time, a load being one
    m_session->stopLoad();
    m_kept.reset();
    if (m_keeping) {
        m_converter.stop();
        media::TagValues tags;
        bool writeTags = false;
        // Format 1 is passed in place of EncodeFormat, and the decode uses the normalised rate and
        // channels, so the kept sound and the file agree.
        const EncodeTarget wav = ConvertTarget(1, rate, channels, 16, tags, writeTags);
        m_session->startDecode(input, wav.sampleRate, wav.channels, output, nullptr,
                               [this](const media::Status& s, std::shared_ptr<DecodedSound> sound) {
                                   // Stored before ConvertDone goes out, so that its handler can
                                   // already call TakeConvertedSound.
                                   m_kept = std::move(sound);
                                   finishConversion(s);
                               });
        return ConvertOk;
    }
    if (m_session->loadMode != 1) {
        media::TranscodeJob job;
        job.source = input;
        job.destination = output;
        job.target = ConvertTarget(EncodeFormat, rate, channels, bits, job.tags, job.writeTags);
        m_converter.start(
            this, std::move(job), [](int) {}, finish);
        return ConvertOk;
    }
    // The load runs in the session and not in m_converter, so a file job still running there has
    // to be stopped separately.
    m_converter.stop();
    // Posted, so that LoadStarted is not raised while the caller is still inside ConvertFile.
    m_session->post([this] { emit LoadStarted(); });
    // A loaded MP3's frames are found while it decodes, so that its unchanged sound can be copied out.
    m_session->startLoad(input, rate, channels, std::make_shared<SoundSource>(input), finish);
    return ConvertOk;
}

void ActiveSoundRecorder::finishConversion(const media::Status& s)
{
    m_convertResult = ConvertResultOf(s);
    if (s.code == media::Status::Cancelled)
        return;
    // Both codes are in place before the signal, for handlers that read ConvertResult() or
    // LastError(). A cancelled job has returned above and leaves lastError as it was.
    m_session->lastError = m_convertResult;
    emit ConvertDone(m_convertResult);
}

int ActiveSoundRecorder::ConvertFile(int rate, int channels, int bits, const QString& output, const QString& input)
{
    return startConversion(rate, channels, bits, output, input);
}

int ActiveSoundRecorder::ConvertFileKeepingSound(int rate, int channels, const QString& output, const QString& input)
{
    // The flag is read only during the call to startConversion, so it can be cleared right after;
    // the finished sound arrives later through the callback.
    m_keeping = true;
    const int started = startConversion(rate, channels, 16, output, input);
    m_keeping = false;
    return started;
}

int ActiveSoundRecorder::ConvertFileKeepFormat(int, const QString& output, const QString& input)
{
    media::MediaInfo info;
    // A missing file skips the probe and is turned down by startConversion with
    // ConvertInputMissing. The values set here only let an unreadable file get as far as a started
    // job.
    if (QFileInfo(input).isFile() && !media::Probe(input, info).ok()) {
        // Not readable: the job reports it through ConvertDone, as any failure after the start.
        info.sampleRate = 44100;
        info.channels = 2;
    }
    return startConversion(info.sampleRate, info.channels, 16, output, input);
}

void ActiveSoundRecorder::ConvertFileAhead(int rate, int channels, int bits, const QString& output,
                                           const QString& input, int key)
{
    m_planning = true;
    m_planKey = key;
    // Goes through the real entry point, so that the planned job is built by the same code as the
    // later request and can match it exactly.
    ConvertFile(rate, channels, bits, output, input);
    m_planning = false;
}

void ActiveSoundRecorder::ConvertFileKeepFormatAhead(const QString& output, const QString& input, int key)
{
    m_planning = true;
    m_planKey = key;
    // The input is probed while planning too, which gives the plan the same rate and channel count
    // that ConvertFileKeepFormat will ask for.
    ConvertFileKeepFormat(-1, output, input);
    m_planning = false;
}

void ActiveSoundRecorder::ConvertStop()
{
    // A job may be running in the converter, or in the session as a load or a sound-keeping
    // decode, so both are stopped.
    m_converter.stop();
    m_session->stopLoad();
    m_kept.reset();
}

int ActiveSoundRecorder::FormatCount(int) const
{
    return int(CaptureRates.size()) * CaptureVariants;
}

QString ActiveSoundRecorder::FormatText(int, int index) const
{
    if (index < 0 || index >= FormatCount(0))
        return {};
    // Index 23 is 23 / 4 = 5, so 44100 Hz, with variant 23 % 4 = 3: stereo, 16 bits. The last
    // valid index is 35.
    const int rate = CaptureRates[size_t(index / CaptureVariants)];
    const int variant = index % CaptureVariants;
    return QStringLiteral("%1 Hz, %2, %3 bits")
        .arg(rate)
        .arg(variant < 2 ? QStringLiteral("Mono") : QStringLiteral("Stereo"))
        .arg(variant % 2 == 0 ? 8 : 16);
}

namespace {

// The WMA bit rates of the capture format at `index`; empty outside the formats.
QList<int> WmaKbpsAt(int index)
{
    if (index < 0 || index >= int(CaptureRates.size()) * CaptureVariants)
        return {};
    const int variant = index % CaptureVariants;
    // Decodes the variant just as FormatText does; the two must change together, or the list would
    // show rates for another format than the one named.
    return WmaKbpsFor(CaptureRates[size_t(index / CaptureVariants)], variant < 2 ? 1 : 2, variant % 2 == 0 ? 8 : 16);
}

QList<int> WmaQualitiesAt(int index)
{
    const QList<int> kbps = WmaKbpsAt(index);
    QList<int> qualities;
    for (int q : WmaQualities) {
        // At 8000 Hz mono, 8 bits, the 64 kbit/s cap leaves at most the qualities 10 (48) and 25
        // (64).
        if (kbps.contains(WmaKbpsForQuality(q)))
            qualities.append(q);
    }
    return qualities;
}

} // namespace

int ActiveSoundRecorder::WmaBitrateCount(int, int index) const
{
    return int(WmaKbpsAt(index).size());
}

int ActiveSoundRecorder::WmaBitrateAt(int, int index, int i) const
{
    const QList<int> kbps = WmaKbpsAt(index);
    // Converted to bit/s, the unit of WmaBitrate, so the value can be assigned to it directly.
    return i >= 0 && i < kbps.size() ? kbps[i] * 1000 : 0;
}

int ActiveSoundRecorder::WmaQualityCount(int, int index) const
{
    return int(WmaQualitiesAt(index).size());
}

int ActiveSoundRecorder::WmaQualityAt(int, int index, int i) const
{
    const QList<int> qualities = WmaQualitiesAt(index);
    // 0 is not among the offered qualities, so it can only mean an index out of range.
    return i >= 0 && i < qualities.size() ? qualities[i] : 0;
}

} // namespace recorder
