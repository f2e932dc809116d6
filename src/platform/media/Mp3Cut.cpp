#include "media/Mp3Cut.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>

namespace media {

namespace {

// The LAME tag keeps delay and padding in 12 bits each.
constexpr qint64 MaxTagValue = 4095;
// Xing fields (tag, flags, frames, bytes, table of contents, quality) and the LAME tag after them.
constexpr int XingBytes = 120;
constexpr int LameBytes = 36;
constexpr qint64 ReadBlock = 1 << 20;
constexpr char DefaultVersion[] = "LAME3.100";

// Main data of the frames before frame k, in bytes, that frames k and k + 1 take from them: what a
// piece that keeps frame k to start frame k + 1 needs besides.
int ReservoirBytes(const Mp3Stream& s, qint64 k)
{
    const Mp3Frame& kept = s.frames[size_t(k)];
    return std::max({0, kept.mainDataBegin, s.frames[size_t(k + 1)].mainDataBegin - kept.mainDataBytes});
}

// CRC-16 with the polynomial 0x8005, bits reflected: the checksum of the LAME tag's two CRC fields.
quint16 Crc16(quint16 crc, const char* data, qint64 size)
{
    static const std::array<quint16, 256> table = [] {
        std::array<quint16, 256> t{};
        for (int i = 0; i < 256; ++i) {
            quint16 c = quint16(i);
            for (int b = 0; b < 8; ++b)
                c = c & 1 ? quint16(c >> 1 ^ 0xA001) : quint16(c >> 1);
            t[size_t(i)] = c;
        }
        return t;
    }();
    for (qint64 i = 0; i < size; ++i)
        crc = quint16(crc >> 8 ^ table[(crc ^ quint8(data[i])) & 0xFF]);
    return crc;
}

void PutBig(char* at, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        at[i] = char(value >> (8 * (width - 1 - i)) & 0xFF);
}

// A frame header of the stream without CRC or padding, at the lowest bit rate whose frame holds `bytes`
// after its side information.
MpegFrameHeader HeaderHolding(const MpegFrameHeader& stream, int bytes)
{
    MpegFrameHeader h = stream;
    h.bytes[1] |= 1;
    h.bytes[2] &= quint8(~0x02);
    h.bytes[3] &= quint8(~0x30); // no mode extension
    for (int index = 1; index < 15; ++index) {
        h.bytes[2] = quint8((h.bytes[2] & 0x0F) | index << 4);
        if (h.length() >= 4 + h.sideInfoBytes() + bytes)
            break;
    }
    return h;
}

// The Info frame's header: one that holds the Xing fields and the LAME tag.
MpegFrameHeader InfoHeader(const MpegFrameHeader& stream)
{
    return HeaderHolding(stream, XingBytes + LameBytes);
}

struct Totals {
    std::vector<int> sizes; // of every frame, in order
    qint64 bytes = 0;
    bool constant = true; // one bit rate throughout the copied frames
};

Totals Count(const Mp3CutPlan& plan, int silentSize)
{
    Totals t;
    if (silentSize > 0) {
        t.sizes.push_back(silentSize);
        t.bytes += silentSize;
    }
    int rate = -1;
    for (int k = plan.run.firstFrame; k < plan.run.endFrame; ++k) {
        const Mp3Frame& f = plan.run.stream->frames[size_t(k)];
        t.sizes.push_back(f.size);
        t.bytes += f.size;
        t.constant = t.constant && (rate < 0 || rate == f.bitRateIndex);
        rate = f.bitRateIndex;
    }
    return t;
}

QByteArray InfoFrame(const Mp3CutPlan& plan, const Totals& totals, quint16 musicCrc)
{
    const Mp3Stream& source = *plan.run.stream;
    const MpegFrameHeader h = InfoHeader(source.first);
    QByteArray frame(h.length(), '\0');
    char* f = frame.data();
    std::memcpy(f, h.bytes.data(), 4);
    char* x = f + 4 + h.sideInfoBytes();
    const qint64 frames = qint64(totals.sizes.size());
    const qint64 streamBytes = frame.size() + totals.bytes;
    std::memcpy(x, totals.constant ? "Info" : "Xing", 4);
    PutBig(x + 4, 0x0F, 4); // frames, bytes, table of contents, quality
    PutBig(x + 8, quint32(frames), 4);
    PutBig(x + 12, quint32(streamBytes), 4);
    qint64 before = 0;
    qint64 next = 0;
    for (int i = 0; i < 100; ++i) {
        // the byte where each hundredth of the time starts, in 256ths of the stream
        for (const qint64 at = i * frames / 100; next < at; ++next)
            before += totals.sizes[size_t(next)];
        x[16 + i] = char(std::min<qint64>(255, (frame.size() + before) * 256 / streamBytes));
    }
    PutBig(x + 116, 0, 4);
    char* lame = x + XingBytes;
    const QByteArray& tag = source.lameTag;
    if (tag.size() == LameBytes) {
        std::memcpy(lame, tag.constData(), 9);
        // method, lowpass; encoding flags, bit rate; stereo and source rate; preset: the encoder's facts
        for (int i : {9, 10, 19, 20, 24, 26, 27})
            lame[i] = tag[i];
    } else {
        std::memcpy(lame, DefaultVersion, 9);
    }
    PutBig(lame + 21, quint32(plan.delay) << 12 | quint32(plan.padding), 3);
    PutBig(lame + 28, quint32(streamBytes), 4);
    PutBig(lame + 32, musicCrc, 2);
    PutBig(lame + 34, Crc16(0, f, lame + 34 - f), 2);
    return frame;
}

Status Failure(Status::Code code, const QString& text, const QString& path)
{
    return Status::failure(code, text.arg(QDir::toNativeSeparators(path)));
}


// The silent frame in front of a piece whose first kept frame is k (its granules take no bits), its main
// data the `bytes` of the stream's main data just before frame k's.
Status SilentFrame(const Mp3Stream& s, int k, int bytes, QByteArray& frame)
{
    const MpegFrameHeader h = HeaderHolding(s.first, bytes);
    frame = QByteArray(h.length(), '\0');
    std::memcpy(frame.data(), h.bytes.data(), 4);
    if (bytes == 0)
        return Status::success();
    QFile in(s.path);
    if (!s.unchanged() || !in.open(QIODevice::ReadOnly))
        return Failure(Status::NotFound, QStringLiteral("%1 changed since it was read"), s.path);
    int first = k;
    int found = 0;
    while (found < bytes && first > 0)
        found += s.frames[size_t(--first)].mainDataBytes;
    const qint64 from = s.frames[size_t(first)].offset;
    QByteArray before(s.frames[size_t(k)].offset - from, '\0');
    if (!in.seek(from) || in.read(before.data(), before.size()) != before.size())
        return Failure(Status::Damaged, QStringLiteral("Cannot read %1"), s.path);
    QByteArray data;
    for (int j = first; j < k; ++j) {
        const Mp3Frame& f = s.frames[size_t(j)];
        const qint64 start = f.offset - from + f.size - f.mainDataBytes;
        data += before.mid(start, f.mainDataBytes);
    }
    data = data.right(bytes);
    std::memcpy(frame.data() + frame.size() - data.size(), data.constData(), size_t(data.size()));
    return Status::success();
}

} // namespace

std::optional<Mp3CutPlan> PlanMp3Cut(const Mp3Part& part)
{
    if (!part.stream || part.stream->frames.empty())
        return std::nullopt;
    const Mp3Stream& s = *part.stream;
    const qint64 spf = s.samplesPerFrame();
    const qint64 n = qint64(s.frames.size());
    const qint64 total = s.samples();
    const qint64 d = s.decoderSkip();
    const qint64 a = std::clamp<qint64>(part.first, 0, total);
    const qint64 b = std::clamp<qint64>(part.end, a, total);
    const auto nearest = [&](qint64 sample) { return std::clamp<qint64>((sample + d + spf / 2) / spf, 0, n); };
    qint64 k0 = a == 0 ? 0 : nearest(a);
    if (k0 * spf - d <= 0)
        k0 = 0;
    qint64 k1 = b >= total ? n : nearest(b);
    if (k1 * spf - d >= total)
        k1 = n;
    if (k1 <= k0)
        return std::nullopt;
    const qint64 c0 = k0 == 0 ? 0 : k0 * spf - d;
    const qint64 c1 = k1 == n ? total : k1 * spf - d;
    Mp3CutPlan plan;
    // A piece that starts inside its stream keeps the frame before its start, whose decoding gives the
    // first frame's overlap, and a silent frame with the main data both take from earlier frames.
    const qint64 kept = k0 > 0 ? 1 : 0;
    if (kept > 0) {
        plan.reservoirBytes = ReservoirBytes(s, k0 - 1);
        plan.silentFrame = plan.reservoirBytes > 0;
    }
    // The decoder drops its own delay and the tag's: the piece's first sample stands that far into the
    // frames written before frame k0.
    qint64 before = kept + (plan.silentFrame ? 1 : 0);
    qint64 delay = c0 + d - Mp3DecoderDelay - (k0 - before) * spf;
    if (delay < 0 && !plan.silentFrame) {
        plan.silentFrame = true;
        ++before;
        delay += spf;
    }
    const qint64 frames = k1 - k0 + before;
    const qint64 padding = frames * spf - delay - (c1 - c0);
    if (delay < 0 || delay > MaxTagValue || padding < 0 || padding > MaxTagValue)
        return std::nullopt;
    plan.run = {part.stream, int(k0 - kept), int(k1)};
    plan.delay = int(delay);
    plan.padding = int(padding);
    plan.samples = c1 - c0;
    return plan;
}

Status WriteMp3Cut(const Mp3CutPlan& plan, const QString& path, const std::atomic<bool>& cancel)
{
    if (!plan.run.stream)
        return Status::failure(Status::NotAudio, QString());
    const Mp3Stream& s = *plan.run.stream;
    QByteArray silent;
    if (plan.silentFrame) {
        if (Status st = SilentFrame(s, plan.run.firstFrame, plan.reservoirBytes, silent); !st.ok())
            return st;
    }
    const Totals totals = Count(plan, int(silent.size()));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return Failure(Status::IoError, QStringLiteral("Cannot create %1"), path);
    // The Info frame counts the frames' checksum: its place is kept and it is written last.
    const qint64 infoSize = InfoHeader(s.first).length();
    if (out.write(QByteArray(infoSize, '\0')) != infoSize || out.write(silent) != silent.size())
        return Failure(Status::IoError, QStringLiteral("Cannot write %1"), path);
    quint16 crc = Crc16(0, silent.constData(), silent.size());
    QByteArray block;
    QFile in(s.path);
    if (!s.unchanged() || !in.open(QIODevice::ReadOnly))
        return Failure(Status::NotFound, QStringLiteral("%1 changed since it was read"), s.path);
    for (int k = plan.run.firstFrame; k < plan.run.endFrame;) {
        if (cancel.load(std::memory_order_relaxed))
            return Status::failure(Status::Cancelled, QStringLiteral("Stopped"));
        // frames lie back to back: a block of them is one read
        const qint64 from = s.frames[size_t(k)].offset;
        int last = k;
        while (last + 1 < plan.run.endFrame &&
               s.frames[size_t(last + 1)].offset + s.frames[size_t(last + 1)].size - from <= ReadBlock)
            ++last;
        const qint64 size = s.frames[size_t(last)].offset + s.frames[size_t(last)].size - from;
        block.resize(size);
        if (!in.seek(from) || in.read(block.data(), size) != size)
            return Failure(Status::Damaged, QStringLiteral("Cannot read %1"), s.path);
        crc = Crc16(crc, block.constData(), size);
        if (out.write(block) != size)
            return Failure(Status::IoError, QStringLiteral("Cannot write %1"), path);
        k = last + 1;
    }
    const QByteArray info = InfoFrame(plan, totals, crc);
    if (!out.seek(0) || out.write(info) != info.size() || !savefile::Commit(out).ok())
        return Failure(Status::IoError, QStringLiteral("Cannot save %1"), path);
    return Status::success();
}

} // namespace media
