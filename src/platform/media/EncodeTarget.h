#pragma once
// What an encoder writes: codec, container and their parameters, plus the tag values an output may carry.
// Plain values, copied into each job; Normalise() turns a wish into what the codec can really take.

#include <QString>

namespace media {

enum class Container {
    Mp3,     // MPEG layer-3 stream, ID3v2 tag in front
    Mp2,     // MPEG layer-2 stream, ID3v2 tag in front
    Ogg,     // Ogg Vorbis
    Asf,     // WMA in ASF
    Wav,     // RIFF WAVE, any of the WAV codecs below
    Aifc,    // AIFF-C
    RawG726, // headerless G.726 code words, big-endian packing
    RawPcm,  // headerless little-endian PCM
    Vox,     // headerless OKI (Dialogic) 4-bit ADPCM
    Adts,    // raw AAC in ADTS frames (.aac)
    Mp4,     // MPEG-4 file, brand "isom" (.mp4)
    M4a,     // MPEG-4 audio file, brand "M4A " (.m4a)
};

enum class Codec {
    Mp3,
    Mp2,
    Vorbis,
    Wmav2,
    PcmU8,
    PcmS16Le,
    PcmS24Le,
    PcmS32Le,
    PcmS16Be,
    GsmMs,      // GSM 6.10 in the WAV (Microsoft) framing
    Gsm,        // GSM 6.10 in the plain framing (AIFC)
    ImaAdpcm,   // IMA ADPCM, WAV block layout
    ImaAdpcmQt, // IMA ADPCM, QuickTime packets (AIFC "ima4")
    MsAdpcm,
    Mulaw,
    Alaw,
    G726,
    OkiAdpcm,
    Aac,
};

// The properties of the MP3 settings object, as LAME understands them (booleans as true/false).
struct Mp3Options {
    int Bitrate = 128;       // kbit/s: the constant rate, the minimum in VBR and ABR
    int SampleRate = 44100;  // Hz of the output; 0 lets the encoder choose
    int VbrMethod = -1;      // -1 none (CBR), 0 default, 1 old, 2 new, 3 MTRH, 4 ABR
    int VbrQuality = 4;      // 0 (best) to 9
    int MaxVbrBitrate = 320; // kbit/s; 0 = no limit
    int AthControl = 0;      // 0 default, 1 only, 2 disabled, 3 only for short blocks
    int Channels = 2;        // 1 or 2
    int AbrBitrate = 128;    // kbit/s, the ABR target
    int Quality = 5;         // 0 (better) to 9 (faster)
    bool StrictIso = false;
    bool ShortBlocks = true;
    bool BitReservoir = true;
    bool AllowDifferentBlockTypes = false;
    bool CrcProtection = false;
    int Emphasis = 0;         // 0 none, 1 50/15 microseconds, 2 CCITT J.17
    int LowpassFrequency = 0; // Hz; 0 = the encoder's choice, negative = off
    int LowpassWidth = -1;    // Hz; negative = the encoder's choice
    bool WriteVbrHeader = true;
    bool EnforceMinBitrate = false;
    int HighpassFrequency = 0; // Hz; 0 = the encoder's choice, negative = off
    int HighpassWidth = -1;    // Hz; negative = the encoder's choice
    int ChannelMode = 2;       // 0 Mono, 1 Stereo, 2 Joint Stereo, 3 Forced Joint Stereo, 4 Dual Channels
    bool operator==(const Mp3Options&) const = default;
};

struct VorbisOptions {
    int nominalKbps = 128;
    int minKbps = 0;  // 0 = none
    int maxKbps = 0;  // 0 = none
    int quality = -1; // 0..1000, read as Vorbis quality / 100; -1 = bit-rate mode
    bool operator==(const VorbisOptions&) const = default;
};

struct EncodeTarget {
    Container container = Container::Wav;
    Codec codec = Codec::PcmS16Le;
    int sampleRate = 44100;
    int channels = 2;
    int bitRateKbps = 0; // MP2, WMA and AAC
    int aacQuality = -1; // AAC variable rate, 1..500 read as FFmpeg quality / 100, when no bit rate is given
    int cutoffHz = 0;    // AAC bandwidth; 0 = the encoder's choice
    int g726Bits = 4;    // G.726 code word size, 2..5
    Mp3Options mp3;
    VorbisOptions vorbis;
    bool operator==(const EncodeTarget&) const = default;
};

// Tag values written into MP3, MP2, OGG, WMA and MPEG-4 outputs; empty texts and zero numbers are left out.
// CoverPicture (a JPEG or PNG file) goes only into MPEG-4 outputs.
struct TagValues {
    QString Title, Artist, Album, Comment, Year;
    int Track = 0;
    int GenreIndex = -1; // ID3v1 genre number; outside 0..191 = none
    QString Genre;       // genre text; wins over GenreIndex when not empty
    QString CoverPicture;
    bool operator==(const TagValues&) const = default;
    bool isEmpty() const;
    QString GenreText() const;
};

// Moves rate, channels and bit rates to the nearest values the codec takes (MP3's rate and channel count
// follow its options). Normalise(Normalise(t)) == Normalise(t).
EncodeTarget Normalise(const EncodeTarget& target);

// The published genre name of an ID3v1 genre number, empty when out of range.
QString GenreName(int index);

// The readable name of a codec ("IMA ADPCM", "GSM 6.10", ...).
QString CodecName(Codec codec);

} // namespace media
