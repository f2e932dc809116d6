// Every codec other than MP3 and VOX through FFmpeg's encoders and muxers, writing onto a QIODevice.

#include "media/EncoderDevice.h"
#include "media/FfmpegInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace media {

namespace {

// The names are looked up in FFmpeg at run time. They point to string literals, so nothing here is
// owned.
struct CodecChoice {
    const char* encoder;
    const char* muxer;
    uint32_t tag; // 0 = the muxer's own
};

// Width and height from a JPEG frame header or a PNG header; left alone when not found.
void PictureSize(const QByteArray& b, int& width, int& height)
{
    // Reads past the end give 0, so a truncated header cannot run off the array. The uchar step
    // keeps bytes from 0x80 up from turning negative.
    const auto byte = [&b](qsizetype i) { return i < b.size() ? int(uchar(b.at(i))) : 0; };
    if (b.startsWith("\x89PNG")) {
        // The PNG size is two big-endian 32-bit numbers: bytes 00 00 02 80 give a width of 640.
        width = (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
        height = (byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23);
        return;
    }
    // Walks the JPEG segments from just behind the two-byte start marker. The bound keeps the nine
    // bytes read from each segment inside the data.
    for (qsizetype i = 2; i + 9 < b.size();) {
        if (byte(i) != 0xFF)
            return;
        const int marker = byte(i + 1);
        const int length = (byte(i + 2) << 8) | byte(i + 3);
        // Frame headers use markers C0 to CF, except C4, C8 and CC, which mean other things.
        // Height is stored before width.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            height = (byte(i + 5) << 8) | byte(i + 6);
            width = (byte(i + 7) << 8) | byte(i + 8);
            return;
        }
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 is followed by one at 20.
        i += 2 + length;
    }
}

// Container and codec are mapped independently, so the pair is not checked here; a muxer that
// cannot hold the codec shows up as an error in open().
CodecChoice Choose(const EncodeTarget& t)
{
    const char* muxer = "wav";
    switch (t.container) {
    case Container::Mp2:
        muxer = "mp2";
        break;
    case Container::Ogg:
        muxer = "ogg";
        break;
    case Container::Asf:
        muxer = "asf";
        break;
    case Container::Aifc:
        muxer = "aiff";
        break;
    case Container::RawG726:
        muxer = "g726";
        break;
    case Container::RawPcm:
        muxer = "s16le";
        break;
    case Container::Adts:
        muxer = "adts";
        break;
    case Container::Mp4:
        muxer = "mp4";
        break;
    case Container::M4a:
        muxer = "ipod";
        break;
    default:
        break;
    }
    switch (t.codec) {
    case Codec::Mp2:
        return {"mp2", muxer, 0};
    case Codec::Vorbis:
        return {"libvorbis", muxer, 0};
    case Codec::Wmav2:
        return {"wmav2", muxer, 0};
    case Codec::PcmU8:
        return {"pcm_u8", muxer, 0};
    case Codec::PcmS24Le:
        return {"pcm_s24le", muxer, 0};
    case Codec::PcmS32Le:
        return {"pcm_s32le", muxer, 0};
    // The AIFF-C form of 16-bit PCM ("twos"); without a tag the muxer writes a plain AIFF.
    case Codec::PcmS16Be:
        return {"pcm_s16be", muxer, MKTAG('t', 'w', 'o', 's')};
    case Codec::GsmMs:
        return {"libgsm_ms", muxer, 0};
    case Codec::Gsm:
        return {"libgsm", muxer, 0};
    case Codec::ImaAdpcm:
        return {"adpcm_ima_wav", muxer, 0};
    case Codec::ImaAdpcmQt:
        return {"adpcm_ima_qt", muxer, 0};
    case Codec::MsAdpcm:
        return {"adpcm_ms", muxer, 0};
    case Codec::Mulaw:
        return {"pcm_mulaw", muxer, 0};
    case Codec::Alaw:
        return {"pcm_alaw", muxer, 0};
    case Codec::G726:
        return {"g726", muxer, 0};
    case Codec::Aac:
        return {"aac", muxer, 0};
    // 16-bit little-endian PCM lands here. MP3 and OKI would too, but Create() sends those to
    // other encoders.
    default:
        return {"pcm_s16le", muxer, 0};
    }
}

class FfmpegEncoder final : public AudioEncoder {
public:
    // Also runs after an open() that failed halfway, so each step copes with a member that is
    // still null. The stream needs no release of its own because the format context owns it.
    ~FfmpegEncoder() override
    {
        if (m_planes) {
            // The channel planes share one allocation that starts at the first pointer. It goes
            // first, then the pointer array.
            av_freep(&m_planes[0]);
            av_freep(&m_planes);
        }
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        if (m_fifo)
            av_audio_fifo_free(m_fifo);
        swr_free(&m_swr);
        avcodec_free_context(&m_codec);
        if (m_format) {
            avformat_free_context(m_format);
        }
        if (m_io) {
            // The buffer is freed through the context because libavformat may have replaced the
            // one handed over in open(). Freeing the context does not free the buffer.
            av_freep(&m_io->buffer);
            avio_context_free(&m_io);
        }
    }

    // The order matters: the codec is opened before its parameters are copied to the stream,
    // streams and metadata are complete before the header is written, and the conversion buffers
    // come last because they depend on the opened codec. After a failure the destructor releases
    // what was already made.
    Status open(QIODevice* out, const EncodeTarget& t, const TagValues* tags) override
    {
        m_out = out;
        // The output may start in the middle of the device; the muxer sees this position as offset
        // 0.
        m_base = out->pos();
        const CodecChoice choice = Choose(t);
        const AVCodec* codec = avcodec_find_encoder_by_name(choice.encoder);
        const AVOutputFormat* muxer = av_guess_format(choice.muxer, nullptr, nullptr);
        if (!codec || !muxer)
            return Status::failure(Status::Unsupported, QStringLiteral("No %1 encoder here").arg(CodecName(t.codec)));
        if (avformat_alloc_output_context2(&m_format, muxer, nullptr, nullptr) < 0)
            return Fail(AVERROR(ENOMEM));
        m_format->flags |= AVFMT_FLAG_BITEXACT;

        m_codec = avcodec_alloc_context3(codec);
        if (!m_codec)
            return Fail(AVERROR(ENOMEM));
        m_codec->sample_rate = t.sampleRate;
        av_channel_layout_default(&m_codec->ch_layout, t.channels);
        // Takes the first sample format the encoder lists; the resampler set up below converts the
        // float input to it.
        m_codec->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        m_codec->time_base = AVRational{1, t.sampleRate};
        m_codec->flags |= AV_CODEC_FLAG_BITEXACT;
        if (t.codec == Codec::Mp2 || t.codec == Codec::Wmav2)
            m_codec->bit_rate = int64_t(t.bitRateKbps) * 1000;
        // FFmpeg derives the code word size from bit rate and sample rate: 4 bits at 8000 Hz is
        // 32000 bit/s.
        if (t.codec == Codec::G726)
            m_codec->bit_rate = int64_t(t.g726Bits) * t.sampleRate;
        if (t.codec == Codec::Vorbis)
            SetVorbis(t.vorbis);
        if (t.codec == Codec::Aac)
            SetAac(t);
        // Such containers keep the codec's setup data in their header instead of in the packets.
        // The encoder must know this before it is opened.
        if (muxer->flags & AVFMT_GLOBALHEADER)
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int e = avcodec_open2(m_codec, codec, nullptr); e < 0)
            return Fail(e);

        m_stream = avformat_new_stream(m_format, nullptr);
        if (!m_stream)
            return Fail(AVERROR(ENOMEM));
        m_stream->time_base = m_codec->time_base;
        // Copied only now, because opening the codec fills in its setup data, frame size and block
        // size.
        avcodec_parameters_from_context(m_stream->codecpar, m_codec);
        if (choice.tag)
            m_stream->codecpar->codec_tag = choice.tag;
        // GSM has no fixed bits per sample; the AIFF-C header still wants a number.
        if (t.codec == Codec::Gsm && m_stream->codecpar->bits_per_coded_sample == 0)
            m_stream->codecpar->bits_per_coded_sample = 16;
        const bool mpeg4 = t.container == Container::Mp4 || t.container == Container::M4a;
        // Ogg carries its comments with the stream, while ASF and MPEG-4 keep them for the whole
        // file.
        if (tags && (t.container == Container::Ogg || t.container == Container::Asf || mpeg4))
            SetMetadata(*tags, t.container == Container::Ogg ? &m_stream->metadata : &m_format->metadata);
        QByteArray cover;
        AVStream* coverStream = nullptr;
        // The picture's stream has to exist before the header is written, but its data can only
        // follow afterwards, so the bytes stay in cover until then.
        if (tags && mpeg4 && !tags->CoverPicture.isEmpty())
            coverStream = AddCover(tags->CoverPicture, cover);
        if (tags && t.container == Container::Mp2) {
            const QByteArray id3 = Id3v2Tag(*tags);
            if (out->write(id3) != id3.size())
                return WriteFailure(out);
            // The tag bypasses the muxer, so the base moves behind it and the muxer's offset 0 is
            // the first audio byte.
            m_base = out->pos();
        }

        auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
        m_io = avio_alloc_context(buffer, BufferSize, 1, this, nullptr, WriteCb, SeekCb);
        if (!m_io) {
            // Until the context exists the buffer belongs to this function, and the destructor
            // would not find it.
            av_free(buffer);
            return Fail(AVERROR(ENOMEM));
        }
        m_format->pb = m_io;
        // The muxer may change the stream's time base here, which is why drain() rescales every
        // packet.
        if (int e = avformat_write_header(m_format, nullptr); e < 0)
            return Fail(e);
        if (coverStream) {
            // The MPEG-4 muxer keeps the picture packet and writes it as the file's cover at the end.
            AVPacket* pic = av_packet_alloc();
            if (pic && av_new_packet(pic, int(cover.size())) == 0) {
                memcpy(pic->data, cover.constData(), size_t(cover.size()));
                pic->stream_index = coverStream->index;
                pic->flags |= AV_PKT_FLAG_KEY;
                pic->pts = pic->dts = 0;
                // The muxer takes over the packet's data, leaving only the empty packet to free.
                // If no packet can be made, the file is written without a cover.
                av_interleaved_write_frame(m_format, pic);
            }
            av_packet_free(&pic);
        }

        // Rate and channel layout are the same on both sides, so only the sample format changes
        // and no frames are held back in the resampler.
        if (swr_alloc_set_opts2(&m_swr, &m_codec->ch_layout, m_codec->sample_fmt, t.sampleRate, &m_codec->ch_layout,
                                AV_SAMPLE_FMT_FLT, t.sampleRate, 0, nullptr) < 0 ||
            swr_init(m_swr) < 0)
            return Fail(AVERROR(EINVAL));
        // A frame size of 0 means the codec takes any number of samples, as PCM does; 1024 is then
        // used as the block.
        m_frameSize = m_codec->frame_size > 0 ? m_codec->frame_size : 1024;
        // Only a starting size, since the FIFO grows when more is written to it.
        m_fifo = av_audio_fifo_alloc(m_codec->sample_fmt, t.channels, m_frameSize * 4);
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        if (!m_fifo || !m_frame || !m_packet ||
            av_samples_alloc_array_and_samples(&m_planes, nullptr, t.channels, ChunkFrames, m_codec->sample_fmt, 0) < 0)
            return Fail(AVERROR(ENOMEM));
        return Status::success();
    }

    // Input is converted in chunks that fit m_planes, and full codec frames are encoded as soon as
    // the FIFO holds them. With 1152-sample frames, a chunk of 8192 gives seven frames and leaves
    // 128 samples for the next chunk, the next call or finish().
    Status write(const float* in, qint64 frames) override
    {
        qint64 done = 0;
        while (done < frames) {
            const int n = int(std::min<qint64>(frames - done, ChunkFrames));
            // The offset is in samples, not frames, because the input is interleaved.
            if (Status s = convertIntoFifo(in + done * m_codec->ch_layout.nb_channels, n); !s.ok())
                return s;
            done += n;
            while (av_audio_fifo_size(m_fifo) >= m_frameSize)
                if (Status s = encodeFromFifo(m_frameSize); !s.ok())
                    return s;
        }
        return Status::success();
    }

    // Encodes the remainder, then empties the codec, then writes the trailer. The trailer must
    // come last, as it may go back and complete sizes in the header.
    Status finish() override
    {
        if (const int left = av_audio_fifo_size(m_fifo); left > 0) {
            // A codec with a fixed frame size takes a full last frame: pad it with silence.
            const bool small =
                m_codec->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
            // With 100 samples left and a frame size of 1152, a codec that needs full frames gets
            // 1052 samples of silence added.
            if (Status s = encodeFromFifo(small ? left : m_frameSize); !s.ok())
                return s;
        }
        // A null frame tells the codec that the input has ended, and it hands out the packets it
        // was still holding.
        if (Status s = drain(nullptr); !s.ok())
            return s;
        if (int e = av_write_trailer(m_format); e < 0)
            return Fail(e);
        avio_flush(m_io);
        // Written bytes can wait in the I/O buffer, so a refused write may show only after the
        // flush.
        return m_io->error < 0 ? WriteFailure(m_out) : Status::success();
    }

private:
    static constexpr int BufferSize = 1 << 16;
    static constexpr int ChunkFrames = 8192;

    // A short write counts as a failure. The error stays in m_io->error, where drain(), finish()
    // and Fail() look for it.
    static int WriteCb(void* opaque, uint8_t* buf, int size)
    {
        QIODevice* dev = static_cast<FfmpegEncoder*>(opaque)->m_out;
        return dev->write(reinterpret_cast<const char*>(buf), size) == size ? size : AVERROR(EIO);
    }

    // Translates between the muxer's offsets and device positions: with a base of 300, seeking to
    // 4 moves the device to 304 and returns 4.
    static int64_t SeekCb(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<FfmpegEncoder*>(opaque);
        QIODevice* dev = self->m_out;
        // This request asks for the size and must not move the device.
        if (whence & AVSEEK_SIZE)
            return dev->size() - self->m_base;
        whence &= ~AVSEEK_FORCE;
        qint64 target = offset;
        if (whence == SEEK_CUR)
            target = dev->pos() - self->m_base + offset;
        else if (whence == SEEK_END)
            target = dev->size() - self->m_base + offset;
        return dev->seek(self->m_base + target) ? target : AVERROR(EIO);
    }

    void SetVorbis(const VorbisOptions& v)
    {
        if (v.quality >= 0) {
            m_codec->flags |= AV_CODEC_FLAG_QSCALE;
            // FFmpeg expects the quality scaled by FF_QP2LAMBDA, which is 118: 500 is quality 5.0
            // and becomes 590.
            m_codec->global_quality = int(v.quality / 100.0 * FF_QP2LAMBDA);
            return;
        }
        m_codec->bit_rate = int64_t(v.nominalKbps) * 1000;
        if (v.minKbps > 0)
            m_codec->rc_min_rate = int64_t(v.minKbps) * 1000;
        if (v.maxKbps > 0)
            m_codec->rc_max_rate = int64_t(v.maxKbps) * 1000;
    }

    // A bit rate wins over the quality. With neither, FFmpeg's default rate stays; the cutoff
    // applies in each case.
    void SetAac(const EncodeTarget& t)
    {
        if (t.bitRateKbps > 0) {
            m_codec->bit_rate = int64_t(t.bitRateKbps) * 1000;
        } else if (t.aacQuality > 0) {
            m_codec->flags |= AV_CODEC_FLAG_QSCALE;
            m_codec->global_quality = int(t.aacQuality / 100.0 * FF_QP2LAMBDA);
        }
        if (t.cutoffHz > 0)
            m_codec->cutoff = t.cutoffHz;
    }

    // A JPEG or PNG file as the attached picture of an MPEG-4 output; null when it is neither.
    AVStream* AddCover(const QString& path, QByteArray& bytes)
    {
        QFile file(path);
        // A file that cannot be opened or exceeds 16 MiB also gives null, and the output simply
        // has no cover.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024)
            return nullptr;
        bytes = file.readAll();
        AVCodecID id = AV_CODEC_ID_NONE;
        // The type is decided by the leading bytes, not by the file name.
        if (bytes.startsWith("\xFF\xD8\xFF"))
            id = AV_CODEC_ID_MJPEG;
        else if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
            id = AV_CODEC_ID_PNG;
        if (id == AV_CODEC_ID_NONE)
            return nullptr;
        AVStream* st = avformat_new_stream(m_format, nullptr);
        if (!st)
            return nullptr;
        // Marks the video stream as a still cover picture rather than a film track.
        st->disposition = AV_DISPOSITION_ATTACHED_PIC;
        st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        st->codecpar->codec_id = id;
        st->time_base = AVRational{1, 90000};
        PictureSize(bytes, st->codecpar->width, st->codecpar->height);
        return st;
    }

    static void SetMetadata(const TagValues& tags, AVDictionary** dict)
    {
        auto put = [dict](const char* key, const QString& value) {
            // The dictionary copies key and value, so the temporary UTF-8 text need only last for
            // the call.
            if (!value.isEmpty())
                av_dict_set(dict, key, value.toUtf8().constData(), 0);
        };
        put("title", tags.Title);
        put("artist", tags.Artist);
        put("album", tags.Album);
        put("comment", tags.Comment);
        put("date", tags.Year);
        if (tags.Track > 0)
            put("track", QString::number(tags.Track));
        put("genre", tags.GenreText());
    }

    Status convertIntoFifo(const float* in, int frames)
    {
        const auto* src = reinterpret_cast<const uint8_t*>(in);
        // Interleaved input is a single plane, so the address of one pointer is enough. The caller
        // keeps frames within ChunkFrames, the capacity of m_planes.
        const int got = swr_convert(m_swr, m_planes, frames, &src, frames);
        const int e = got > 0 ? av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(m_planes), got) : got;
        return e < 0 ? Fail(e) : Status::success();
    }

    Status encodeFromFifo(int frames)
    {
        // The codec may still hold a reference to the previous samples, so each frame gets a fresh
        // buffer. The unref also resets the fields, which is why all of them are set again.
        av_frame_unref(m_frame);
        m_frame->nb_samples = frames;
        m_frame->format = m_codec->sample_fmt;
        m_frame->sample_rate = m_codec->sample_rate;
        av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout);
        if (int e = av_frame_get_buffer(m_frame, 0); e < 0)
            return Fail(e);
        // Fewer samples than asked for come back only for the padded last frame, since write()
        // checks the fill level first.
        const int got = av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_frame->data), frames);
        if (got < frames) // padding for the last frame
            av_samples_set_silence(m_frame->data, std::max(got, 0), frames - std::max(got, 0),
                                   m_codec->ch_layout.nb_channels, m_codec->sample_fmt);
        // The codec's time base is one sample, so the timestamp is a running sample count: 0,
        // 1152, 2304 for 1152-sample frames.
        m_frame->pts = m_pts;
        m_pts += frames;
        return drain(m_frame);
    }

    // Sends one frame and takes every packet that is ready, which may be none or several. As the
    // codec is emptied each time, the next send finds room.
    Status drain(AVFrame* frame)
    {
        if (int e = avcodec_send_frame(m_codec, frame); e < 0)
            return Fail(e);
        for (;;) {
            const int e = avcodec_receive_packet(m_codec, m_packet);
            // The first code means the codec wants more input, the second that it is fully
            // flushed; both end the loop normally.
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF)
                return Status::success();
            if (e < 0)
                return Fail(e);
            m_packet->stream_index = m_stream->index;
            av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
            const int w = av_interleaved_write_frame(m_format, m_packet);
            av_packet_unref(m_packet);
            // The muxer keeps a write that failed in its I/O context: the encode stops there, not at the end.
            if (w < 0 || m_io->error < 0)
                return Fail(w < 0 ? w : m_io->error);
        }
    }

    // A device error takes precedence, because the FFmpeg code is then only its consequence and
    // the caller should see IoError.
    Status Fail(int averror) const
    {
        if (m_io && m_io->error < 0)
            return WriteFailure(m_out);
        return Status::failure(Status::Unsupported, QStringLiteral("Encoding failed: %1").arg(ErrorText(averror)));
    }

    QIODevice* m_out = nullptr;
    // Device position of the muxer's offset 0, used by SeekCb.
    qint64 m_base = 0;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVStream* m_stream = nullptr;
    AVIOContext* m_io = nullptr;
    SwrContext* m_swr = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int m_frameSize = 1024;
    // Samples handed to the codec so far, padding included.
    int64_t m_pts = 0;
    uint8_t** m_planes = nullptr; // converted input before it enters the FIFO
};

} // namespace

std::unique_ptr<AudioEncoder> MakeFfmpegEncoder()
{
    return std::make_unique<FfmpegEncoder>();
}

bool CanEncode(Codec codec)
{
    // These two have encoders outside this class and do not depend on what FFmpeg offers. The same
    // split appears in Create() and must stay in step with it.
    if (codec == Codec::Mp3 || codec == Codec::OkiAdpcm)
        return true;
    EncodeTarget t;
    t.codec = codec;
    // The container can keep its default, as the encoder's name depends on the codec alone.
    return avcodec_find_encoder_by_name(Choose(t).encoder) != nullptr;
}

std::unique_ptr<AudioEncoder> AudioEncoder::Create(const EncodeTarget& target)
{
    if (target.codec == Codec::Mp3)
        return MakeMp3Encoder();
    if (target.codec == Codec::OkiAdpcm)
        return MakeVoxEncoder();
    return MakeFfmpegEncoder();
}

} // namespace media
