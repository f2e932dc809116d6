/*
 * Converts PCM to the target format and writes it behind a header that is filled in last. Init
 * opens the converter and the file and reserves zero bytes for the header; Encode converts and
 * appends; DeInit flushes the converter, measures the file and writes the real header over the
 * reserved bytes. An m_file handle of zero or more means that a file is open.
 */
#include "ripper/EncoderWAV.h"

#include <QtEndian>

#include <cstring>

namespace quillon {

EncoderWAV::EncoderWAV()
    : m_format(BuildWaveFormat(44100, 2, 16))
{
}

EncoderWAV::~EncoderWAV()
{
    if (m_file.handle >= 0)
        DeInit();
}

// Call this between files: DeInit builds the header from m_format, and its size must match the
// space Init reserved.
void EncoderWAV::SetFormatX(int32_t lSampleRate, int16_t nChannels, int16_t nBitsPerSample)
{
    m_format = BuildWaveFormat(static_cast<uint32_t>(lSampleRate), static_cast<uint16_t>(nChannels),
                               static_cast<uint16_t>(nBitsPerSample));
}

int32_t EncoderWAV::Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels,
                         int16_t srcBitsPerSample, int32_t& cbPCMData)
{
    if (m_file.handle >= 0)
        DeInit();
    const WaveFormat source = BuildWaveFormat(static_cast<uint32_t>(srcSampleRate), static_cast<uint16_t>(srcChannels),
                                              static_cast<uint16_t>(srcBitsPerSample));
    // The converter opens before the file, so a refused pair of formats does not touch the
    // destination.
    if (!m_converter.Open(source, m_format))
        return 4;
    // Room for one buffer plus a partial frame carried over from the call before.
    m_sourceAlign = source.blockAlign;
    m_source.assign(BufferBytes + source.blockAlign, 0);
    m_destination.assign(m_converter.OutputCapacity(static_cast<uint32_t>(m_source.size())), 0);
    m_leftover = 0;
    m_writeFailed = false;
    m_file = FileOpen(dstFilename, FileMode::CreateReplace);
    if (m_file.handle < 0) {
        m_converter.Close();
        return 1;
    }
    if (m_writeHeader) {
        // 12 bytes of RIFF and WAVE, 8 of "fmt " chunk head and 8 of "data" chunk head make the
        // 28. A 16-byte format block would give 44 in total.
        const QByteArray placeholder(m_format.Bytes().size() + 28, '\0');
        Write(reinterpret_cast<const uint8_t*>(placeholder.constData()), static_cast<uint32_t>(placeholder.size()));
    }
    cbPCMData = BufferBytes;
    return 0;
}

bool EncoderWAV::Write(const uint8_t* data, uint32_t bytes)
{
    // A failure sticks: later calls return false, even for zero bytes, until Init resets the flag.
    if (bytes > 0 && FileWrite(m_file, data, bytes) != bytes)
        m_writeFailed = true;
    return !m_writeFailed;
}

int32_t EncoderWAV::Encode(const void* pointer, int32_t bytes)
{
    if (bytes > BufferBytes)
        return TooManyBytes;
    if (m_file.handle < 0 || bytes < 0)
        return ConversionFailed;
    // Whole frames in an unchanged format go straight to the file. With bytes carried over this
    // path is closed, as they must come out first.
    if (m_leftover == 0 && m_converter.Identity() && bytes % m_sourceAlign == 0)
        return Write(static_cast<const uint8_t*>(pointer), static_cast<uint32_t>(bytes)) ? 0 : WriteFailed;
    std::memcpy(m_source.data() + m_leftover, pointer, static_cast<size_t>(bytes));
    const uint32_t given = m_leftover + static_cast<uint32_t>(bytes);
    uint32_t consumed = 0;
    uint32_t produced = 0;
    if (!m_converter.Convert(m_source.data(), given, m_destination.data(),
                             static_cast<uint32_t>(m_destination.size()), consumed, produced))
        return ConversionFailed;
    // If 4098 bytes are given and 4096 consumed, the last 2 move to the front for the next call.
    // The ranges may overlap, hence memmove.
    m_leftover = given - consumed;
    std::memmove(m_source.data(), m_source.data() + consumed, m_leftover);
    return Write(m_destination.data(), produced) ? 0 : WriteFailed;
}

int32_t EncoderWAV::DeInit()
{
    if (m_file.handle < 0)
        return 0;
    uint32_t produced = 0;
    // The converter's remaining output must be in the file before its length is taken.
    if (m_converter.Flush(m_destination.data(), static_cast<uint32_t>(m_destination.size()), produced))
        Write(m_destination.data(), produced);
    if (m_writeHeader) {
        const int64_t length = FileSeek(m_file, 0, SeekFrom::End);
        const QByteArray format = m_format.Bytes();
        QByteArray header(20 + format.size() + 8, '\0');
        uchar* p = reinterpret_cast<uchar*>(header.data());
        std::memcpy(p, "RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes. With a 44-byte header and 1000 bytes of
        // audio, length is 1044, the RIFF size 1036 and the data size 1000.
        qToLittleEndian<uint32_t>(static_cast<uint32_t>(length - 8), p + 4);
        std::memcpy(p + 8, "WAVEfmt ", 8);
        qToLittleEndian<uint32_t>(static_cast<uint32_t>(format.size()), p + 16);
        std::memcpy(p + 20, format.constData(), static_cast<size_t>(format.size()));
        std::memcpy(p + 20 + format.size(), "data", 4);
        qToLittleEndian<uint32_t>(static_cast<uint32_t>(length - header.size()), p + 24 + format.size());
        // A file too short to hold the header does not get one.
        if (length >= header.size() && FileSeek(m_file, 0, SeekFrom::Begin) == 0)
            Write(p, static_cast<uint32_t>(header.size()));
    }
    FileClose(m_file);
    m_converter.Close();
    m_leftover = 0;
    return 0;
}

} // namespace quillon
