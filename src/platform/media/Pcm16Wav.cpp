/*
 * Walks the RIFF chunks of a WAV file until the sample data begins, and accepts only packed 16-bit
 * PCM. The format chunk has to come before the data chunk, since the frame count needs its channel
 * count; other chunks are skipped. On success the device stands at the first sample; on failure
 * its position and the layout may already have changed.
 */
#include "media/Pcm16Wav.h"

#include <QByteArray>
#include <QIODevice>

#include <cstring>

namespace media {

namespace {

quint32 Le32(const char* p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}
quint16 Le16(const char* p)
{
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

} // namespace

bool FindPcm16Samples(QIODevice& file, Pcm16WavLayout& layout)
{
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return false;
    char head[12];
    if (file.read(head, 12) != 12 || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (;;) {
        char chunk[8];
        if (file.read(chunk, 8) != 8)
            return false;
        const qint64 size = Le32(chunk + 4);
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > 1024)
                return false;
            QByteArray f = file.read(size);
            if (f.size() != size)
                return false;
            const quint16 tag = Le16(f.constData());
            // WAVE_FORMAT_EXTENSIBLE counts when its sub-format is PCM (the GUID's first two bytes 1, 0)
            const bool pcm = tag == 1 || (tag == 0xFFFE && size >= 40 && Le16(f.constData() + 24) == 1);
            layout.channels = Le16(f.constData() + 2);
            layout.rate = int(Le32(f.constData() + 4));
            // A rate above the range of int turns negative in the cast and is refused here. The
            // block size must be 2 bytes per channel, which the frame count below relies on.
            if (!pcm || Le16(f.constData() + 14) != 16 || layout.channels <= 0 || layout.rate <= 0 ||
                Le16(f.constData() + 12) != layout.channels * 2)
                return false;
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            const qint64 rest = file.size() - file.pos();
            const qint64 bytes = (size == 0 || size > rest ? rest : size);
            // A partial frame at the end is dropped: 1003 bytes of stereo give 250 frames.
            layout.frames = bytes / (2 * layout.channels);
            // Chunks are padded to an even length, and the padding byte is not part of the stored
            // size.
            return true;
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return false;
        }
        // A seek beyond the end can succeed on a file, so a chunk size that is too large is caught
        // here.
        if (file.pos() > file.size())
            return false;
    }
}

} // namespace media
