/*
 * Builds a WAV file inside a QSaveFile. open() writes a header with a data length of zero, the
 * write() overloads turn samples into little-endian bytes for Impl::append(), and finish() returns
 * to the start, writes the header again with the real length and commits. The frame count in Impl
 * serves both the size limit and that final length, so it advances only when a call's bytes have
 * all been written. After finish() the writer is closed until the next open().
 */
#include "media/WavWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace media {

namespace {

constexpr int HeaderBytes = 44;
// The RIFF size covers the 36 header bytes that follow it as well as the data, which leaves
// 4294967259 bytes for samples.
constexpr qint64 MaxDataBytes = 0xFFFFFFFFLL - (HeaderBytes - 8); // the RIFF size field is 32 bits

QByteArray Header(int sampleRate, int channels, int bits, qint64 dataBytes)
{
    QByteArray h(HeaderBytes, '\0');
    char* p = h.data();
    const int blockAlign = channels * bits / 8;
    std::memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(static_cast<quint32>(dataBytes + HeaderBytes - 8), p + 4);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20); // integer PCM
    qToLittleEndian<quint16>(static_cast<quint16>(channels), p + 22);
    qToLittleEndian<quint32>(static_cast<quint32>(sampleRate), p + 24);
    // The limits checked in open() keep this product within an int: at most 768000 * 256 =
    // 196608000.
    qToLittleEndian<quint32>(static_cast<quint32>(sampleRate * blockAlign), p + 28);
    qToLittleEndian<quint16>(static_cast<quint16>(blockAlign), p + 32);
    qToLittleEndian<quint16>(static_cast<quint16>(bits), p + 34);
    std::memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(static_cast<quint32>(dataBytes), p + 40);
    return h;
}

} // namespace

struct WavWriter::Impl {
    std::unique_ptr<QSaveFile> file;
    int sampleRate = 0;
    int channels = 0;
    int bits = 16;
    qint64 frames = 0;
    savefile::Sync sync = savefile::Sync::ToDisk;
    std::vector<char> scratch;

    Status append(const char* bytes, qint64 count, qint64 frameCount)
    {
        if (!file)
            return Status::failure(Status::IoError, QStringLiteral("WAV file is not open"));
        // Checked before the first byte goes out, so a refused call leaves the file as it was and
        // what came before can still be finished.
        if (frames * channels * (bits / 8) + count > MaxDataBytes)
            return Status::failure(Status::IoError, QStringLiteral("WAV file would exceed 4 GB"));
        // In pieces: one write call of a whole sound (a hundred megabytes) is many times slower in the
        // kernel than the same bytes written a megabyte at a time.
        constexpr qint64 Piece = qint64(1) << 20;
        for (qint64 done = 0; done < count; done += Piece) {
            const qint64 piece = std::min(Piece, count - done);
            if (file->write(bytes + done, piece) != piece)
                return Status::saveFailure(savefile::FaultOf(*file), file->fileName());
        }
        frames += frameCount;
        return Status::success();
    }
};

WavWriter::WavWriter() : d(std::make_unique<Impl>()) {}
WavWriter::~WavWriter() = default; // an uncommitted QSaveFile drops its temporary file

Status WavWriter::open(const QString& path, int sampleRate, int channels, int bitsPerSample, savefile::Sync sync)
{
    // A fresh Impl discards a file still open from an earlier open() and sets the frame count back
    // to 0; if this open() fails, the writer is left closed.
    d = std::make_unique<Impl>();
    if (sampleRate <= 0 || sampleRate > 768000 || channels <= 0 || channels > 64 ||
        (bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32))
        return Status::failure(Status::Unsupported, QStringLiteral("Unsupported WAV format"));
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return Status::saveFailure(savefile::FaultOf(*file), path);
    const QByteArray header = Header(sampleRate, channels, bitsPerSample, 0);
    if (file->write(header) != header.size())
        return Status::saveFailure(savefile::FaultOf(*file), path);
    // Handed over only once the header is written, so a non-null d->file means a file ready for
    // samples. On the earlier returns the local QSaveFile is destroyed uncommitted and leaves
    // nothing behind.
    d->file = std::move(file);
    d->sampleRate = sampleRate;
    d->channels = channels;
    d->bits = bitsPerSample;
    d->sync = sync;
    return Status::success();
}

Status WavWriter::write(const int16_t* interleaved, qint64 frames)
{
    if (d->file && d->bits != 16)
        return Status::failure(Status::Unsupported,
                               QStringLiteral("16-bit samples given to a %1-bit WAV file").arg(d->bits));
    if (frames <= 0 || !interleaved)
        return d->file ? Status::success() : Status::failure(Status::IoError, QStringLiteral("WAV file is not open"));
    const qint64 samples = frames * d->channels;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        return d->append(reinterpret_cast<const char*>(interleaved), samples * 2, frames);
    } else {
        // A big-endian host has to swap each sample, so the bytes go through scratch, which is
        // kept between calls to reuse its memory.
        d->scratch.resize(static_cast<size_t>(samples * 2));
        for (qint64 i = 0; i < samples; ++i)
            qToLittleEndian<qint16>(interleaved[i], d->scratch.data() + i * 2);
        return d->append(d->scratch.data(), samples * 2, frames);
    }
}

Status WavWriter::write(const float* interleaved, qint64 frames)
{
    if (frames <= 0 || !interleaved)
        return d->file ? Status::success() : Status::failure(Status::IoError, QStringLiteral("WAV file is not open"));
    if (!d->file)
        return Status::failure(Status::IoError, QStringLiteral("WAV file is not open"));
    const int bytes = d->bits / 8;
    // Full scale is 2^(bits-1), as the decoder reads it, so decoded audio written back is bit-exact.
    const double scale = std::ldexp(1.0, d->bits - 1);
    // The positive side ends one short of full scale: at 16 bits 1.0 is clipped to 32767, while
    // -1.0 gives -32768. The sums are done in double because a float cannot hold the 32-bit top,
    // 2147483647.
    const double top = scale - 1.0;
    const qint64 samples = frames * d->channels;
    d->scratch.resize(static_cast<size_t>(samples * bytes));
    char* p = d->scratch.data();
    for (qint64 i = 0; i < samples; ++i, p += bytes) {
        // NaN is written as silence; std::clamp would let it through, and converting it to an
        // integer is undefined.
        const double v = std::isnan(interleaved[i]) ? 0.0 : static_cast<double>(interleaved[i]) * scale;
        const auto s = static_cast<qint32>(std::clamp(std::nearbyint(v), -scale, top));
        char le[4];
        qToLittleEndian<qint32>(s, le);
        // The low bytes come first, so the leading 2 or 3 bytes are the whole 16- or 24-bit
        // sample: -2 is FE FF FF FF and goes into a 24-bit file as FE FF FF.
        std::memcpy(p, le, static_cast<size_t>(bytes));
    }
    return d->append(d->scratch.data(), samples * bytes, frames);
}

Status WavWriter::finish()
{
    if (!d->file)
        return Status::failure(Status::IoError, QStringLiteral("WAV file is not open"));
    const qint64 dataBytes = d->frames * d->channels * (d->bits / 8);
    const QByteArray header = Header(d->sampleRate, d->channels, d->bits, dataBytes);
    QSaveFile& f = *d->file;
    const bool written = f.seek(0) && f.write(header) == header.size();
    // Commits only when the final header is in place; otherwise the fault is read from the file
    // while it still exists.
    const savefile::Result saved = written ? savefile::Commit(f, d->sync) : savefile::FaultOf(f);
    const QString path = f.fileName();
    // Closes the writer on failure too, dropping the uncommitted file, so a second finish()
    // reports that no file is open. The path was copied out first because f refers to the object
    // destroyed here.
    d->file.reset();
    return saved.ok() ? Status::success() : Status::saveFailure(saved, path);
}

qint64 WavWriter::framesWritten() const { return d->frames; }

} // namespace media
