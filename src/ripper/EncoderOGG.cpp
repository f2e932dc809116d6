/*
 * Turns interleaved 16-bit PCM into Vorbis packets and packs them into Ogg pages on disk. Init
 * opens the file, sets up the library records and sends out the three header packets. Encode
 * passes samples to the analysis, BlockLoop draws finished packets from it, and WritePages moves
 * completed pages to the file. DeInit ends the stream, drains what is left and frees the records.
 * A non-null m_vorbis means that a file is open.
 */
#include "ripper/EncoderOGG.h"

#include <vorbis/vorbisenc.h>

#include <QtEndian>

namespace quillon {

// The library records of one file.
struct EncoderOGG::Vorbis {
    ogg_stream_state stream{};
    ogg_packet packet{};
    vorbis_comment comment{};
    vorbis_info info{};
    vorbis_dsp_state analysis{};
    vorbis_block block{};
    // These flags tell Release which records were set up, so an Init that stops halfway clears
    // nothing it had not initialised.
    bool analysisReady = false;
    bool blockReady = false;
    bool streamReady = false;
};

EncoderOGG::EncoderOGG()
    : m_serials(std::random_device{}())
{
}

EncoderOGG::~EncoderOGG()
{
    if (m_vorbis)
        DeInit();
}

void EncoderOGG::SetQuality(float quality)
{
    // NaN fails both comparisons, so it keeps the earlier value too.
    if (quality >= 0.0f && quality <= 1.0f)
        m_quality = quality;
}

void EncoderOGG::Release()
{
    if (!m_vorbis)
        return;
    Vorbis& v = *m_vorbis;
    // Cleared in reverse order of set-up: the block refers to the analysis state, and that state
    // refers to the info. Comment and info need no flag because Init initialises both right after
    // creating the record.
    if (v.streamReady)
        ogg_stream_clear(&v.stream);
    if (v.blockReady)
        vorbis_block_clear(&v.block);
    if (v.analysisReady)
        vorbis_dsp_clear(&v.analysis);
    vorbis_comment_clear(&v.comment);
    vorbis_info_clear(&v.info);
    m_vorbis.reset();
}

bool EncoderOGG::WritePages(bool flush)
{
    ogg_page page;
    for (;;) {
        // Pageout gives a page only once enough data has gathered; flush forces out a part-filled
        // one. Zero means no page is left to take.
        const int result = flush ? ogg_stream_flush(&m_vorbis->stream, &page) : ogg_stream_pageout(&m_vorbis->stream, &page);
        if (result == 0)
            return true;
        if (result < 0 || FileWrite(m_file, page.header, page.header_len) != page.header_len
            || FileWrite(m_file, page.body, page.body_len) != page.body_len)
            return false;
    }
}

bool EncoderOGG::BlockLoop()
{
    Vorbis& v = *m_vorbis;
    while (vorbis_analysis_blockout(&v.analysis, &v.block) == 1) {
        // The null packet goes with bitrate management: the packets come from
        // vorbis_bitrate_flushpacket below, and one block may yield none yet.
        if (vorbis_analysis(&v.block, nullptr) < 0 || vorbis_bitrate_addblock(&v.block) < 0)
            return false;
        while (vorbis_bitrate_flushpacket(&v.analysis, &v.packet) > 0) {
            ogg_stream_packetin(&v.stream, &v.packet);
            if (!WritePages(false))
                return false;
        }
    }
    return true;
}

int32_t EncoderOGG::Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels,
                         int16_t srcBitsPerSample, int32_t& cbPCMData)
{
    // Tested before the running encode is closed, so a refused source format leaves the earlier
    // file open.
    if (srcChannels < 1 || srcChannels > 2 || srcBitsPerSample != 16 || srcSampleRate <= 0)
        return 4;
    if (m_vorbis)
        DeInit();
    const int serial = static_cast<int>(std::uniform_int_distribution<int>(0, 100000)(m_serials));
    m_file = FileOpen(dstFilename, FileMode::CreateReplace);
    if (m_file.handle < 0)
        return 4;
    m_vorbis = std::make_unique<Vorbis>();
    Vorbis& v = *m_vorbis;
    vorbis_info_init(&v.info);
    vorbis_comment_init(&v.comment);
    int result = -1;
    // The -1 on either side of the nominal rate leaves the maximum and minimum unset. With another
    // mode, result stays -1 and the set-up ends in the clean-up below.
    if (m_mode == 1)
        result = vorbis_encode_init_vbr(&v.info, srcChannels, srcSampleRate, m_quality);
    else if (m_mode == 0)
        result = vorbis_encode_init(&v.info, srcChannels, srcSampleRate, -1, m_bitrate, -1);
    const std::pair<const char*, QString> comments[] = {
        {"artist", Artist()}, {"album", Album()},         {"title", Title()},         {"year", SongYear()},
        {"tracknumber", TrackNr()}, {"genre", Genre()}, {"description", Comment()}, {"comment", Comment()},
    };
    for (const auto& [key, value] : comments)
        vorbis_comment_add_tag(&v.comment, key, value.toUtf8().constData());
    bool ok = result >= 0;
    // Each step needs the one before it, so the first failure skips the rest and leaves their
    // flags false.
    ok = ok && (v.analysisReady = vorbis_analysis_init(&v.analysis, &v.info) == 0);
    ok = ok && (v.blockReady = vorbis_block_init(&v.analysis, &v.block) == 0);
    ok = ok && (v.streamReady = ogg_stream_init(&v.stream, serial) == 0);
    if (ok) {
        ogg_packet header[3];
        vorbis_analysis_headerout(&v.analysis, &v.comment, &header[0], &header[1], &header[2]);
        for (ogg_packet& packet : header)
            ogg_stream_packetin(&v.stream, &packet);
        // Flushing here makes the audio begin on a fresh page, as Vorbis in Ogg requires.
        ok = WritePages(true);
    }
    if (!ok) {
        Release();
        FileClose(m_file);
        return 4;
    }
    m_channels = srcChannels;
    cbPCMData = BufferBytes;
    return 0;
}

int32_t EncoderOGG::Encode(const void* pointer, int32_t bytes)
{
    if (!m_vorbis || bytes < 0)
        return EncodeFailed;
    // A full buffer of 16384 bytes in stereo gives 16384 / 2 / 2 = 4096 frames.
    const int frames = std::min(bytes, BufferBytes) / 2 / m_channels;
    float** buffer = vorbis_analysis_buffer(&m_vorbis->analysis, frames);
    if (!buffer)
        return NoAnalysisBuffer;
    const auto* samples = static_cast<const uchar*>(pointer);
    // The library wants one float array per channel. In stereo, frame 1 of the right channel is
    // read at byte 2 * (1 * 2 + 1) = 6, and -32768 becomes -1.0.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < m_channels; ++c)
            buffer[c][i] = qFromLittleEndian<int16_t>(samples + 2 * (i * m_channels + c)) / 32768.0f;
    vorbis_analysis_wrote(&m_vorbis->analysis, frames);
    return BlockLoop() ? 0 : EncodeFailed;
}

int32_t EncoderOGG::DeInit()
{
    if (!m_vorbis)
        return 0;
    // A count of zero marks the end of the stream. BlockLoop then gets the last blocks, so it must
    // run before Release.
    vorbis_analysis_wrote(&m_vorbis->analysis, 0);
    BlockLoop();
    Release();
    FileClose(m_file);
    return 0;
}

} // namespace quillon
