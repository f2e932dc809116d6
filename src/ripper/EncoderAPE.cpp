/*
 * Feeds PCM to the Monkey's Audio library and appends an APE tag to the file it has written. Init
 * loads the library and starts a compressor on the destination, Encode adds blocks of at most
 * BufferBytes, and DeInit finishes the stream and writes the tag. m_compressor is set only between
 * a successful Init and DeInit, and tells Encode and DeInit whether there is work to do. The tag
 * texts are read in DeInit, so they may still change during encoding.
 */
#include "ripper/EncoderAPE.h"

#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"
#include "ripper/modMultimediaAPI.h"

#include <QFile>
#include <QtEndian>

namespace quillon {

namespace {

using Create = void* (*)(int* errorCode);
using Start = int (*)(void* handle, const char* path, const void* format, int maxAudioBytes, int level,
                      const void* header, int headerBytes);
using AddData = int (*)(void* handle, const void* data, int bytes);
using Finish = int (*)(void* handle, const void* terminating, int terminatingBytes, int wavTerminatingBytes);
using Destroy = void (*)(void* handle);

// "ANSI" text here is ISO-8859-1; a character outside it becomes "?".
QByteArray Ansi(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?');
    return bytes;
}

void PutLe32(QByteArray& bytes, uint32_t value)
{
    char le[4];
    qToLittleEndian<uint32_t>(value, le);
    bytes.append(le, 4);
}

} // namespace

EncoderAPE::~EncoderAPE()
{
    // An exception leaving a destructor would end the program, so DeInit's tag error stops here.
    if (m_compressor) {
        try {
            DeInit();
        } catch (const RuntimeError&) {
            // Nobody is left to tell; the compressed audio is complete without its tag.
        }
    }
    // Comes last, as DeInit still calls into the library.
    m_library.UnloadDLL();
}

int32_t EncoderAPE::Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels,
                         int16_t srcBitsPerSample, int32_t& cbPCMData)
{
    if (dstFilename.isEmpty() || srcSampleRate <= 0 || srcChannels <= 0 || srcBitsPerSample <= 0)
        return 4;
    // Finishes the earlier file while m_destination still names it, since DeInit writes the tag
    // there.
    if (m_compressor)
        DeInit();
    if (!m_library.IsLoaded() && !m_library.LoadDLL(APELibrary()))
        return 4;
    m_destination = dstFilename;
    const QByteArray format =
        BuildWaveFormat(static_cast<uint32_t>(srcSampleRate), static_cast<uint16_t>(srcChannels),
                        static_cast<uint16_t>(srcBitsPerSample))
            .Bytes();
    int error = 0;
    void* compressor = m_library.Function<Create>("c_APECompress_Create")(&error);
    if (error != 0 || !compressor)
        return 4;
    const QByteArray path = QFile::encodeName(dstFilename);
    // The first -1 says the audio length is not known beforehand; the last one, that no WAV header
    // is handed over.
    if (m_library.Function<Start>("c_APECompress_Start")(compressor, path.constData(), format.constData(), -1, m_level,
                                                         nullptr, -1)
        != 0) {
        // m_compressor is not set yet, so DeInit would never release this handle.
        m_library.Function<Destroy>("c_APECompress_Destroy")(compressor);
        return 4;
    }
    m_compressor = compressor;
    cbPCMData = BufferBytes;
    return 0;
}

int32_t EncoderAPE::Encode(const void* pointer, int32_t bytes)
{
    if (bytes > BufferBytes)
        return TooManyBytes;
    if (!m_compressor || bytes < 0)
        return 4;
    return m_library.Function<AddData>("c_APECompress_AddData")(m_compressor, pointer, bytes) == 0 ? 0 : 4;
}

QByteArray EncoderAPE::Tag() const
{
    const std::pair<const char*, QString> items[] = {
        {"Artist", Artist()}, {"Album", Album()},           {"Title", Title()},     {"Year", SongYear()},
        {"Genre", Genre()},   {"TrackNumber", TrackNr()}, {"Comment", Comment()},
    };
    QByteArray tag;
    for (const auto& [key, text] : items) {
        const QByteArray value = Ansi(text);
        // The stored size counts the value's closing zero. Year "1999" gives size 5 and an item of
        // 4 + 4 + 5 + 5 = 18 bytes.
        PutLe32(tag, static_cast<uint32_t>(value.size() + 1));
        PutLe32(tag, 0);
        tag += QByteArray(key) + '\0' + value + '\0';
    }
    // Taken before the footer is added: the items plus the footer's own 32 bytes.
    const auto size = static_cast<uint32_t>(tag.size() + 32);
    tag += "APETAGEX";
    PutLe32(tag, 1000);
    PutLe32(tag, size);
    // The item count; it must match the rows of items above.
    PutLe32(tag, 7);
    PutLe32(tag, 0);
    tag += QByteArray(8, '\0');
    return tag;
}

int32_t EncoderAPE::DeInit()
{
    if (!m_compressor)
        return 0;
    void* compressor = m_compressor;
    // Cleared first, so that if a later step throws, the destructor does not finish the same
    // handle again.
    m_compressor = nullptr;
    m_library.Function<Finish>("c_APECompress_Finish")(compressor, nullptr, 0, 0);
    m_library.Function<Destroy>("c_APECompress_Destroy")(compressor);
    QFile file(m_destination);
    const QByteArray tag = Tag();
    // The flush brings a failed write, such as on a full disk, to light here instead of at the
    // silent close.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append) || file.write(tag) != tag.size() || !file.flush())
        throw RuntimeError{ErrorTagFailed, QStringLiteral("Could not write the tag: ") + m_destination};
    return 0;
}

} // namespace quillon
