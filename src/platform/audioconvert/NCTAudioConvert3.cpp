/*
 * Turns a family of conversion calls into one kind of job: each ConvertTo method picks a target
 * and hands it to start(), which checks the range and the source, fills a TranscodeJob and gives
 * it to m_runner. The setters replace targets in m_targets, so they must be called before the
 * conversion meant to use them; MP3 values live apart in Mp3Settings. Outcomes come back through
 * finished() as ConvertBlock or Error signals. ConvertAhead sends the same calls through start()
 * with m_planning set, which ends in a plan instead of a run. The text methods describe the
 * targets that the conversions use.
 */
#include "audioconvert/NCTAudioConvert3.h"

#include "audioconvert/FormatTables.h"

#include "app/AppFolder.h"
#include "media/AudioDecoder.h"
#include "media/AudioEncoder.h"
#include "media/Transcode.h"

#include <QDir>
#include <QFileInfo>

namespace audioconvert {

using media::Codec;
using media::Container;
using media::EncodeTarget;

namespace {

// The result is already normalised. A caller that sets further fields afterwards, such as a bit
// rate, must normalise again.
EncodeTarget Make(Container container, Codec codec, int rate, int channels)
{
    EncodeTarget t;
    t.container = container;
    t.codec = codec;
    t.sampleRate = rate;
    t.channels = channels;
    return media::Normalise(t);
}

// A bit depth other than 8, 24 or 32 gives 16-bit PCM, so 12 or 0 does too.
Codec PcmCodec(int bits)
{
    switch (bits) {
    case 8:
        return Codec::PcmU8;
    case 24:
        return Codec::PcmS24Le;
    case 32:
        return Codec::PcmS32Le;
    default:
        return Codec::PcmS16Le;
    }
}

// The WAV codec that writes what a sample file holds; 16-bit PCM for what this server cannot write.
Codec AcmCodecFor(const QString& ffmpegName, int& g726Bits, const media::MediaInfo& info)
{
    if (ffmpegName == QLatin1String("pcm_u8"))
        return Codec::PcmU8;
    if (ffmpegName == QLatin1String("pcm_s24le"))
        return Codec::PcmS24Le;
    if (ffmpegName == QLatin1String("pcm_s32le"))
        return Codec::PcmS32Le;
    if (ffmpegName == QLatin1String("pcm_mulaw"))
        return Codec::Mulaw;
    if (ffmpegName == QLatin1String("pcm_alaw"))
        return Codec::Alaw;
    if (ffmpegName == QLatin1String("adpcm_ima_wav"))
        return Codec::ImaAdpcm;
    if (ffmpegName == QLatin1String("adpcm_ms"))
        return Codec::MsAdpcm;
    if (ffmpegName == QLatin1String("gsm_ms"))
        return Codec::GsmMs;
    if (ffmpegName == QLatin1String("adpcm_g726") && info.sampleRate > 0) {
        // Bits per sample follow from the rates: 32000 bit/s at 8000 Hz gives 4. The test above
        // keeps the divisor from being zero. The other branches leave g726Bits alone, so the
        // caller must give it a start value.
        g726Bits = int(info.bitRate / info.sampleRate);
        return Codec::G726;
    }
    return Codec::PcmS16Le;
}

// Folds the media status codes into the error numbers of this class. Codes without a case become
// ErrEncoder, so a status that needs another number must be handled before this call, as
// finished() does for Cancelled.
int ErrorFor(const media::Status& s)
{
    switch (s.code) {
    case media::Status::NotFound:
        return NCTAudioConvert3::ErrSourceMissing;
    case media::Status::NotAudio:
    case media::Status::Damaged:
        return NCTAudioConvert3::ErrSourceUnreadable;
    case media::Status::IoError:
        return NCTAudioConvert3::ErrCannotWrite;
    case media::Status::NoSpace:
        return NCTAudioConvert3::ErrNoSpace;
    case media::Status::NoPermission:
        return NCTAudioConvert3::ErrNoPermission;
    default:
        return NCTAudioConvert3::ErrEncoder;
    }
}

} // namespace

// Every target the setters keep, normalised as they are set, so that the texts say what is written.
struct NCTAudioConvert3::Targets {
    // These initial values are what a conversion uses when its setter was never called.
    EncodeTarget ogg = OggTarget(44100, 2, {});
    // Only the number is kept; wma() builds the target from it at each use, so text and conversion
    // follow the same profile.
    int wmaProfile = 24;
    EncodeTarget acm = Make(Container::Wav, Codec::PcmS16Le, 44100, 2);
    EncodeTarget gsm = Make(Container::Wav, Codec::GsmMs, 8000, 1);
    EncodeTarget adpcm = Make(Container::Wav, Codec::ImaAdpcm, 44100, 2);
    EncodeTarget vox = Make(Container::Vox, Codec::OkiAdpcm, 8000, 1);
    EncodeTarget ulaw = Make(Container::Wav, Codec::Mulaw, 44100, 2);
    EncodeTarget alaw = Make(Container::Wav, Codec::Alaw, 44100, 2);
    EncodeTarget mp2 = Mp2Target(44100, 320, 2);
    // G726Target works at 8000 Hz mono, so 3 bits make 24 kbit/s and 4 bits make 32 kbit/s.
    EncodeTarget g723 = G726Target(3);
    EncodeTarget g726 = G726Target(4);
    EncodeTarget g721 = G726Target(4);
    EncodeTarget aifc = AifcTarget(1, 44100, 2);
    EncodeTarget raw = Make(Container::RawPcm, Codec::PcmS16Le, 44100, 2);
    EncodeTarget pcm = Make(Container::Wav, Codec::PcmS16Le, 44100, 2);

    static EncodeTarget OggTarget(int rate, int channels, const media::VorbisOptions& v)
    {
        EncodeTarget t;
        t.container = Container::Ogg;
        t.codec = Codec::Vorbis;
        t.sampleRate = rate;
        t.channels = channels;
        t.vorbis = v;
        return media::Normalise(t);
    }
    static EncodeTarget Mp2Target(int rate, int kbps, int channels)
    {
        EncodeTarget t = Make(Container::Mp2, Codec::Mp2, rate, channels);
        // Set after Make has normalised, hence the second Normalise, which sees the bit rate
        // together with the codec and sample rate.
        t.bitRateKbps = kbps;
        return media::Normalise(t);
    }
    static EncodeTarget G726Target(int bits)
    {
        EncodeTarget t = Make(Container::RawG726, Codec::G726, 8000, 1);
        t.g726Bits = bits;
        return media::Normalise(t);
    }
    static EncodeTarget AifcTarget(int type, int rate, int channels)
    {
        // MS ADPCM (6) has no AIFF-C form: IMA ADPCM is the nearest that has.
        static const Codec codecs[] = {Codec::PcmS16Be, Codec::Alaw,       Codec::Mulaw,
                                       Codec::Gsm,      Codec::ImaAdpcmQt, Codec::ImaAdpcmQt};
        // Type 1 gives 16-bit big-endian PCM and 5 gives IMA ADPCM. The clamp keeps the index
        // inside the table: 0 acts as 1, and 9 acts as 6.
        return Make(Container::Aifc, codecs[std::clamp(type, 1, 6) - 1], rate, channels);
    }
    static EncodeTarget DspTarget()
    {
        EncodeTarget t = Make(Container::Wav, Codec::G726, 8000, 1);
        t.g726Bits = 4;
        return media::Normalise(t);
    }
    EncodeTarget wma() const
    {
        const WmaProfile p = WmaProfileAt(wmaProfile);
        EncodeTarget t = Make(Container::Asf, Codec::Wmav2, p.sampleRate, p.channels);
        t.bitRateKbps = p.kbps;
        return media::Normalise(t);
    }
};

void Mp3SettingsObject::ApplyPreset(int index)
{
    // The result is dropped: an index outside the presets leaves the settings as they were.
    ApplyMp3Preset(index, *this);
}

NCTAudioConvert3::NCTAudioConvert3(QObject* parent) : QObject(parent), m_targets(std::make_unique<Targets>())
{
}

// Defined here, where Targets is complete, because the unique_ptr needs the full type to delete
// it.
NCTAudioConvert3::~NCTAudioConvert3() = default;

// Copies the kept targets by value along with the settings, so later setter calls on one object do
// not reach the other. The runner and the planning state are left out: a run belongs to the object
// that started it.
void NCTAudioConvert3::CopySettingsFrom(const NCTAudioConvert3& other)
{
    if (&other == this)
        return;
    *m_targets = *other.m_targets;
    StartPercent = other.StartPercent;
    EndPercent = other.EndPercent;
    OutputTags = other.OutputTags;
    Mp3Settings = other.Mp3Settings;
    RunActive = other.RunActive;
    InitValue = other.InitValue;
    InitMode = other.InitMode;
}

// ---- Conversions ----

void NCTAudioConvert3::ConvertToMP3(const QString& s, const QString& d)
{
    EncodeTarget t;
    t.container = Container::Mp3;
    t.codec = Codec::Mp3;
    // Taken from Mp3Settings at the moment of the call, so values written straight into that
    // object count without a setter.
    t.mp3 = Mp3Settings;
    start(t, s, d);
}
void NCTAudioConvert3::ConvertToMP2(const QString& s, const QString& d)
{
    start(m_targets->mp2, s, d);
}
void NCTAudioConvert3::ConvertToWMA(const QString& s, const QString& d)
{
    start(m_targets->wma(), s, d);
}
void NCTAudioConvert3::ConvertToOgg(const QString& s, const QString& d)
{
    start(m_targets->ogg, s, d);
}
void NCTAudioConvert3::ConvertToACM(const QString& s, const QString& d)
{
    start(m_targets->acm, s, d);
}
void NCTAudioConvert3::ConvertToGSM(const QString& s, const QString& d)
{
    start(m_targets->gsm, s, d);
}
void NCTAudioConvert3::ConvertToDSP(const QString& s, const QString& d)
{
    // This target is fixed, so it is built for each call instead of being kept in m_targets.
    start(Targets::DspTarget(), s, d);
}
void NCTAudioConvert3::ConvertToADPCM(const QString& s, const QString& d)
{
    start(m_targets->adpcm, s, d);
}
void NCTAudioConvert3::ConvertToVOX(const QString& s, const QString& d)
{
    start(m_targets->vox, s, d);
}
void NCTAudioConvert3::ConvertToG726(const QString& s, const QString& d)
{
    start(m_targets->g726, s, d);
}
void NCTAudioConvert3::ConvertToG723(const QString& s, const QString& d)
{
    start(m_targets->g723, s, d);
}
void NCTAudioConvert3::ConvertToG721(const QString& s, const QString& d)
{
    start(m_targets->g721, s, d);
}
void NCTAudioConvert3::ConvertToULAW(const QString& s, const QString& d)
{
    start(m_targets->ulaw, s, d);
}
void NCTAudioConvert3::ConvertToALAW(const QString& s, const QString& d)
{
    start(m_targets->alaw, s, d);
}
void NCTAudioConvert3::ConvertToAIFC(const QString& s, const QString& d)
{
    start(m_targets->aifc, s, d);
}
void NCTAudioConvert3::ConvertToRAW(const QString& s, const QString& d)
{
    start(m_targets->raw, s, d);
}
void NCTAudioConvert3::ConvertToPCM(const QString& s, const QString& d)
{
    start(m_targets->pcm, s, d);
}

// Runs the given ConvertTo method with m_planning set, so that the plan gets its target and job
// from the same code as the real conversion. Does nothing when the runner has no ahead object or
// the method pointer is null.
void NCTAudioConvert3::ConvertAhead(Conversion convert, const QString& source, const QString& destination, int key)
{
    if (!m_runner.ahead() || !convert)
        return;
    m_planning = true;
    m_planKey = key;
    (this->*convert)(source, destination);
    // Must be cleared before the next ordinary conversion, or start() would only plan that one as
    // well.
    m_planning = false;
}

// Common end of the ConvertTo methods, for real runs and plans alike. Bad input is reported
// through m_runner.refuse() for a real run, but a plan is dropped without a signal.
void NCTAudioConvert3::start(const EncodeTarget& target, const QString& source, const QString& destination)
{
    // A plan for a start that would fail at once is no plan.
    if (m_planning &&
        (!(std::clamp(StartPercent, 0.0, 100.0) < std::clamp(EndPercent, 0.0, 100.0)) || !QFileInfo(source).isFile()))
        return;
    auto done = [this](const media::Status& s) { finished(s); };
    // Written as a negated "less than" so that NaN is refused too. Both ends are clamped first:
    // -10 to 30 passes as 0 to 30, while 50 to 50 fails, and so does 120 to 150, which becomes 100
    // to 100.
    if (!(std::clamp(StartPercent, 0.0, 100.0) < std::clamp(EndPercent, 0.0, 100.0))) {
        // Needs its own handler: through finished() the Unsupported status would come out as
        // ErrEncoder instead of ErrEmptyRange.
        m_runner.refuse(this, media::Status::failure(media::Status::Unsupported, QStringLiteral("empty range")),
                        [this](auto&) { emit Error(ErrEmptyRange); });
        return;
    }
    if (!QFileInfo(source).isFile()) {
        // Goes through finished(), where NotFound becomes ErrSourceMissing.
        m_runner.refuse(this, media::Status::failure(media::Status::NotFound, source), done);
        return;
    }
    media::TranscodeJob job;
    job.source = source;
    job.destination = destination;
    // A bare file name has no folder of its own to go to: the program's Temp folder takes it.
    if (!destination.contains(QLatin1Char('/')) && !destination.contains(QLatin1Char('\\')))
        job.destination = QDir(app::TempFolder()).filePath(destination);
    job.target = target;
    job.tags = OutputTags;
    // Tags are asked for only in these four containers; WAV, AIFC and the headerless outputs are
    // written without them.
    job.writeTags = target.container == Container::Mp3 || target.container == Container::Mp2 ||
                    target.container == Container::Ogg || target.container == Container::Asf;
    job.startPercent = StartPercent;
    job.endPercent = EndPercent;
    job.blockMilliseconds = InitValue;
    // Tested only once the job is complete, so a plan holds the same values as the run it
    // prepares. The ahead object exists here, since ConvertAhead checked it before setting
    // m_planning.
    if (m_planning) {
        m_runner.ahead()->plan(job, m_planKey);
        return;
    }
    // A start while a conversion runs (the converter's stall restart) stops that one first.
    m_runner.start(
        this, std::move(job), [this](int percent) { emit ConvertBlock(percent); }, done);
}

// Success is reported as block 100, whatever percentage came last. A cancelled run emits nothing
// here, so code that waits for a signal must not count on one after Stop().
void NCTAudioConvert3::finished(const media::Status& s)
{
    if (s.ok())
        emit ConvertBlock(100);
    else if (s.code != media::Status::Cancelled)
        emit Error(ErrorFor(s));
}

bool NCTAudioConvert3::Stop()
{
    return m_runner.stop();
}

// ---- Targets ----

void NCTAudioConvert3::SetMp3Format(int frequency, int kbps, int channels)
{
    Mp3Settings.SampleRate = frequency;
    // Only Bitrate changes. VbrMethod and AbrBitrate keep their values, so with a variable method
    // this number is the lower limit, not the rate itself.
    Mp3Settings.Bitrate = kbps;
    Mp3Settings.Channels = channels == 1 ? 1 : 2;
    // Keeps ChannelMode in step with Channels. Mono forces mode 0; going from mono to stereo picks
    // joint stereo (2), while a stereo mode already chosen stays.
    if (channels == 1)
        Mp3Settings.ChannelMode = 0;
    else if (Mp3Settings.ChannelMode == 0)
        Mp3Settings.ChannelMode = 2;
}

void NCTAudioConvert3::SetOggFormat(int frequency, int channels, int nominalKbps, int minKbps, int maxKbps, int quality)
{
    m_targets->ogg = Targets::OggTarget(frequency, channels, {nominalKbps, minKbps, maxKbps, quality});
}

void NCTAudioConvert3::SetWmaProfile(int profile)
{
    // WmaProfileAt clamps as well, but the stored number is also shown in WmaFormatText: 40 must
    // read "profile 33" there.
    m_targets->wmaProfile = std::clamp(profile, 1, WmaProfileCount);
}

void NCTAudioConvert3::SetAcmFormatFromFile(const QString& sampleWav)
{
    media::MediaInfo info;
    if (!media::Probe(sampleWav, info).ok() || info.sampleRate <= 0 || info.channels <= 0)
        return; // keeps the previous target
    // Stays 4 unless the sample file holds G.726.
    int g726Bits = 4;
    EncodeTarget t = Make(Container::Wav, AcmCodecFor(info.codec, g726Bits, info), info.sampleRate, info.channels);
    // Has to be a separate step: AcmCodecFor fills g726Bits while the arguments of Make are worked
    // out, and Make does not take it. The second Normalise then covers the new value.
    t.g726Bits = g726Bits;
    m_targets->acm = media::Normalise(t);
}

void NCTAudioConvert3::SetAdpcmFormat(int f, int c)
{
    m_targets->adpcm = Make(Container::Wav, Codec::ImaAdpcm, f, c);
}
void NCTAudioConvert3::SetGsmFormat(int f)
{
    // The channel count is fixed at mono; only the rate can be chosen.
    m_targets->gsm = Make(Container::Wav, Codec::GsmMs, f, 1);
}
void NCTAudioConvert3::SetVoxFormat(int f)
{
    m_targets->vox = Make(Container::Vox, Codec::OkiAdpcm, f, 1);
}
void NCTAudioConvert3::SetUlawFormat(int f, int c)
{
    m_targets->ulaw = Make(Container::Wav, Codec::Mulaw, f, c);
}
void NCTAudioConvert3::SetAlawFormat(int f, int c)
{
    m_targets->alaw = Make(Container::Wav, Codec::Alaw, f, c);
}
void NCTAudioConvert3::SetMp2Format(int f, int kbps, int c)
{
    m_targets->mp2 = Targets::Mp2Target(f, kbps, c);
}

// The frequency is ignored, as G726Target sets 8000 Hz. Values of 4 and more take the 5-bit form
// and lower ones the 3-bit form, so 4 gives 40 kbit/s and 2 gives 24.
void NCTAudioConvert3::SetG723Format(int, int bits)
{
    // G.723's ADPCM rates: 24 kbit/s (3 bits) and 40 kbit/s (5 bits).
    m_targets->g723 = Targets::G726Target(bits >= 4 ? 5 : 3);
}

void NCTAudioConvert3::SetG726Format(int, int bits)
{
    m_targets->g726 = Targets::G726Target(bits);
}
void NCTAudioConvert3::SetG721Format(int)
{
    // Rebuilds the 4-bit start value, so the argument has no effect.
    m_targets->g721 = Targets::G726Target(4);
}

void NCTAudioConvert3::SetAifcFormat(int type, int f, int c, int)
{
    m_targets->aifc = Targets::AifcTarget(type, f, c);
}

void NCTAudioConvert3::SetRawFormat(int, int f, int c, int)
{
    // The first and last arguments are ignored: raw output is 16-bit little-endian PCM, and only
    // rate and channels vary.
    m_targets->raw = Make(Container::RawPcm, Codec::PcmS16Le, f, c);
}

void NCTAudioConvert3::SetPcmFormat(int f, int c, int bits)
{
    m_targets->pcm = Make(Container::Wav, PcmCodec(bits), f, c);
}

// ---- Descriptions ----

QString NCTAudioConvert3::Mp3FormatText() const
{
    EncodeTarget t;
    t.codec = Codec::Mp3;
    t.mp3 = Mp3Settings;
    // Normalises a copy, so the text shows the adjusted values while Mp3Settings keeps what was
    // set.
    return DescribeMp3(media::Normalise(t).mp3);
}

QString NCTAudioConvert3::OggFormatText() const
{
    return DescribeOgg(m_targets->ogg);
}

QString NCTAudioConvert3::WmaFormatText() const
{
    // Without a Wmav2 encoder the text is empty, so a caller must be ready for that.
    if (!media::CanEncode(Codec::Wmav2))
        return {};
    return Describe(m_targets->wma()) + QStringLiteral(" (profile %1)").arg(m_targets->wmaProfile);
}

QString NCTAudioConvert3::AcmFormatText() const
{
    return Describe(m_targets->acm);
}
QString NCTAudioConvert3::AdpcmFormatText() const
{
    return Describe(m_targets->adpcm);
}
QString NCTAudioConvert3::GsmFormatText() const
{
    return Describe(m_targets->gsm);
}
QString NCTAudioConvert3::DspFormatText() const
{
    // Built by the same function that ConvertToDSP uses, which keeps text and output alike.
    return Describe(Targets::DspTarget());
}
QString NCTAudioConvert3::VoxFormatText() const
{
    return Describe(m_targets->vox);
}
QString NCTAudioConvert3::UlawFormatText() const
{
    return Describe(m_targets->ulaw);
}
QString NCTAudioConvert3::AlawFormatText() const
{
    return Describe(m_targets->alaw);
}
QString NCTAudioConvert3::Mp2FormatText() const
{
    return Describe(m_targets->mp2);
}
QString NCTAudioConvert3::G723FormatText() const
{
    return Describe(m_targets->g723);
}
QString NCTAudioConvert3::G726FormatText() const
{
    return Describe(m_targets->g726);
}
QString NCTAudioConvert3::AifcFormatText() const
{
    return Describe(m_targets->aifc);
}
QString NCTAudioConvert3::RawFormatText() const
{
    return Describe(m_targets->raw);
}
QString NCTAudioConvert3::G721FormatText() const
{
    return Describe(m_targets->g721);
}
QString NCTAudioConvert3::PcmFormatText() const
{
    return Describe(m_targets->pcm);
}

} // namespace audioconvert
