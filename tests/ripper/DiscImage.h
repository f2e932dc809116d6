#pragma once
// BIN/CUE disc images made at run time: one tone per track (each track its own pitch), 44.1 kHz stereo
// 16-bit in raw 2352-byte sectors.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace ripper_test {

// Writes <dir>/<name>.bin and .cue with tracks of these frame counts; returns the cue path, and the
// bin's bytes when asked.
QString WriteDiscImage(const QString& dir, const QString& name, const std::vector<int32_t>& frames,
                       QByteArray* bin = nullptr);

} // namespace ripper_test
