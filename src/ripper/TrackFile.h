#pragma once
// The 44-byte CD track file ("RIFF" ... "CDDA") that names a track by its start and length. Linux
// shows no such files, so the stream builds one from the drive's table and then finds the track
// by it, as it would find the track of a file read from a drive.

#include "ripper/CDTOC.h"

#include <QByteArray>

namespace quillon {

constexpr int TrackFileSize = 44;

// The track file of a track (1 to TrackCount - 1) of a table; empty for any other number, and for a track
// whose start or length does not fit its minute byte.
QByteArray BuildTrackFile(const CDTOC& toc, int track);
// 0 with the start address and the length value (150 frames short of the real length), or 1 when
// the bytes are not a CD track file.
int ParseTrackFile(const QByteArray& header, int32_t& start, int32_t& length);
// The first track whose start and length match, or 0.
int FindTrack(const CDTOC& toc, int32_t start, int32_t length);

} // namespace quillon
