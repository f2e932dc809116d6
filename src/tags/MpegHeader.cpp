#include "tags/MpegHeader.h"

#include "tags/FileBytes.h"
#include "tags/ID3Frames.h"
#include "tags/Lyrics3.h"

#include "media/Mp3Stream.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qint64 kChunk = 20480;
constexpr qint64 kVbrBytes = 156; // bytes read after a sync byte: header, side information, VBR header
// MPEG-2 Layer II at 160 kbit/s and 8 kHz with padding, and the longest free-format frame taken (640 kbit/s
// at 32 kHz); two more frames' headers must be read too.
constexpr qint64 kLongestFrame = 2881;
constexpr qint64 kFollowing = 2 * kLongestFrame + 4;
// Junk before the audio is rarely longer; past this a file is taken to hold no MPEG audio.
constexpr qint64 kSearchLimit = 256 * 1024;

constexpr int kVersionReserved = 1;
constexpr int kVersion1 = 3;
constexpr int kLayerIII = 1;
constexpr int kLayerI = 3;
constexpr int kMono = 3;

int VersionCode(const std::array<quint8, 3>& h) { return (h[0] >> 3) & 3; }
int LayerCode(const std::array<quint8, 3>& h) { return (h[0] >> 1) & 3; }

// The table bit rate in bit/s: 0 free format or reserved version/layer, -1000 for index 15.
double TableBitRate(const std::array<quint8, 3>& h)
{
    return media::MpegBitRateKbps(VersionCode(h), LayerCode(h), h[1] >> 4) * 1000.0;
}

bool FreeFormat(const std::array<quint8, 3>& h)
{
    return (h[1] >> 4) == 0;
}

bool Mono(const std::array<quint8, 3>& h)
{
    return (h[2] >> 6) == kMono;
}

qint32 Int32At(const QByteArray& bytes, qint64 at, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i) {
        const qint64 k = at + i;
        value = value << 8 | (k >= 0 && k < bytes.size() ? static_cast<quint8>(bytes[k]) : 0u);
    }
    return static_cast<qint32>(value);
}

bool TagAt(const QByteArray& bytes, qint64 at, const char* tag)
{
    return at + 4 <= bytes.size() && bytes.mid(at, 4).toLower() == tag;
}

// frame: the sync byte and what follows it.
void ReadVbrHeader(MpegFacts& facts, const QByteArray& frame)
{
    const bool mpeg1 = VersionCode(facts.HeaderBytes) == kVersion1;
    const bool mono = facts.ChannelMode() == kMono;
    const qint64 sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    qint64 at = 4 + sideInfo;
    const bool xing = TagAt(frame, at, "xing");
    if (xing || TagAt(frame, at, "info")) {
        const qint32 flags = Int32At(frame, at + 4, 4);
        at += 8;
        qint64 headerLength = 8;
        if (flags & 1) {
            facts.VBRFrames = Int32At(frame, at, 4);
            at += 4;
            headerLength += 4;
        }
        if (flags & 2) {
            facts.VBRBytes = Int32At(frame, at, 4);
            at += 4;
            headerLength += 4;
        }
        if (flags & 4) {
            facts.VBRTOC = frame.mid(at, 100);
            at += 100;
            headerLength += 100;
        }
        if (flags & 8) {
            facts.VBRQuality = Int32At(frame, at, 4);
            headerLength += 4;
        }
        // A header that counts no frames says nothing: the frame's own bit rate and the size give the facts.
        facts.VBRFound = xing && facts.VBRFrames > 0;
        facts.InfoFound = !xing;
        facts.AudioBytes -= headerLength;
    }
    const qint64 vbri = 4 + 32;
    if (TagAt(frame, vbri, "vbri")) {
        facts.VBRQuality = Int32At(frame, vbri + 4, 2);
        facts.VBRBytes = Int32At(frame, vbri + 10, 4);
        facts.VBRFrames = Int32At(frame, vbri + 14, 4);
        facts.VBRFound = facts.VBRFrames > 0;
        facts.VBRITOCEntries = Int32At(frame, vbri + 18, 2);
        facts.VBRITOCEntrySize = Int32At(frame, vbri + 22, 2);
        facts.AudioBytes -= 26 + static_cast<qint64>(facts.VBRITOCEntries) * facts.VBRITOCEntrySize;
    }
}

std::array<quint8, 3> HeaderAt(const QByteArray& bytes, qint64 i)
{
    std::array<quint8, 3> h{};
    for (int k = 0; k < 3; ++k)
        h[k] = i + 1 + k < bytes.size() ? static_cast<quint8>(bytes[i + 1 + k]) : 0;
    return h;
}

// A header that can start a frame: free format (bit-rate index 0) included.
bool Acceptable(const std::array<quint8, 3>& h)
{
    if (h[0] < 0xE0 || VersionCode(h) == kVersionReserved || LayerCode(h) == 0)
        return false;
    if (((h[1] >> 2) & 3) == 3)
        return false; // reserved sampling rate
    return (h[1] >> 4) != 15 && (h[2] & 3) != 2;
}

// The whole length in bytes of an acceptable frame with a table bit rate, header included.
qint64 WholeFrameLength(const MpegFacts& frame)
{
    const qint64 slot = frame.Layer() == kLayerI ? 4 : 1;
    const qint64 bitRate = static_cast<qint64>(TableBitRate(frame.HeaderBytes));
    return frame.FrameSamples() / 8 / slot * bitRate / frame.SamplingRateFrequency() * slot + frame.Padding();
}

// A frame of the same stream: the version, layer and sampling rate agree, both are mono or neither is (a
// joint-stereo stream switches between stereo and joint stereo frame by frame), and both or neither are
// free format.
bool SameStream(const std::array<quint8, 3>& a, const std::array<quint8, 3>& b)
{
    return VersionCode(a) == VersionCode(b) && LayerCode(a) == LayerCode(b) && ((a[1] >> 2) & 3) == ((b[1] >> 2) & 3) &&
           Mono(a) == Mono(b) && FreeFormat(a) == FreeFormat(b);
}

// Whether a header of the same stream as h starts at bytes[at], inside the audio (whose last byte is at
// index last); its bytes 2 to 4 in found.
bool StreamHeaderAt(const QByteArray& bytes, qint64 at, qint64 last, const std::array<quint8, 3>& h,
                    std::array<quint8, 3>& found)
{
    if (at + 3 > last || at + 3 >= bytes.size() || static_cast<quint8>(bytes[at]) != 0xFF)
        return false;
    found = HeaderAt(bytes, at);
    return Acceptable(found) && SameStream(h, found);
}

// The length of a free-format frame at bytes[i] less its padding: the distance to the next header of the
// stream, confirmed by a third header at the length that gives. 0 when there is none.
qint64 FreeFrameLength(const QByteArray& bytes, qint64 i, qint64 last, const MpegFacts& frame)
{
    std::array<quint8, 3> next{};
    std::array<quint8, 3> third{};
    const qint64 padding = frame.Padding();
    for (qint64 at = i + 4 + 1; at <= i + kLongestFrame; ++at) {
        if (!StreamHeaderAt(bytes, at, last, frame.HeaderBytes, next))
            continue;
        const qint64 length = at - i - padding;
        MpegFacts second;
        second.HeaderBytes = next;
        const qint64 following = at + length + second.Padding();
        if (StreamHeaderAt(bytes, following, last, frame.HeaderBytes, third))
            return length;
    }
    return 0;
}

// Whether another format's signature starts at the 0-based offset at: such a file may hold MPEG frames of
// its own (a WAV or MP4 with MP3 audio) or bytes that pass for them, and a tag in front would damage it.
bool OtherFormatAt(QFileDevice& file, qint64 at)
{
    static constexpr char kAsfHeader[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
    const QByteArray head = filebytes::ReadAt(file, at, 16);
    return (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") || head.startsWith("\x89PNG\r\n\x1A\n") ||
           head.startsWith("\xFF\xD8\xFF") || head.startsWith("fLaC") || head.startsWith("OggS") ||
           head.mid(4, 4) == "ftyp" || head.startsWith(QByteArrayView(kAsfHeader, sizeof kAsfHeader - 1));
}

} // namespace

int MpegFacts::Layer() const { return LayerCode(HeaderBytes); }

int MpegFacts::Padding() const
{
    if (!((HeaderBytes[1] >> 1) & 1))
        return 0;
    return Layer() == kLayerI ? 4 : 1;
}

int MpegFacts::MPEGVersion() const
{
    switch (VersionCode(HeaderBytes)) {
    case 3:
        return 2;
    case 2:
        return 3;
    default:
        return VersionCode(HeaderBytes);
    }
}

int MpegFacts::ChannelMode() const { return HeaderBytes[2] >> 6; }

int MpegFacts::Encoding() const { return VBRFound ? 1 : 0; }

int MpegFacts::SamplingRateFrequency() const
{
    return media::MpegSampleRate(VersionCode(HeaderBytes), (HeaderBytes[1] >> 2) & 3);
}

int MpegFacts::FrameSamples() const
{
    switch (Layer()) {
    case kLayerI:
        return 384;
    case 2:
        return 1152;
    case kLayerIII:
        return VersionCode(HeaderBytes) == kVersion1 ? 1152 : 576;
    default:
        return 0;
    }
}

double MpegFacts::FrameSize() const
{
    if (VBRFound)
        return VBRFrames != 0 ? static_cast<double>(VBRBytes) / VBRFrames : 0.0;
    const int rate = SamplingRateFrequency();
    if (rate <= 0)
        return 0;
    return FrameSamples() / 8.0 * BitRate() / rate + Padding();
}

double MpegFacts::Length() const
{
    double seconds = 0;
    // The counted frames are the stream: the file's size also counts bytes after the audio that are no
    // tag, and an Info frame written at a higher rate than the stream's.
    if (VBRFound || (InfoFound && VBRFrames > 0)) {
        const int rate = SamplingRateFrequency();
        if (rate > 0)
            seconds = static_cast<double>(VBRFrames) * FrameSamples() / rate;
    } else {
        const double rate = BitRate();
        if (rate > 0)
            seconds = AudioBytes / rate * 8;
    }
    return seconds > 0 ? seconds : 0;
}

double MpegFacts::BitRate() const
{
    if (FreeFormatBytes > 0) {
        const int samples = FrameSamples();
        const int rate = SamplingRateFrequency();
        return samples > 0 && rate > 0 ? static_cast<double>(FreeFormatBytes) * 8 * rate / samples : 0;
    }
    // An encoder writes the Info header in a frame of a higher rate when the stream's frames are too small
    // to hold it; the frame after it has the stream's rate.
    if (InfoFound && Acceptable(NextHeaderBytes) && SameStream(HeaderBytes, NextHeaderBytes))
        return TableBitRate(NextHeaderBytes);
    if (!VBRFound)
        return TableBitRate(HeaderBytes);
    // Average frame size over the samples one frame holds, which is right for every version and layer.
    const double frameSize = FrameSize();
    const double length = Length();
    if (frameSize != 0 || !(length > 0)) {
        const int samples = FrameSamples();
        const int rate = SamplingRateFrequency();
        return samples > 0 && rate > 0 ? frameSize * rate * 8 / samples : 0;
    }
    return AudioBytes / length * 8;
}

MpegFacts FindMpegFrame(QFileDevice& file, qint64 start, qint64 end)
{
    MpegFacts facts;
    start = std::max<qint64>(start, 1);
    end = std::min(end, file.size());
    const qint64 lastCandidate = std::min(end, start + kSearchLimit - 1);
    for (qint64 chunk = start; chunk <= lastCandidate; chunk += kChunk) {
        const qint64 inChunk = std::min(kChunk, lastCandidate - chunk + 1);
        // The chunk and the bytes that follow its last candidate, read at once.
        const QByteArray bytes = filebytes::ReadAt(file, chunk - 1, inChunk + kFollowing);
        const qint64 scan = std::min<qint64>(inChunk, bytes.size());
        const qint64 last = end - chunk; // the index of the audio's last byte
        for (qint64 i = 0; i < scan; ++i) {
            if (static_cast<quint8>(bytes[i]) != 0xFF)
                continue;
            facts.HeaderBytes = HeaderAt(bytes, i);
            if (!Acceptable(facts.HeaderBytes))
                continue;
            // A stray sync in junk, in a tag or in another format's data has no frame of its stream behind
            // it: a frame counts only when the next one follows where its length says (a free-format frame
            // says none: the next header of the stream gives it).
            facts.FreeFormatBytes = FreeFormat(facts.HeaderBytes) ? FreeFrameLength(bytes, i, last, facts) : 0;
            if (FreeFormat(facts.HeaderBytes) && facts.FreeFormatBytes == 0)
                continue;
            const qint64 next =
                i + (facts.FreeFormatBytes > 0 ? facts.FreeFormatBytes + facts.Padding() : WholeFrameLength(facts));
            if (!StreamHeaderAt(bytes, next, last, facts.HeaderBytes, facts.NextHeaderBytes))
                continue;
            facts.AudioStart = chunk + i + 4;
            facts.AudioBytes = end - facts.AudioStart;
            ReadVbrHeader(facts, bytes.mid(i, 1 + kVbrBytes));
            return facts;
        }
        if (bytes.size() < inChunk)
            break; // read error or a file shorter than it said
    }
    facts = MpegFacts();
    facts.AudioBytes = end;
    return facts;
}

bool MpegAudioFollows(QFileDevice& file, qint64 tagEnd, qint64 audioEnd)
{
    const qint64 audioStart = id3::SkipFollowingTags(file, tagEnd);
    return audioStart < audioEnd && !OtherFormatAt(file, audioStart) &&
           FindMpegFrame(file, audioStart + 1, audioEnd).AudioStart != 0;
}

bool HoldsMpegAudio(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return MpegAudioFollows(file, id3::ReadTagBody(file, false).tagEnd, lyrics3::ReadEndBlocks(file).blocksStart);
}

QString NotMp3Note(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isReadable() && !HoldsMpegAudio(path) ? QStringLiteral(" (not an MP3 file)")
                                                                       : QString();
}
