#pragma once
// The check a BIN/CUE image's cue sheet passes before libcdio opens it. libcdio trusts the sheet: a first
// track numbered past the number of tracks (97 on a one-track sheet) made it write outside its own table and
// crash. Any thread.

#include <QByteArray>
#include <QString>

namespace cuesheet {

// A cue sheet is a few kilobytes of text; anything larger is not one.
constexpr qint64 MaxCueSheetBytes = 1024 * 1024;

// True for a sheet libcdio copes with:
// - at most one FILE line: libcdio reads every track from the one .bin named after the sheet, so the tracks
//   of a second file would start over at its start, and the name of a FILE line it does not use is memory
//   it loses;
// - text lines shorter than its 4,096-byte line buffer (a longer line is cut, and the cut-off end read as a
//   line of its own);
// - at least one TRACK, numbered 1 to 99 in steps of one from a first number no greater than the number of
//   tracks, each with its INDEX 01 (without one libcdio starts the track 150 sectors before the disc);
// - every INDEX, PREGAP and POSTGAP time mm:ss:ff within 99:59:74.
bool CueSheetSound(const QByteArray& sheet);

// The sheet libcdio reads for an image it is handed (the image itself when it ends in "cue" or "CUE", the
// sheet beside it when it ends in "bin" or "BIN"), checked: false when there is none or it is not sound.
bool ImageSheetSound(const QString& imagePath);

} // namespace cuesheet
