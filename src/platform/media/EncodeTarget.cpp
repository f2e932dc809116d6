/*
 * Turns a requested encoding into values the codec accepts, and supplies readable codec and genre
 * names. Normalise works on a copy: it first limits rate and channels in general, then the codec's
 * own case narrows them further and can rely on a positive rate and one or two channels. MP3
 * differs in that its own options overwrite both. Genre names come from LAME's list, which the tag
 * values fall back on when they hold no genre text.
 */
#include "media/EncodeTarget.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace media {

namespace {

// On a tie the first element wins, which is the lower value as the tables ascend: 144 against 128
// and 160 gives 128.
template <std::size_t N> int Nearest(const std::array<int, N>& values, int wanted)
{
    return *std::min_element(values.begin(), values.end(),
                             [wanted](int a, int b) { return std::abs(a - wanted) < std::abs(b - wanted); });
}

constexpr std::array<int, 9> Mp3Rates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr std::array<int, 6> Mp2Rates{16000, 22050, 24000, 32000, 44100, 48000};
// Layer II bit rates of MPEG-1 (32 kHz and up) and of MPEG-2's half rates.
constexpr std::array<int, 14> Mp2Mpeg1Kbps{32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr std::array<int, 14> Mp2Mpeg2Kbps{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

int ClampRate(int rate)
{
    // Zero or a negative rate counts as "not given" and becomes 44100 before the limits apply.
    return std::clamp(rate <= 0 ? 44100 : rate, 1000, 192000);
}
int ClampChannels(int channels)
{
    return std::clamp(channels, 1, 2);
}

} // namespace

bool TagValues::isEmpty() const
{
    // GenreText() is asked rather than Genre, so a valid GenreIndex alone makes the tags
    // non-empty.
    return Title.isEmpty() && Artist.isEmpty() && Album.isEmpty() && Comment.isEmpty() && Year.isEmpty() &&
           Track <= 0 && GenreText().isEmpty();
}

QString TagValues::GenreText() const
{
    return Genre.isEmpty() ? GenreName(GenreIndex) : Genre;
}

EncodeTarget Normalise(const EncodeTarget& in)
{
    EncodeTarget t = in;
    t.sampleRate = ClampRate(t.sampleRate);
    t.channels = ClampChannels(t.channels);
    switch (t.codec) {
    case Codec::Mp3: {
        Mp3Options& o = t.mp3;
        // The MP3 rate starts from the options, not from t.sampleRate, which is overwritten below.
        o.SampleRate = Nearest(Mp3Rates, o.SampleRate <= 0 ? 44100 : o.SampleRate);
        // Dual channel is not something LAME writes: it becomes plain stereo.
        if (o.ChannelMode == 4)
            o.ChannelMode = 1;
        // Dual channel has to be mapped before this clamp, which would otherwise turn 4 into 3,
        // forced joint stereo.
        o.ChannelMode = std::clamp(o.ChannelMode, 0, 3);
        if (o.Channels == 1)
            o.ChannelMode = 0;
        // Either setting can ask for mono, and afterwards both agree: Channels 2 with ChannelMode
        // 0 ends as one channel.
        o.Channels = o.ChannelMode == 0 ? 1 : 2;
        o.VbrMethod = std::clamp(o.VbrMethod, -1, 4);
        o.VbrQuality = std::clamp(o.VbrQuality, 0, 9);
        o.Quality = std::clamp(o.Quality, 0, 9);
        o.Bitrate = std::clamp(o.Bitrate, 8, 320);
        o.AbrBitrate = std::clamp(o.AbrBitrate, 8, 320);
        o.MaxVbrBitrate = o.MaxVbrBitrate <= 0 ? 0 : std::clamp(o.MaxVbrBitrate, 8, 320);
        o.AthControl = std::clamp(o.AthControl, 0, 3);
        o.Emphasis = std::clamp(o.Emphasis, 0, 2);
        t.sampleRate = o.SampleRate;
        t.channels = o.Channels;
        break;
    }
    case Codec::Mp2: {
        t.sampleRate = Nearest(Mp2Rates, t.sampleRate);
        const int kbps = t.bitRateKbps <= 0 ? 192 : t.bitRateKbps;
        // The table follows the rate already rounded above. A wish of 30000 Hz and 200 kbit/s
        // becomes 32000 Hz, so the MPEG-1 table applies and gives 192.
        t.bitRateKbps = t.sampleRate >= 32000 ? Nearest(Mp2Mpeg1Kbps, kbps) : Nearest(Mp2Mpeg2Kbps, kbps);
        break;
    }
    case Codec::Vorbis: {
        VorbisOptions& v = t.vorbis;
        v.quality = v.quality < 0 ? -1 : std::min(v.quality, 1000);
        v.nominalKbps = std::clamp(v.nominalKbps <= 0 ? 128 : v.nominalKbps, 32, 500);
        v.minKbps = std::max(0, v.minKbps);
        v.maxKbps = std::max(0, v.maxKbps);
        // With both limits set, 192/128/96 as minimum, nominal and maximum becomes 96/128/192.
        if (v.minKbps > 0 && v.maxKbps > 0) {
            // A triple out of order is read as the three rates sorted.
            std::array<int, 3> r{v.minKbps, v.nominalKbps, v.maxKbps};
            std::sort(r.begin(), r.end());
            v.minKbps = r[0];
            v.nominalKbps = r[1];
            v.maxKbps = r[2];
        }
        break;
    }
    case Codec::Wmav2:
        t.sampleRate = std::min(t.sampleRate, 48000);
        t.bitRateKbps = std::clamp(t.bitRateKbps <= 0 ? 128 : t.bitRateKbps, 24, 320);
        break;
    case Codec::Gsm:
    case Codec::GsmMs:
        // GSM and G.726 get a fixed 8000 Hz mono, whatever was asked for.
        t.sampleRate = 8000;
        t.channels = 1;
        break;
    case Codec::G726:
        t.sampleRate = 8000;
        t.channels = 1;
        t.g726Bits = std::clamp(t.g726Bits, 2, 5);
        break;
    case Codec::OkiAdpcm:
        t.channels = 1;
        break;
    case Codec::Aac:
        t.sampleRate = std::min(t.sampleRate, 96000);
        // Zero is kept, since it hands the choice to aacQuality.
        t.bitRateKbps = t.bitRateKbps <= 0 ? 0 : std::clamp(t.bitRateKbps, 8, 512);
        t.aacQuality = t.aacQuality <= 0 ? -1 : std::min(t.aacQuality, 500);
        // The limit is half the final rate, so the rate must be settled first: at 44100 Hz the
        // cutoff stops at 22050.
        t.cutoffHz = std::clamp(t.cutoffHz, 0, t.sampleRate / 2);
        break;
    default:
        break;
    }
    return t;
}

QString GenreName(int index)
{
    if (index < 0 || index > 191)
        return {};
    struct Find {
        int wanted;
        QString name;
    } find{index, {}};
    // LAME takes a plain function pointer, so the lambda captures nothing and reaches the wanted
    // number and the result through the data pointer.
    id3tag_genre_list(
        [](int number, const char* name, void* data) {
            auto* f = static_cast<Find*>(data);
            if (number == f->wanted)
                f->name = QString::fromLatin1(name);
        },
        &find);
    return find.name;
}

QString CodecName(Codec codec)
{
    switch (codec) {
    case Codec::Mp3:
        return QStringLiteral("MPEG Layer-3");
    case Codec::Mp2:
        return QStringLiteral("MPEG Layer-2");
    case Codec::Vorbis:
        return QStringLiteral("Ogg Vorbis");
    case Codec::Wmav2:
        return QStringLiteral("WMA v2");
    case Codec::PcmU8:
    case Codec::PcmS16Le:
    case Codec::PcmS24Le:
    case Codec::PcmS32Le:
    case Codec::PcmS16Be:
        return QStringLiteral("PCM");
    case Codec::Gsm:
    case Codec::GsmMs:
        return QStringLiteral("GSM 6.10");
    case Codec::ImaAdpcm:
    case Codec::ImaAdpcmQt:
        return QStringLiteral("IMA ADPCM");
    case Codec::MsAdpcm:
        return QStringLiteral("Microsoft ADPCM");
    case Codec::Mulaw:
        return QStringLiteral("CCITT u-Law");
    case Codec::Alaw:
        return QStringLiteral("CCITT A-Law");
    case Codec::G726:
        return QStringLiteral("G.726 ADPCM");
    case Codec::OkiAdpcm:
        return QStringLiteral("OKI ADPCM");
    case Codec::Aac:
        return QStringLiteral("AAC");
    }
    // Reached only by a value outside the enumeration, as each codec has its case.
    return {};
}

} // namespace media
