#pragma once
// The blocks at the end of an MP3 file: ID3v1 (the last 128 bytes) and a Lyrics3 block in front of it,
// and the text rules of Lyrics3 fields. Any thread (one file per caller).

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace lyrics3 {

struct EndBlocks {
    QByteArray id3v1;       // the 128-byte block, empty when absent
    bool v2Marker = false;  // the file ends (before ID3v1) in "LYRICS200"
    QByteArray v2Fields;    // the fields of a valid version 2 block (after "LYRICSBEGIN")
    bool v1Marker = false;  // the file ends (before ID3v1) in "LYRICSEND"
    bool v1Found = false;   // ... and its "LYRICSBEGIN" was found
    QByteArray v1Text;      // the lyrics between the version 1 markers
    qint64 audioEnd = 0;    // 0-based end (exclusive) of the audio: before ID3v1 and a valid version 2 block
    qint64 blocksStart = 0; // 0-based start of everything to drop: also before a version 1 block
};

// Reads the end blocks of the file. Sizes in the blocks are untrusted and clamped to the file.
EndBlocks ReadEndBlocks(QFileDevice& file);

// A field's text with "[CR][LF]", "[CR]" and "[LF]" turned into line breaks.
QString ReadLyrics3Field(QByteArrayView bytes);

// The opposite: CR LF pairs, lone CRs and lone LFs written as the markers.
QString EncodeLineBreaks(const QString& text);

// Removes "[m:s]" time stamps (two whole non-negative numbers around the first ':').
QString StripTimestamps(const QString& text);

} // namespace lyrics3
