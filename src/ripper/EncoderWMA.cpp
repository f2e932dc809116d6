/*
 * Resamples 16-bit PCM to a chosen format and encodes it through FFmpeg into an ASF file. Encode
 * runs samples through the resampler into a queue, Drain cuts the queue into encoder-sized frames,
 * and WritePackets hands the resulting packets to the muxer. SelectFormat must succeed before
 * Init, because both indexes start at -1. Between calls, a non-null m_output means that the file
 * is open and its header written; a failed Init and DeInit both go through Release, which restores
 * the empty state.
 */
#include "ripper/EncoderWMA.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace quillon {

namespace {

// The formats each WMA codec offers: FFmpeg's encoders take any of these.
struct WMAFormat {
    int rate;
    int channels;
    int kbps;
};
constexpr WMAFormat Formats[] = {
    {44100, 2, 192}, {44100, 2, 160}, {44100, 2, 128}, {44100, 2, 96}, {44100, 2, 64},
    {44100, 2, 48},  {44100, 1, 64},  {44100, 1, 48},  {22050, 2, 32}, {22050, 1, 24},
};
constexpr int FormatCount = static_cast<int>(sizeof Formats / sizeof Formats[0]);

} // namespace

EncoderWMA::EncoderWMA()
{
    // The order fixes the codec indexes: wmav2 is 0 when the FFmpeg library has it. The stored
    // pointers stay valid because they point to string literals.
    for (const char* name : {"wmav2", "wmav1"})
        if (avcodec_find_encoder_by_name(name))
            m_codecs.push_back(name);
}

EncoderWMA::~EncoderWMA()
{
    DeInit();
}

int32_t EncoderWMA::CodecsCount() const
{
    return static_cast<int32_t>(m_codecs.size());
}

QString EncoderWMA::codecname(int32_t index) const
{
    if (index < 0 || index >= CodecsCount())
        return {};
    // The constructor kept only names that this lookup found, so the result is used without a null
    // test. The long name can be null, and then the short one serves.
    const AVCodec* codec = avcodec_find_encoder_by_name(m_codecs[static_cast<size_t>(index)]);
    return QString::fromUtf8(codec->long_name ? codec->long_name : codec->name).trimmed();
}

int32_t EncoderWMA::CodecFormatCount(int32_t codec) const
{
    // The codecs share one table. Zero for an unknown codec also makes the range checks in
    // CodecFormatName and SelectFormat fail.
    return codec >= 0 && codec < CodecsCount() ? FormatCount : 0;
}

QString EncoderWMA::CodecFormatName(int32_t codec, int32_t index) const
{
    if (index < 0 || index >= CodecFormatCount(codec))
        return {};
    const WMAFormat& f = Formats[index];
    // The rate is divided as an integer, so 22050 shows as 22: the last entry reads "24 kbps, 22
    // kHz, mono CBR".
    return QStringLiteral("%1 kbps, %2 kHz, %3 CBR")
        .arg(f.kbps)
        .arg(f.rate / 1000)
        .arg(f.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"));
}

bool EncoderWMA::SelectFormat(int32_t codec, int32_t format)
{
    // Both indexes are checked before either is stored, so a refused call keeps the earlier
    // selection.
    if (CodecFormatCount(codec) == 0 || format < 0 || format >= CodecFormatCount(codec))
        return false;
    m_codec = codec;
    m_format = format;
    return true;
}

void EncoderWMA::Release()
{
    // The file handle lives inside the output context and must be closed before that is freed. If
    // Init has already closed it, the pointer is null and this does nothing.
    if (m_output && !(m_output->oformat->flags & AVFMT_NOFILE))
        avio_closep(&m_output->pb);
    avformat_free_context(m_output);
    m_output = nullptr;
    avcodec_free_context(&m_encoder);
    swr_free(&m_swr);
    // This free function takes the pointer by value, unlike its neighbours that null it
    // themselves, so m_fifo is reset by hand.
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
    m_fifo = nullptr;
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    m_time = 0;
    m_pts = 0;
}

int32_t EncoderWMA::Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels,
                         int16_t srcBitsPerSample, int32_t& cbPCMData)
{
    if (m_codec < 0 || m_format < 0)
        return 4;
    // A writer still open finishes its file first.
    DeInit();
    if (srcBitsPerSample != 16 || srcChannels < 1 || srcChannels > 2 || srcSampleRate <= 0)
        return 4;
    const WMAFormat& f = Formats[m_format];
    const AVCodec* codec = avcodec_find_encoder_by_name(m_codecs[static_cast<size_t>(m_codec)]);
    // The container is named outright, so the extension of the file name has no say in it.
    bool ok = avformat_alloc_output_context2(&m_output, nullptr, "asf", nullptr) >= 0 && m_output;
    AVStream* stream = ok ? avformat_new_stream(m_output, nullptr) : nullptr;
    m_encoder = avcodec_alloc_context3(codec);
    ok = ok && stream && m_encoder;
    if (ok) {
        m_encoder->sample_rate = f.rate;
        av_channel_layout_default(&m_encoder->ch_layout, f.channels);
        m_encoder->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        m_encoder->bit_rate = int64_t(f.kbps) * 1000;
        // One tick per sample, which lets Drain count timestamps in samples.
        m_encoder->time_base = AVRational{1, f.rate};
        // This flag has to be set before the encoder opens, so that its set-up data goes to the
        // container header rather than into the packets.
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The parameters are copied after opening because the encoder fills in some of them only
        // then.
        ok = avcodec_open2(m_encoder, codec, nullptr) >= 0
            && avcodec_parameters_from_context(stream->codecpar, m_encoder) >= 0;
        stream->time_base = m_encoder->time_base;
    }
    if (ok) {
        // One resampler changes rate, channel count and sample format together.
        AVChannelLayout in;
        av_channel_layout_default(&in, srcChannels);
        ok = swr_alloc_set_opts2(&m_swr, &m_encoder->ch_layout, m_encoder->sample_fmt, f.rate, &in, AV_SAMPLE_FMT_S16,
                                 srcSampleRate, 0, nullptr)
                 >= 0
            && swr_init(m_swr) >= 0;
    }
    const std::pair<const char*, QString> attributes[] = {
        {"Author", Artist()},         {"WM/AlbumTitle", Album()}, {"Title", Title()},         {"WM/Year", SongYear()},
        {"WM/TrackNumber", TrackNr()}, {"WM/Genre", Genre()},      {"Description", Comment()},
    };
    if (ok) {
        // The metadata must be in place before the header is written. av_dict_set copies the text,
        // so the temporary UTF-8 bytes may go.
        for (const auto& [key, text] : attributes)
            av_dict_set(&m_output->metadata, key, text.toUtf8().constData(), 0);
        // Opening empties an existing file, so it waits until encoder and resampler are known to
        // work.
        ok = avio_open(&m_output->pb, QFile::encodeName(dstFilename).constData(), AVIO_FLAG_WRITE) >= 0;
        if (ok && avformat_write_header(m_output, nullptr) < 0) {
            ok = false;
            avio_closep(&m_output->pb);
        }
    }
    if (ok) {
        // 8192 samples is only the starting size; the queue grows when a write needs more.
        m_fifo = av_audio_fifo_alloc(m_encoder->sample_fmt, f.channels, 8192);
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        ok = m_fifo && m_frame && m_packet;
    }
    if (!ok) {
        // Nothing of a failed set-up stays open for the next Init.
        Release();
        return 4;
    }
    // Stereo gives 2 * 16 / 8 = 4 bytes a frame, and at 44100 Hz 176400 bytes a second.
    m_blockAlign = static_cast<int16_t>(srcChannels * srcBitsPerSample / 8);
    m_bytesPerSecond = srcSampleRate * m_blockAlign;
    m_time = 0;
    cbPCMData = BufferBytes;
    return 0;
}

bool EncoderWMA::WritePackets()
{
    for (;;) {
        const int result = avcodec_receive_packet(m_encoder, m_packet);
        // Neither is an error: the encoder wants more input, or it has been emptied after the
        // closing null frame.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        // The muxer may choose another time base when it writes the header. With a stream in
        // milliseconds, sample time 44100 becomes 1000.
        av_packet_rescale_ts(m_packet, m_encoder->time_base, m_output->streams[0]->time_base);
        m_packet->stream_index = 0;
        // This call takes over the packet's data and leaves it blank, ready for the next round.
        if (av_interleaved_write_frame(m_output, m_packet) < 0)
            return false;
    }
}

bool EncoderWMA::Drain(bool flush)
{
    const int frameSize = m_encoder->frame_size > 0 ? m_encoder->frame_size : 2048;
    // With 2048-sample frames and 5000 samples queued, two frames are encoded and 904 samples
    // wait. A flush sends those as a third frame, padded with 1144 samples of silence.
    while (av_audio_fifo_size(m_fifo) >= frameSize || (flush && av_audio_fifo_size(m_fifo) > 0)) {
        const int n = std::min(frameSize, av_audio_fifo_size(m_fifo));
        // The encoder may still hold the previous buffer, so each round drops its reference and
        // gets a new one. That also resets the fields, which are set again below.
        av_frame_unref(m_frame);
        m_frame->nb_samples = frameSize;
        m_frame->format = m_encoder->sample_fmt;
        m_frame->sample_rate = m_encoder->sample_rate;
        if (av_channel_layout_copy(&m_frame->ch_layout, &m_encoder->ch_layout) < 0 || av_frame_get_buffer(m_frame, 0) < 0)
            return false;
        // A last short frame is filled with silence: the encoder takes whole frames only.
        av_samples_set_silence(m_frame->data, 0, frameSize, m_encoder->ch_layout.nb_channels, m_encoder->sample_fmt);
        if (av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_frame->data), n) != n)
            return false;
        m_frame->pts = m_pts;
        m_pts += frameSize;
        // Packets are taken after each frame, since an encoder with output pending can refuse more
        // input.
        if (avcodec_send_frame(m_encoder, m_frame) < 0 || !WritePackets())
            return false;
    }
    return true;
}

int32_t EncoderWMA::Encode(const void* pointer, int32_t bytes)
{
    if (!m_output || bytes < 0)
        return NoSampleBuffer;
    const int frames = bytes / m_blockAlign;
    // An upper bound that includes samples the resampler still holds. The extra one keeps the
    // allocation above zero samples.
    const int room = swr_get_out_samples(m_swr, frames);
    uint8_t** converted = nullptr;
    if (room < 0 || av_samples_alloc_array_and_samples(&converted, nullptr, m_encoder->ch_layout.nb_channels, room + 1,
                                                       m_encoder->sample_fmt, 0)
            < 0)
        return NoSampleBuffer;
    const auto* in = static_cast<const uint8_t*>(pointer);
    const int done = swr_convert(m_swr, converted, room + 1, &in, frames);
    const bool written = done >= 0 && av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(converted), done) == done
        && Drain(false);
    // The samples are one block that starts at converted[0]; the array of channel pointers is a
    // second allocation.
    av_freep(&converted[0]);
    av_freep(&converted);
    // In 100 ns units: 8192 bytes at 176400 bytes a second add 464399, the fraction being cut off.
    m_time += static_cast<uint64_t>(double(bytes) / double(m_bytesPerSecond) * 10000000.0);
    return written ? 0 : SampleRefused;
}

int32_t EncoderWMA::DeInit()
{
    if (!m_output)
        return 0;
    // What the resampler holds, the last short frame, then the encoder's own delay.
    const int room = swr_get_out_samples(m_swr, 0);
    uint8_t** rest = nullptr;
    if (room > 0
        && av_samples_alloc_array_and_samples(&rest, nullptr, m_encoder->ch_layout.nb_channels, room, m_encoder->sample_fmt, 0)
            >= 0) {
        // Null input makes the resampler give out its delayed samples.
        const int n = swr_convert(m_swr, rest, room, nullptr, 0);
        if (n > 0)
            av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(rest), n);
        av_freep(&rest[0]);
        av_freep(&rest);
    }
    // The null frame starts the encoder's draining, after which it accepts no more audio, so the
    // queue has to be empty first.
    if (Drain(true) && avcodec_send_frame(m_encoder, nullptr) >= 0)
        WritePackets();
    // The trailer needs the open file and the stream data, so it comes before Release.
    av_write_trailer(m_output);
    Release();
    return 0;
}

} // namespace quillon
