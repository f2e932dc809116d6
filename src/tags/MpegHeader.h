#pragma once
// The first MPEG audio frame of a file and its Xing/Info/VBRI header, and the header facts computed
// from them. Window thread (one object per caller).

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <array>

struct MpegFacts {
    // Header bytes 2 to 4 of the frame (byte 1 is the 0xFF sync byte).
    std::array<quint8, 3> HeaderBytes{};
    qint64 AudioStart = 0; // 1-based position after the 4-byte header; 0 when no frame was found
    qint64 AudioBytes = 0;
    // Header bytes 2 to 4 of the frame after the first; zeros when none was read.
    std::array<quint8, 3> NextHeaderBytes{};
    // A free-format frame's length less its padding, as the place of the next frame gives it; 0 for a
    // stream with a table bit rate.
    qint64 FreeFormatBytes = 0;
    bool VBRFound = false;
    bool InfoFound = false; // the first frame holds an "Info" header: a constant bit rate stream
    qint32 VBRFrames = 0;
    qint32 VBRBytes = 0;
    qint32 VBRQuality = 0;
    qint32 VBRITOCEntries = 0;
    qint32 VBRITOCEntrySize = 0;
    QByteArray VBRTOC;

    int Layer() const;                 // 1 Layer III, 2 Layer II, 3 Layer I, 0 reserved
    int Padding() const;               // 0, or the padding slot size (4 for Layer I, else 1)
    int MPEGVersion() const;           // 0 MPEG 2.5, 1 reserved, 2 MPEG-1, 3 MPEG-2
    int ChannelMode() const;           // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int Encoding() const;              // 1 VBR, 0 constant
    int SamplingRateFrequency() const; // Hz, -1 for a reserved index or version
    double BitRate() const;            // bit/s; of a stream with an Info header, that of its second frame
    double FrameSize() const;          // bytes
    int FrameSamples() const;
    double Length() const;             // seconds; by the frame count of a Xing or Info header that has one
};

// Looks for the first valid frame between the 1-based positions start and end (inclusive) of the file,
// in 20480-byte chunks, and reads its VBR header. end is the last byte of the audio. A frame counts only
// when a frame of the same stream (version, layer, sampling rate, mono or not, free format or not) starts
// where the first one ends, inside the audio; a free-format frame ends at the next such header, confirmed
// by a third one where that length puts it. The search gives up 256 KB after start. A Xing or VBRI header
// that counts no frames is not taken as VBR.
MpegFacts FindMpegFrame(QFileDevice& file, qint64 start, qint64 end);

// Whether MPEG audio lies between tagEnd (0-based, the end of the file's first ID3v2 tag) and audioEnd,
// after any tag stacked right behind the first, and what lies there begins with no other format's
// signature (RIFF/WAVE, PNG, JPEG, FLAC, Ogg, an MP4 "ftyp" box, the ASF header): a tag is written only
// into a file that holds MPEG audio.
bool MpegAudioFollows(QFileDevice& file, qint64 tagEnd, qint64 audioEnd);
// The same for the file at path, with its own tag and end blocks.
bool HoldsMpegAudio(const QString& path);
// Why the tag writers refuse the file at path, for the message that says a file was not written:
// " (not an MP3 file)" for a readable regular file that holds no MPEG audio, else empty (a file that is
// gone or cannot be read is no file of another kind).
QString NotMp3Note(const QString& path);
