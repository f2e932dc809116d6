#include "media/AudioDecoder.h"

#include "media/FfmpegInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>

namespace media {

namespace {

// A run of undecodable packets this long means the rest of the file is not audio we can read.
constexpr int MaxBadPacketsInRow = 64;

void FreeCodec(AVCodecContext* c) { avcodec_free_context(&c); }
void FreeSwr(SwrContext* s) { swr_free(&s); }
void FreePacket(AVPacket* p) { av_packet_free(&p); }
void FreeFrame(AVFrame* f) { av_frame_free(&f); }

} // namespace

Status Probe(const QString& path, MediaInfo& info)
{
    FormatPtr format;
    int streamIndex = -1;
    if (Status s = OpenInput(path, format, streamIndex); !s.ok())
        return s;
    FillInfo(format.get(), streamIndex, info);
    return Status::success();
}

struct AudioDecoder::Impl {
    FormatPtr format;
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> codec{nullptr, FreeCodec};
    std::unique_ptr<SwrContext, void (*)(SwrContext*)> swr{nullptr, FreeSwr};
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet{nullptr, FreePacket};
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame{nullptr, FreeFrame};
    AVStream* stream = nullptr;
    MediaInfo info;
    SampleFormat sampleFormat = SampleFormat::Float32;
    int outRate = 0;
    int outChannels = 0;
    int bytesPerFrame = 0;

    // What the resampler was set up for; a stream may change its rate or layout midway.
    int swrInRate = 0;
    int swrInFormat = -1;
    AVChannelLayout swrInLayout{};

    // Converted audio that did not fit the caller's buffer, or whose place there was not aligned for the
    // resampler's vector code (av_malloc aligns this one).
    std::unique_ptr<uint8_t, void (*)(void*)> pending{nullptr, av_free};
    size_t pendingCapacity = 0;
    qint64 pendingFrames = 0;
    qint64 pendingOffset = 0;

    qint64 position = 0;
    int64_t skipInputFrames = 0;  // after a seek: input frames still to drop before the resampler's start
    int64_t seekTarget = -1;      // after a seek: that start in input frames, until the first frame shows its time
    int64_t skipOutputFrames = 0; // after a seek: converted frames still to drop before the target
    bool demuxEnded = false;
    bool codecEnded = false;
    bool finished = false;
    bool damaged = false;
    int badInRow = 0;

    ~Impl() { av_channel_layout_uninit(&swrInLayout); }

    Status openCodec(const QString& path);
    bool setupResampler(const AVFrame* f);
    int receiveFrame();
    qint64 convert(const AVFrame* f, uint8_t* out, qint64 capacity);
    void dropSeekTail();
    qint64 read(uint8_t* out, qint64 frames);
    void dropSeekLead(AVFrame* f);
    bool seek(double seconds);
};

Status AudioDecoder::Impl::openCodec(const QString& path)
{
    const AVCodecParameters* par = stream->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder)
        return Status::failure(
            Status::Unsupported,
            QStringLiteral("No decoder for %1 in %2").arg(QString::fromUtf8(avcodec_get_name(par->codec_id)), path));
    codec.reset(avcodec_alloc_context3(decoder));
    packet.reset(av_packet_alloc());
    frame.reset(av_frame_alloc());
    if (!codec || !packet || !frame)
        return Status::failure(Status::IoError, QStringLiteral("Out of memory"));
    if (avcodec_parameters_to_context(codec.get(), par) < 0)
        return Status::failure(Status::Damaged, QStringLiteral("Bad codec parameters in %1").arg(path));
    codec->pkt_timebase = stream->time_base;
    if (const int r = avcodec_open2(codec.get(), decoder, nullptr); r < 0)
        return Status::failure(Status::Unsupported, QStringLiteral("Cannot decode %1: %2").arg(path, ErrorText(r)));
    return Status::success();
}

bool AudioDecoder::Impl::setupResampler(const AVFrame* f)
{
    if (swr && f->sample_rate == swrInRate && f->format == swrInFormat &&
        av_channel_layout_compare(&f->ch_layout, &swrInLayout) == 0)
        return true;

    AVChannelLayout inLayout{};
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, f->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inLayout, &f->ch_layout);
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, outChannels);

    SwrContext* s = nullptr;
    const auto outFormat = sampleFormat == SampleFormat::Int16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT;
    int r = swr_alloc_set_opts2(&s, &outLayout, outFormat, outRate, &inLayout, static_cast<AVSampleFormat>(f->format),
                                f->sample_rate, 0, nullptr);
    const int inChannels = inLayout.nb_channels;
    if (r >= 0 && inChannels > 2 && inChannels > outChannels) {
        // The standard down-mix, scaled so that no output can exceed full scale. The LFE joins each side
        // at -3 dB like the centre and the surrounds (the resampler halves its level between the two
        // sides), so a film's bass is not lost.
        r = av_opt_set_double(s, "rematrix_maxval", 1.0, 0);
        if (r >= 0)
            r = av_opt_set_double(s, "lfe_mix_level", 1.0, 0);
    }
    if (r >= 0 && (inChannels == 1 || (inChannels == 2 && outChannels == 1))) {
        // Mono plays at full level on every speaker; stereo folds to mono as the average.
        std::vector<double> matrix(static_cast<size_t>(outChannels * inChannels), inChannels == 1 ? 1.0 : 0.5);
        r = swr_set_matrix(s, matrix.data(), inChannels);
    }
    if (r >= 0)
        r = swr_init(s);
    av_channel_layout_uninit(&outLayout);
    if (r < 0) {
        swr_free(&s);
        av_channel_layout_uninit(&inLayout);
        return false;
    }
    swr.reset(s);
    swrInRate = f->sample_rate;
    swrInFormat = f->format;
    av_channel_layout_uninit(&swrInLayout);
    av_channel_layout_copy(&swrInLayout, &f->ch_layout);
    av_channel_layout_uninit(&inLayout);
    return true;
}

// Gets the next decoded frame into `frame`: 0 on success, AVERROR_EOF when the stream is over.
int AudioDecoder::Impl::receiveFrame()
{
    for (;;) {
        const int r = avcodec_receive_frame(codec.get(), frame.get());
        if (r == 0) {
            badInRow = 0;
            return 0;
        }
        if (r == AVERROR_EOF)
            return r;
        if (r != AVERROR(EAGAIN)) {
            // A frame that does not decode is skipped; a long run of them ends the stream.
            damaged = true;
            if (++badInRow > MaxBadPacketsInRow)
                return AVERROR_EOF;
            continue;
        }
        if (demuxEnded)
            return AVERROR_EOF; // the decoder wants input after its flush: nothing more to come
        const int got = av_read_frame(format.get(), packet.get());
        if (got < 0) {
            if (got != AVERROR_EOF && !avio_feof(format->pb))
                damaged = true;
            demuxEnded = true;
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == stream->index) {
            if (packet->flags & AV_PKT_FLAG_CORRUPT)
                damaged = true;
            const int sent = avcodec_send_packet(codec.get(), packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                damaged = true;
                if (++badInRow > MaxBadPacketsInRow) {
                    av_packet_unref(packet.get());
                    return AVERROR_EOF;
                }
            }
        }
        av_packet_unref(packet.get());
    }
}

void AudioDecoder::Impl::dropSeekLead(AVFrame* f)
{
    if (seekTarget >= 0) {
        // The first frame after a seek tells where the demuxer landed; drop what lies before the target.
        const int64_t ts = f->best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE) {
            const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
            const int64_t at = av_rescale_q(ts - start, stream->time_base, AVRational{1, f->sample_rate});
            skipInputFrames = std::max<int64_t>(0, seekTarget - at);
        }
        seekTarget = -1;
    }
    if (skipInputFrames <= 0)
        return;
    const int64_t drop = std::min<int64_t>(skipInputFrames, f->nb_samples);
    skipInputFrames -= drop;
    if (drop == f->nb_samples) {
        f->nb_samples = 0;
        return;
    }
    const int bytesPerSample = av_get_bytes_per_sample(static_cast<AVSampleFormat>(f->format));
    const int channels = f->ch_layout.nb_channels;
    if (av_sample_fmt_is_planar(static_cast<AVSampleFormat>(f->format))) {
        for (int c = 0; c < channels; ++c)
            f->extended_data[c] += drop * bytesPerSample;
    } else {
        f->extended_data[0] += drop * bytesPerSample * channels;
    }
    f->nb_samples -= static_cast<int>(drop);
}

qint64 AudioDecoder::Impl::convert(const AVFrame* f, uint8_t* out, qint64 capacity)
{
    const int made = swr_convert(swr.get(), &out, static_cast<int>(capacity),
                                 f ? const_cast<const uint8_t**>(f->extended_data) : nullptr, f ? f->nb_samples : 0);
    return std::max(made, 0);
}

void AudioDecoder::Impl::dropSeekTail()
{
    const int64_t drop = std::min<int64_t>(skipOutputFrames, pendingFrames);
    pendingOffset += drop;
    pendingFrames -= drop;
    skipOutputFrames -= drop;
}

qint64 AudioDecoder::Impl::read(uint8_t* out, qint64 frames)
{
    qint64 written = 0;
    while (written < frames) {
        if (pendingFrames > 0) {
            const qint64 n = std::min(pendingFrames, frames - written);
            std::memcpy(out + written * bytesPerFrame, pending.get() + pendingOffset * bytesPerFrame,
                        static_cast<size_t>(n * bytesPerFrame));
            pendingOffset += n;
            pendingFrames -= n;
            written += n;
            continue;
        }
        if (finished)
            break;

        const AVFrame* input = nullptr;
        int needed = 0;
        if (!codecEnded && receiveFrame() == 0) {
            dropSeekLead(frame.get());
            if (frame->nb_samples <= 0 || !setupResampler(frame.get())) {
                av_frame_unref(frame.get());
                continue;
            }
            input = frame.get();
            needed = swr_get_out_samples(swr.get(), frame->nb_samples);
        } else {
            codecEnded = true;
            finished = true;
            if (!swr)
                break;
            needed = swr_get_out_samples(swr.get(), 0); // the resampler's tail
        }
        if (needed <= 0) {
            av_frame_unref(frame.get());
            continue;
        }
        // Convert straight into the caller's buffer when it fits and its place there is aligned, else into
        // the pending buffer (always while the lead of a seek is still being dropped). A misaligned output
        // makes the resampler fall back to its plain code, several times slower than the copy.
        constexpr uintptr_t VectorAlign = 64;
        uint8_t* const place = out + written * bytesPerFrame;
        qint64 made;
        if (needed <= frames - written && skipOutputFrames == 0 &&
            reinterpret_cast<uintptr_t>(place) % VectorAlign == 0) {
            made = convert(input, place, frames - written);
            written += made;
        } else {
            const auto bytes = static_cast<size_t>(needed) * static_cast<size_t>(bytesPerFrame);
            if (pendingCapacity < bytes) {
                pending.reset(static_cast<uint8_t*>(av_malloc(bytes)));
                pendingCapacity = pending ? bytes : 0;
                if (!pending)
                    throw std::bad_alloc();
            }
            pendingFrames = convert(input, pending.get(), needed);
            pendingOffset = 0;
            dropSeekTail();
        }
        av_frame_unref(frame.get());
    }
    position += written;
    return written;
}

bool AudioDecoder::Impl::seek(double seconds)
{
    if (!std::isfinite(seconds))
        return false;
    seconds = std::clamp(seconds, 0.0, 1e9); // beyond any real file, and safe to scale to time stamps
    const int64_t target = std::llround(seconds * outRate);
    if (target == position)
        return true; // already there: a flush would only cost the decoder's warm-up
    const int inRate = stream->codecpar->sample_rate > 0 ? stream->codecpar->sample_rate : outRate;

    // The resampler starts on an input frame that falls exactly on an output frame, far enough ahead of
    // the target for its filter to fill, so what follows matches a straight decode sample for sample.
    const int64_t common = std::gcd(inRate, outRate);
    const int64_t inStep = inRate / common, outStep = outRate / common;
    const int64_t filterLead = inRate != outRate ? 256 : 0;
    const int64_t steps = std::max<int64_t>(0, (av_rescale(target, inRate, outRate) - filterLead) / inStep);
    const int64_t resamplerStart = steps * inStep;

    // A lossy decoder needs a few packets before its output settles: the demuxer goes back further and
    // what is decoded before the resampler's start is dropped. Near the start this reaches before 0, so
    // that an encoder's priming packets are decoded again too.
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream->codecpar->codec_id);
    const bool lossy = descriptor && (descriptor->props & AV_CODEC_PROP_LOSSY);
    const int64_t frameSize = std::max(stream->codecpar->frame_size, 1152);
    const int64_t warmUp = lossy ? 3 * frameSize + stream->codecpar->initial_padding : 0;
    const int64_t seekFrame = resamplerStart - warmUp;

    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const auto seekTo = [&](int64_t ts) {
        return avformat_seek_file(format.get(), stream->index, INT64_MIN, ts, ts, 0) >= 0 ||
               av_seek_frame(format.get(), stream->index, ts, AVSEEK_FLAG_BACKWARD) >= 0;
    };
    if (!seekTo(start + av_rescale_q(seekFrame, AVRational{1, inRate}, stream->time_base)) &&
        (seekFrame >= 0 || !seekTo(start))) // some demuxers refuse a time before the start
        return false;
    avcodec_flush_buffers(codec.get());
    if (swr)
        swr_init(swr.get()); // drops what the resampler held from before the seek
    av_frame_unref(frame.get());
    pendingFrames = pendingOffset = 0;
    seekTarget = resamplerStart;
    skipInputFrames = 0;
    skipOutputFrames = target - steps * outStep;
    demuxEnded = codecEnded = finished = false;
    badInRow = 0;
    position = target;
    return true;
}

AudioDecoder::AudioDecoder() : d(std::make_unique<Impl>()) {}
AudioDecoder::~AudioDecoder() = default;

Status AudioDecoder::open(const QString& path, int outRate, int outChannels, SampleFormat format)
{
    close();
    auto impl = std::make_unique<Impl>();
    int streamIndex = -1;
    if (Status s = OpenInput(path, impl->format, streamIndex); !s.ok())
        return s;
    impl->stream = impl->format->streams[streamIndex];
    FillInfo(impl->format.get(), streamIndex, impl->info);
    if (Status s = impl->openCodec(path); !s.ok())
        return s;
    // Other streams (cover art, video) are never read into memory.
    for (unsigned i = 0; i < impl->format->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex)
            impl->format->streams[i]->discard = AVDISCARD_ALL;
    impl->sampleFormat = format;
    impl->outRate = outRate > 0 ? outRate : impl->info.sampleRate;
    impl->outChannels = outChannels > 0 ? outChannels : impl->info.channels;
    if (impl->outRate > 768000 || impl->outChannels > 64)
        return Status::failure(Status::Unsupported, QStringLiteral("Output format out of range"));
    impl->bytesPerFrame = impl->outChannels * (format == SampleFormat::Int16 ? 2 : 4);
    d = std::move(impl);
    return Status::success();
}

void AudioDecoder::close() { d = std::make_unique<Impl>(); }

bool AudioDecoder::isOpen() const { return d->codec != nullptr; }
const MediaInfo& AudioDecoder::info() const { return d->info; }
int AudioDecoder::outputRate() const { return d->outRate; }
int AudioDecoder::outputChannels() const { return d->outChannels; }

qint64 AudioDecoder::read(float* out, qint64 frames)
{
    if (!isOpen() || !out || frames <= 0 || d->sampleFormat != SampleFormat::Float32)
        return 0;
    return d->read(reinterpret_cast<uint8_t*>(out), frames);
}

qint64 AudioDecoder::read(int16_t* out, qint64 frames)
{
    if (!isOpen() || !out || frames <= 0 || d->sampleFormat != SampleFormat::Int16)
        return 0;
    return d->read(reinterpret_cast<uint8_t*>(out), frames);
}

bool AudioDecoder::seek(double seconds) { return isOpen() && d->seek(seconds); }
qint64 AudioDecoder::positionFrames() const { return d->position; }
bool AudioDecoder::hitDamage() const { return d->damaged; }

Status DecodeAll(const QString& path, int outRate, int outChannels, std::vector<float>& out)
{
    out.clear();
    AudioDecoder decoder;
    if (Status s = decoder.open(path, outRate, outChannels); !s.ok())
        return s;
    const auto channels = static_cast<size_t>(decoder.outputChannels());
    // The container's length is a hint that a damaged file can make anything: at most 64 MB are set aside.
    constexpr double MaxReservedSamples = double(1 << 24);
    const double expected = (decoder.info().durationSeconds * decoder.outputRate() + 4096) * double(channels);
    const double reserved = std::min(expected, MaxReservedSamples);
    out.reserve(reserved > 0 ? static_cast<size_t>(reserved) : 0);
    constexpr qint64 Chunk = 16384;
    for (;;) {
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(Chunk) * channels);
        const qint64 got = decoder.read(out.data() + at, Chunk);
        out.resize(at + static_cast<size_t>(got) * channels);
        if (got == 0)
            break;
    }
    if (out.empty() && decoder.hitDamage())
        return Status::failure(Status::Damaged, QStringLiteral("No audio could be decoded from %1").arg(path));
    return Status::success();
}

} // namespace media
