/*
 * Inflates a whole buffer in memory with zlib, growing the output as needed up to a fixed cap. The
 * result is built in a separate array and replaces the caller's data only after zlib has reported
 * the end of the stream.
 */
#include "lookup/cZLIB.h"

#include <zlib.h>

#include <algorithm>
#include <new>

int cZLIB::UncompressString(QByteArray& data, int windowBits)
{
    if (data.isEmpty())
        return 0;
    if (static_cast<quint64>(data.size()) > 0xFFFFFFFFu)
        return -1; // more than one inflate call can take, and far past the cap anyway
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return -1;
    QByteArray out;
    int code = Z_OK;
    bool overflow = false;
    try {
        stream.next_in = reinterpret_cast<Bytef*>(data.data());
        stream.avail_in = static_cast<uInt>(data.size());
        // The first guess is three times the input, at least 4096 bytes and at most the cap. An
        // input of 10000 bytes starts at 30000 and doubles to 60000 when full.
        qsizetype size = std::min<qsizetype>(kMaxOutput, std::max<qsizetype>(4096, data.size() * 3));
        out.resize(size);
        while (code == Z_OK) {
            if (stream.total_out == static_cast<uLong>(size)) {
                if (size >= kMaxOutput) {
                    overflow = true;
                    break;
                }
                size = std::min<qsizetype>(kMaxOutput, size * 2);
                out.resize(size);
            }
            // Worked out anew on each pass, since resize may have moved the buffer.
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
            stream.avail_out = static_cast<uInt>(size - static_cast<qsizetype>(stream.total_out));
            code = inflate(&stream, Z_NO_FLUSH);
            // No progress with input left to read means a cut-off stream: it can never end.
            if (code == Z_BUF_ERROR || (code == Z_OK && stream.avail_in == 0 && stream.avail_out > 0))
                break;
        }
    } catch (const std::bad_alloc&) {
        // Frees zlib's internal state, which the exception would otherwise leave allocated.
        inflateEnd(&stream);
        return kOutOfMemory;
    }
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (overflow)
        return kOverflow;
    if (code != Z_STREAM_END)
        return -1;
    out.truncate(static_cast<qsizetype>(produced));
    data = out;
    return 0;
}
