/*
 * Holds the WMA profiles and MP3 presets as constant tables and words encode targets for display.
 * Both tables are reached by a number starting at 1, but a number out of range is clamped for a
 * WMA profile and refused for an MP3 preset. The description functions only read what they are
 * given and do not normalise it, so the caller must pass a normalised target for the text to match
 * the output.
 */
#include "audioconvert/FormatTables.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace audioconvert {

using media::Codec;
using media::Container;

namespace {

// The position is the profile number less one, so the order must stay. A missing row would still
// compile and leave a profile of zeros at the end.
constexpr std::array<WmaProfile, WmaProfileCount> WmaProfiles{{
    {8000, 1, 24},   {11025, 1, 24},  {16000, 1, 24},  {16000, 1, 32},  {16000, 2, 32},  {22050, 1, 32},
    {22050, 2, 32},  {22050, 1, 48},  {22050, 2, 48},  {32000, 1, 48},  {32000, 2, 48},  {32000, 2, 64},
    {44100, 1, 48},  {44100, 1, 64},  {44100, 2, 48},  {44100, 2, 64},  {44100, 2, 80},  {44100, 2, 96},
    {48000, 2, 64},  {48000, 2, 96},  {44100, 1, 96},  {32000, 2, 96},  {44100, 2, 112}, {44100, 2, 128},
    {44100, 2, 160}, {44100, 2, 192}, {44100, 2, 256}, {44100, 2, 320}, {48000, 2, 128}, {48000, 2, 160},
    {48000, 2, 192}, {48000, 2, 256}, {48000, 2, 320},
}};

// The table below fills these fields by position, so a new or moved field means changing each row.
struct Mp3Preset {
    int sampleRate;
    int channelMode; // 0 mono, 1 stereo, 2 joint stereo
    int bitrate;     // CBR, or the VBR floor
    int vbrMethod;   // -1 CBR
    int vbrQuality;
    int maxVbrBitrate;
    int lowpass; // Hz; 0 = the encoder's choice
    int quality;
};

// Phone, SW, AM, FM, Voice, Radio, Tape, HiFi, CD, Studio, R3Mix: from narrow speech to transparent music.
constexpr std::array<Mp3Preset, 11> Mp3Presets{{
    {8000, 0, 16, -1, 4, 320, 3200, 5},
    {11025, 0, 24, -1, 4, 320, 4800, 5},
    {16000, 0, 32, -1, 4, 320, 7200, 5},
    {22050, 2, 64, -1, 4, 320, 10000, 5},
    {32000, 0, 56, -1, 4, 320, 12000, 5},
    {32000, 2, 96, -1, 4, 320, 15000, 5},
    {44100, 2, 112, -1, 4, 320, 16000, 5},
    {44100, 2, 160, -1, 4, 320, 0, 5},
    {44100, 1, 192, -1, 4, 320, 0, 5},
    {44100, 1, 256, -1, 4, 320, 0, 2},
    {44100, 2, 96, 3, 1, 224, 19500, 2},
}};

QString ChannelText(int channels)
{
    return channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo");
}

// 0 means that no sample size is worth showing, and Describe then leaves the bit part out. Codecs
// not named here count as 16 bit.
int BitsOf(const media::EncodeTarget& t)
{
    switch (t.codec) {
    case Codec::PcmU8:
    case Codec::Mulaw:
    case Codec::Alaw:
        return 8;
    case Codec::PcmS24Le:
        return 24;
    case Codec::PcmS32Le:
        return 32;
    case Codec::ImaAdpcm:
    case Codec::ImaAdpcmQt:
    case Codec::MsAdpcm:
    case Codec::OkiAdpcm:
        return 4;
    case Codec::G726:
        return t.g726Bits;
    case Codec::Gsm:
    case Codec::GsmMs:
        return 0;
    default:
        return 16;
    }
}

QString ContainerText(Container c)
{
    switch (c) {
    case Container::Wav:
        return QStringLiteral(" in WAV");
    case Container::Aifc:
        return QStringLiteral(" in AIFC");
    case Container::RawG726:
    case Container::RawPcm:
    case Container::Vox:
        return QStringLiteral(", no header");
    case Container::Asf:
        return QStringLiteral(" in ASF");
    default:
        return {};
    }
}

} // namespace

WmaProfile WmaProfileAt(int profile)
{
    // Profile 0 gives the first row, 24 gives index 23 (44100 Hz, stereo, 128 kbit/s) and 50 gives
    // the last.
    return WmaProfiles[size_t(std::clamp(profile, 1, WmaProfileCount) - 1)];
}

bool ApplyMp3Preset(int index, media::Mp3Options& o)
{
    if (index < 1 || index > int(Mp3Presets.size()))
        return false;
    const Mp3Preset& p = Mp3Presets[size_t(index - 1)];
    o.SampleRate = p.sampleRate;
    o.ChannelMode = p.channelMode;
    // Derived from the mode so that the two fields agree: mode 0 gives 1 channel, modes 1 and 2
    // give 2.
    o.Channels = p.channelMode == 0 ? 1 : 2;
    o.Bitrate = p.bitrate;
    o.VbrMethod = p.vbrMethod;
    o.VbrQuality = p.vbrQuality;
    o.MaxVbrBitrate = p.maxVbrBitrate;
    // Replaces the average rate too, so none is left over from earlier settings.
    o.AbrBitrate = p.bitrate;
    o.LowpassFrequency = p.lowpass;
    o.LowpassWidth = -1;
    o.HighpassFrequency = 0;
    o.HighpassWidth = -1;
    o.Quality = p.quality;
    return true;
}

QString Describe(const media::EncodeTarget& t)
{
    QString text = QStringLiteral("%1, %2 Hz").arg(media::CodecName(t.codec)).arg(t.sampleRate);
    if (const int bits = BitsOf(t); bits > 0)
        text += QStringLiteral(", %1 bit").arg(bits);
    text += QStringLiteral(", ") + ChannelText(t.channels);
    // Mp2 and Wmav2 carry their rate in the target. For G726 it is worked out: 4 bits at 8000 Hz
    // make 32 kbit/s.
    if (t.codec == Codec::Mp2 || t.codec == Codec::Wmav2)
        text += QStringLiteral(", %1 kbit/s").arg(t.bitRateKbps);
    else if (t.codec == Codec::G726)
        text += QStringLiteral(" (%1 kbit/s)").arg(t.g726Bits * t.sampleRate / 1000);
    return text + ContainerText(t.container);
}

QString DescribeMp3(const media::Mp3Options& o)
{
    static const char* const modes[] = {"Mono", "Stereo", "Joint Stereo", "Forced Joint Stereo"};
    QString rate;
    // -1 is constant and 4 is average bit rate; other values read as variable. Preset 11 gives
    // "VBR quality 1, 96-224 kbit/s". An upper limit of 0 or less is shown as 320.
    switch (o.VbrMethod) {
    case -1:
        rate = QStringLiteral("%1 kbit/s CBR").arg(o.Bitrate);
        break;
    case 4:
        rate = QStringLiteral("ABR %1 kbit/s").arg(o.AbrBitrate);
        break;
    default:
        rate = QStringLiteral("VBR quality %1, %2-%3 kbit/s")
                   .arg(o.VbrQuality)
                   .arg(o.Bitrate)
                   .arg(o.MaxVbrBitrate > 0 ? o.MaxVbrBitrate : 320);
        break;
    }
    // The rate and mode texts go in with one two-argument arg() call, so neither is searched for
    // place markers. The clamp keeps the index inside the four mode names.
    return QStringLiteral("MPEG Layer-3, %1 Hz, %2, %3")
        .arg(o.SampleRate)
        .arg(rate, QString::fromLatin1(modes[std::clamp(o.ChannelMode, 0, 3)]));
}

QString DescribeOgg(const media::EncodeTarget& t)
{
    const media::VorbisOptions& v = t.vorbis;
    QString mode;
    // A quality of 0 or more wins over the bit rates. It counts in hundredths, so 40 reads
    // "quality 0.40", with a point in any locale. With a negative quality, one limit above 0 is
    // enough for the nominal form, and the other then reads "none".
    if (v.quality >= 0)
        mode = QStringLiteral("quality %1").arg(QLocale::c().toString(v.quality / 100.0, 'f', 2));
    else if (v.minKbps > 0 || v.maxKbps > 0)
        mode = QStringLiteral("%1 kbit/s nominal, min %2, max %3")
                   .arg(v.nominalKbps)
                   .arg(v.minKbps > 0 ? QString::number(v.minKbps) : QStringLiteral("none"),
                        v.maxKbps > 0 ? QString::number(v.maxKbps) : QStringLiteral("none"));
    else
        mode = QStringLiteral("%1 kbit/s average").arg(v.nominalKbps);
    return QStringLiteral("Ogg Vorbis, %1 Hz, %2, %3").arg(t.sampleRate).arg(ChannelText(t.channels), mode);
}

} // namespace audioconvert
