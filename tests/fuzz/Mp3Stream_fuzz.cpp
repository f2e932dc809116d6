// The splitter's and cutter's MP3 frame scanner over arbitrary file contents: ID3v2 tags to skip, junk
// before the audio, Xing/Info and VBRI frames with LAME tags, frames of every version and layer, trailing
// tags. Every frame it lists lies inside the file.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "media/Mp3Stream.h"
#include "tags/TagFixtures.h"

#include <cstdlib>

using namespace fuzzbytes;
using tagfix::BigEndian;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteInput(Input(data, size), QStringLiteral("stream.mp3"));
    if (path.isEmpty())
        return 0;
    media::Status status;
    const std::shared_ptr<const media::Mp3Stream> stream = media::Mp3Stream::Scan(path, &status);
    if (!stream)
        return 0;
    for (const media::Mp3Frame& frame : stream->frames) {
        if (frame.offset < 0 || frame.size <= 0 || frame.offset + frame.size > stream->fileSize)
            std::abort();
    }
    volatile qint64 sink = stream->samples() + stream->decoderSkip() + stream->sampleRate() + stream->lameTag.size();
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo: 417 bytes a frame.
    const QByteArray header("\xFF\xFB\x90\x64", 4);
    const auto frame = [](const QByteArray& start, int length, char fill) {
        return start + QByteArray(length - start.size(), fill);
    };
    const QByteArray audio = frame(header + QByteArray("\x00\x40", 2), 417, '\x55');
    // An Info frame with every Xing field and a LAME tag (delay 576, padding 1000).
    QByteArray lame = "LAME3.100" + QByteArray(12, '\x01');
    lame += QByteArray("\x24\x03\xE8", 3) + QByteArray(12, '\0');
    const QByteArray info = frame(header + QByteArray(32, '\0') + "Info" + BigEndian(15, 4) + BigEndian(4, 4) +
                                      BigEndian(417 * 4, 4) + QByteArray(100, '\x10') + BigEndian(57, 4) + lame,
                                  417, '\0');
    const QByteArray vbri = frame(header + QByteArray(32, '\0') + "VBRI" + BigEndian(1, 2), 417, '\0');
    // MPEG-2 Layer III, mono, with a CRC; MPEG-2.5 at 8 kbit/s.
    const QByteArray mpeg2 = frame(QByteArray("\xFF\xF2\x50\xC0\x12\x34\x01", 7), 208, '\x22');
    const QByteArray mpeg25 = frame(QByteArray("\xFF\xE3\x18\xC4", 4), 72, '\x33');
    const QByteArray id3 = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x20", 10) + QByteArray(32, '\0');
    return {
        info + audio + audio + audio,
        id3 + QByteArray("  \xFF\xFB junk", 10) + vbri + audio + audio + "TAG" + QByteArray(125, ' '),
        id3 + QByteArray("ID3\x04\x00\x10\x00\x00\x00\x04", 10) + QByteArray(14, '\0') + mpeg2 + mpeg2 + mpeg2 +
            "APETAGEX",
        mpeg25 + mpeg25 + mpeg25 + "LYRICSBEGIN",
        audio + frame(QByteArray("\xFF\xFD\x90\x64", 4), 417, '\0') + audio, // a Layer II frame mid-stream
    };
}
