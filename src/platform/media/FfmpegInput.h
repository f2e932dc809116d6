#pragma once
// Opening a local file with libavformat, shared by probing and decoding. Internal to this folder.

#include "media/AudioDecoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>

namespace media {

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// Opens `path` as a local file and finds its first real audio stream (cover pictures are skipped).
Status OpenInput(const QString& path, FormatPtr& format, int& streamIndex);

// Fills the facts of the stream; counts the duration from packets when the container gives none.
void FillInfo(AVFormatContext* format, int streamIndex, MediaInfo& info);

QString ErrorText(int averror);

} // namespace media
