/*
 * Maps an MP3 file into memory and walks it frame by frame, keeping the place, size and reservoir
 * facts of each Layer III frame. Scan() steps over leading ID3v2 tags, searches for a first frame
 * that another one confirms, takes delay and padding from an Xing/Info frame, then follows the
 * frame lengths up to a trailing tag. Every step leans on MpegFrameHeader::length(), whose 0 means
 * that no usable frame starts there. The result holds offsets and copies but no pointer into the
 * mapping, which ends with the local QFile.
 */
#include "media/Mp3Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace media {

namespace {

// The column is the header's 4-bit index. Column 0 is free format and column 15 is invalid, so a
// caller that needs a real rate must test for values above 0.
constexpr int BitRates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1}, // MPEG-1 Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},    // MPEG-1 Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},     // MPEG-1 Layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},    // MPEG-2/2.5 Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},         // MPEG-2/2.5 Layers II, III
};
constexpr int Rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
constexpr int Version1 = 3;
constexpr int Version25 = 0;
constexpr int VersionReserved = 1;
constexpr int LayerIII = 1;
constexpr int LayerI = 3;
// Junk before the audio is rarely longer; past this a file is taken to hold no MPEG audio.
constexpr qint64 SearchLimit = 256 * 1024;

quint32 Big32(const char* p)
{
    return quint32(quint8(p[0])) << 24 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 8 | quint8(p[3]);
}

// The room left is tested before the bytes are compared, so `at` may stand close to `end` or past
// it: the difference is then too small or negative and the answer is false.
bool StartsWith(const char* at, const char* end, const char* text)
{
    const size_t n = std::strlen(text);
    return end - at >= qint64(n) && std::memcmp(at, text, n) == 0;
}

// The bytes after the last frame: nothing, or a tag that trails the audio.
bool TrailingTag(const char* at, const char* end)
{
    return end - at < 4 || StartsWith(at, end, "TAG") || StartsWith(at, end, "APETAGEX") ||
           StartsWith(at, end, "LYRICS") || StartsWith(at, end, "ID3");
}

// A frame at `at` with a frame of the same stream behind it, or reaching the end of the data.
bool FrameWithFollower(const char* at, const char* end)
{
    // Four bytes that look like a header also turn up by chance in tags and pictures. Asking for a
    // matching header exactly one frame length later keeps such bytes from being taken for the
    // start of the audio.
    if (end - at < 4)
        return false;
    const MpegFrameHeader h = MpegHeaderAt(at);
    const int length = h.length();
    if (length == 0 || h.layerCode() != LayerIII || end - at < length)
        return false;
    // Fewer than 4 bytes behind the frame cannot hold another header, so a file of a single frame
    // is accepted too.
    if (end - at - length < 4)
        return true;
    const MpegFrameHeader next = MpegHeaderAt(at + length);
    return next.length() > 0 && h.sameStream(next);
}

// Reads the Xing/Info header and the LAME tag of the first frame, when it holds them.
bool ReadInfoFrame(const char* frame, int length, Mp3Stream& s)
{
    const MpegFrameHeader h = MpegHeaderAt(frame);
    const char* end = frame + length;
    // sideInfoBytes() counts the CRC and the 2 bytes are taken off again, so the tag is looked for
    // at the same place with or without a CRC: 4 + 32 = 36 bytes into an MPEG-1 stereo frame, 4 +
    // 17 = 21 into a mono one.
    const char* at = frame + 4 + h.sideInfoBytes() - (h.hasCrc() ? 2 : 0);
    if (StartsWith(frame + 4 + 32, end, "VBRI"))
        return true;
    if (!StartsWith(at, end, "Xing") && !StartsWith(at, end, "Info"))
        return false;
    // The frame is still an Info frame, just too short for flags. True makes Scan() step over it,
    // while delay and padding stay 0.
    if (end - at < 8)
        return true;
    const quint32 flags = Big32(at + 4);
    at += 8;
    // Each flag announces an optional field, and the LAME tag follows those that are present. With
    // all four set, 4 + 4 + 100 + 4 = 112 bytes are skipped.
    at += (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    if (end - at >= 36 && (StartsWith(at, end, "LAME") || StartsWith(at, end, "Lavf") || StartsWith(at, end, "Lavc"))) {
        s.lameTag = QByteArray(at, 36);
        // Two 12-bit numbers share three bytes. 0x24 0x04 0x50 gives v = 0x240450: the delay is
        // 0x240 = 576 and the padding 0x450 = 1104.
        const quint32 v = quint32(quint8(at[21])) << 16 | quint32(quint8(at[22])) << 8 | quint8(at[23]);
        s.encoderDelay = int(v >> 12);
        s.encoderPadding = int(v & 0xFFF);
    }
    return true;
}

// Needs a whole Layer III frame at `at`, as Scan() has checked by then, because the side
// information is read without a look at the end of the data.
Mp3Frame FrameFacts(const char* at, qint64 offset)
{
    const MpegFrameHeader h = MpegHeaderAt(at);
    Mp3Frame f;
    f.offset = offset;
    f.size = h.length();
    const quint8* side = reinterpret_cast<const quint8*>(at + 4 + (h.hasCrc() ? 2 : 0));
    // The field has 9 bits in MPEG-1 and 8 in the other versions. MPEG-1 side bytes 0x81 0x80 give
    // 258 | 1 = 259 bytes taken from earlier frames.
    f.mainDataBegin = h.versionCode() == Version1 ? (side[0] << 1 | side[1] >> 7) : side[0];
    f.mainDataBytes = std::max(0, f.size - 4 - h.sideInfoBytes());
    f.bitRateIndex = h.bitRateIndex();
    return f;
}

} // namespace

int MpegBitRateKbps(int versionCode, int layerCode, int index)
{
    if (versionCode == VersionReserved || layerCode == 0 || index < 0 || index > 15)
        return 0;
    const int table = versionCode == Version1 ? LayerI - layerCode : (layerCode == LayerI ? 3 : 4);
    return BitRates[table][index];
}

int MpegSampleRate(int versionCode, int index)
{
    if (versionCode == VersionReserved || index < 0 || index > 2)
        return -1;
    return Rates[versionCode == Version1 ? 0 : versionCode == Version25 ? 2 : 1][index];
}

MpegFrameHeader MpegHeaderAt(const char* bytes)
{
    MpegFrameHeader h;
    for (int i = 0; i < 4; ++i)
        h.bytes[size_t(i)] = quint8(bytes[i]);
    return h;
}

int MpegFrameHeader::samplesPerFrame() const
{
    switch (layerCode()) {
    case LayerI:
        return 384;
    case LayerIII:
        return versionCode() == Version1 ? 1152 : 576;
    case 2:
        return 1152;
    default:
        return 0;
    }
}

// The CRC's 2 bytes are included, so 4 + sideInfoBytes() is where the main data starts. Code that
// wants the side information itself has to add the CRC separately, as FrameFacts() does.
int MpegFrameHeader::sideInfoBytes() const
{
    const bool mono = channels() == 1;
    const int side = versionCode() == Version1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return side + (hasCrc() ? 2 : 0);
}

int MpegFrameHeader::length() const
{
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return 0;
    const int kbps = MpegBitRateKbps(versionCode(), layerCode(), bitRateIndex());
    const int rate = sampleRate();
    if (kbps <= 0 || rate <= 0)
        return 0;
    const int pad = (bytes[2] >> 1) & 1;
    if (layerCode() == LayerI)
        return (12 * kbps * 1000 / rate + pad) * 4;
    // An MPEG-1 Layer III frame of 128 kbit/s at 44100 Hz has 144 * 128000 / 44100 = 417 bytes, or
    // 418 with padding. The division rounds down, and one byte off would make Scan() miss the next
    // header.
    return samplesPerFrame() / 8 * kbps * 1000 / rate + pad;
}

bool MpegFrameHeader::sameStream(const MpegFrameHeader& o) const
{
    // Bit rate and padding are left out since they may change from frame to frame. Stereo and
    // joint stereo both count as two channels, so a switch between them is no break.
    return versionCode() == o.versionCode() && layerCode() == o.layerCode() && sampleRate() == o.sampleRate() &&
           channels() == o.channels();
}

qint64 Mp3Stream::samples() const
{
    // 100 frames of 1152 samples with delay 576 and padding 1104 leave 115200 - 1680 = 113520. Tag
    // values larger than the audio give 0, not a negative count.
    return std::max<qint64>(0, qint64(frames.size()) * samplesPerFrame() - encoderDelay - encoderPadding);
}

int Mp3Stream::decoderSkip() const
{
    return lameTag.isEmpty() ? 0 : encoderDelay + Mp3DecoderDelay;
}

bool Mp3Stream::unchanged() const
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == fileSize && info.lastModified() == modified;
}

std::shared_ptr<const Mp3Stream> Mp3Stream::Scan(const QString& path, Status* status)
{
    const auto fail = [&](Status::Code code, const QString& text) {
        if (status)
            *status = Status::failure(code, text.arg(QDir::toNativeSeparators(path)));
        return nullptr;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Status::NotFound, QStringLiteral("Cannot open %1"));
    const qint64 size = file.size();
    // An empty file cannot be mapped and ends as IoError.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped)
        return fail(Status::IoError, QStringLiteral("Cannot read %1"));
    const char* data = reinterpret_cast<const char*>(mapped);
    const char* end = data + size;

    auto s = std::make_shared<Mp3Stream>();
    s->path = path;
    s->fileSize = size;
    s->modified = QFileInfo(file).lastModified();

    const char* at = data;
    while (StartsWith(at, end, "ID3") && end - at >= 10) {
        const quint8* h = reinterpret_cast<const quint8*>(at);
        // The tag size is stored as 7 bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so 267
        // bytes are skipped with the 10-byte header, and 10 more when the footer flag is set. A
        // size beyond the file stops at its end.
        const qint64 body = qint64(h[6] & 0x7F) << 21 | qint64(h[7] & 0x7F) << 14 | qint64(h[8] & 0x7F) << 7 | (h[9] & 0x7F);
        at += std::min<qint64>(end - at, 10 + body + (h[5] & 0x10 ? 10 : 0));
    }
    const char* searchEnd = at + std::min<qint64>(end - at, SearchLimit);
    while (at < searchEnd && !FrameWithFollower(at, end))
        ++at;
    if (at >= searchEnd)
        return fail(Status::NotAudio, QStringLiteral("%1 holds no MPEG Layer III audio"));
    s->first = MpegHeaderAt(at);
    const int firstLength = s->first.length();
    // The Info frame carries no audio, so it stays out of `frames` and thereby out of samples().
    if (ReadInfoFrame(at, firstLength, *s))
        at += firstLength;
    s->frames.reserve(size_t((end - at) / std::max(1, firstLength)) + 1);
    // TrailingTag() is also true for fewer than 4 bytes, so a full header can be read in the loop.
    while (!TrailingTag(at, end)) {
        const MpegFrameHeader h = MpegHeaderAt(at);
        const int length = h.length();
        if (length == 0 || !h.sameStream(s->first) || end - at < length)
            return fail(Status::Damaged, QStringLiteral("%1 is not one MPEG stream from end to end"));
        if (s->frames.empty())
            s->first = h; // the Info frame may have another bit rate than the audio
        s->frames.push_back(FrameFacts(at, at - data));
        at += length;
    }
    if (s->frames.empty())
        return fail(Status::NotAudio, QStringLiteral("%1 holds no MPEG Layer III audio"));
    return s;
}

} // namespace media
