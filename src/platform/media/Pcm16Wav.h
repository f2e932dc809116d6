#pragma once
// Where the samples of a plain 16-bit PCM WAV file lie, for readers that take them as they are, a block at
// a time, without the decoder's copies (the program's working files are such files). Any thread.

#include <QtGlobal>

class QIODevice;

namespace media {

struct Pcm16WavLayout {
    int rate = 0;
    int channels = 0;
    qint64 frames = 0; // whole frames from the first sample on; a streamed or damaged size means the rest
};

// Reads the header of the WAV file open at its start in `file` and leaves the file at its first sample.
// False for anything but 16-bit integer PCM (the decoder reads those), and on a big-endian host.
bool FindPcm16Samples(QIODevice& file, Pcm16WavLayout& layout);

} // namespace media
