/*
 * Opens a local media file with libavformat, picks the audio stream to use and reads its format,
 * duration and tags. OpenInput goes first: it gives the open container to the caller's FormatPtr
 * and sets the stream index, and FillInfo takes both without checking them again. When neither
 * container nor stream states a duration, FillInfo reads the file through to count it, then seeks
 * back towards the start. OpenInput reports failure as a Status; FillInfo has no failure result.
 */
#include "media/FfmpegInput.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace media {

namespace {

void QuietLibraryLog()
{
    // Damaged files make the libraries chatter on stderr; failures reach callers as Status instead.
    static std::once_flag once;
    // The log level is global to the process, so setting it once is enough, and call_once covers
    // several threads opening files at the same time.
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

QString Tag(AVFormatContext* format, AVStream* stream, std::initializer_list<const char*> keys)
{
    // Keys are tried in order of preference, each in the container before the stream: an "artist"
    // on the stream beats an "album_artist" on the container.
    for (const char* key : keys) {
        for (AVDictionary* dict : {format->metadata, stream->metadata}) {
            // Flags of 0 match the whole key and ignore case. An empty value counts as absent, so
            // the search goes on.
            if (const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0); e && e->value && *e->value)
                return QString::fromUtf8(e->value).trimmed();
        }
    }
    return {};
}

double CountDuration(AVFormatContext* format, AVStream* stream)
{
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return 0;
    int64_t total = 0;
    // Any negative result ends the loop, end of file and read error alike, so a file that breaks
    // off gives the duration up to that point.
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream->index && packet->duration > 0)
            total += packet->duration;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_seek_file(format, -1, INT64_MIN, 0, INT64_MAX, AVSEEK_FLAG_BACKWARD);
    // The sum is in time base units: 1000 packets of 1152 at 1/44100 give 1152000 / 44100, about
    // 26.1 seconds.
    return static_cast<double>(total) * av_q2d(stream->time_base);
}

} // namespace

QString ErrorText(int averror)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return QString::fromUtf8(text);
}

Status OpenInput(const QString& path, FormatPtr& format, int& streamIndex)
{
    QuietLibraryLog();
    const QFileInfo fileInfo(path);
    if (path.isEmpty() || !fileInfo.exists())
        return Status::failure(Status::NotFound, QStringLiteral("File not found: %1").arg(path));
    if (!fileInfo.isFile() || !fileInfo.isReadable())
        return Status::failure(Status::IoError, QStringLiteral("Cannot read: %1").arg(path));

    // A file name is always a local file: the "file:" prefix stops a name with a colon from being taken as
    // a protocol, and the whitelist stops playlists inside the file from reaching anything else.
    const QByteArray url = "file:" + QFile::encodeName(fileInfo.absoluteFilePath());
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, url.constData(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        // These codes tell of the system, not of the content, so the file is not called NotAudio
        // for them.
        const bool ioFailed = opened == AVERROR(EIO) || opened == AVERROR(EACCES) || opened == AVERROR(ENOENT) ||
                              opened == AVERROR(ENOMEM);
        const auto code = ioFailed ? Status::IoError : Status::NotAudio;
        return Status::failure(code, QStringLiteral("Cannot open %1: %2").arg(path, ErrorText(opened)));
    }
    // A failed open has already freed the context; from here on FormatPtr closes it, also on the
    // early returns below.
    format.reset(raw);
    if (const int found = avformat_find_stream_info(raw, nullptr); found < 0)
        return Status::failure(Status::NotAudio,
                               QStringLiteral("Not an audio file: %1 (%2)").arg(path, ErrorText(found)));

    streamIndex = -1;
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        const AVStream* s = raw->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            streamIndex = static_cast<int>(i);
            break;
        }
    }
    if (streamIndex < 0)
        return Status::failure(Status::NotAudio, QStringLiteral("No audio in %1").arg(path));
    const AVCodecParameters* par = raw->streams[streamIndex]->codecpar;
    // FillInfo copies both values unchecked; after success they are above 0.
    if (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0)
        return Status::failure(Status::Damaged, QStringLiteral("Unreadable audio format in %1").arg(path));
    return Status::success();
}

void FillInfo(AVFormatContext* format, int streamIndex, MediaInfo& info)
{
    AVStream* stream = format->streams[streamIndex];
    const AVCodecParameters* par = stream->codecpar;
    info = MediaInfo();
    info.sampleRate = par->sample_rate;
    info.channels = par->ch_layout.nb_channels;
    info.bitRate = format->bit_rate > 0 ? format->bit_rate : par->bit_rate;
    info.codec = QString::fromUtf8(avcodec_get_name(par->codec_id));
    info.container = QString::fromUtf8(format->iformat->name);
    // An unknown duration is a negative constant in FFmpeg, so the test for above 0 rejects it
    // too. The container counts in microseconds: 5000000 is 5 seconds.
    if (format->duration > 0)
        info.durationSeconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    else if (stream->duration > 0)
        info.durationSeconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else
        info.durationSeconds = CountDuration(format, stream);
    info.title = Tag(format, stream, {"title"});
    info.artist = Tag(format, stream, {"artist", "album_artist"});
    info.album = Tag(format, stream, {"album"});
    info.genre = Tag(format, stream, {"genre"});
    info.year = Tag(format, stream, {"date", "year"});
    info.comment = Tag(format, stream, {"comment", "description"});
    info.track = Tag(format, stream, {"track", "tracknumber"});
}

} // namespace media
