#pragma once
// The protected-file test of the pickers: a WMA file that carries the rights-management marker
// (the characters "DRM&P" in UTF-16 little-endian, without the last zero byte) cannot be converted
// or played, so the pickers refuse it. Any thread.

#include <QString>

namespace filepick {

// 1 when the file holds the marker, 0 when it does not or cannot be read. The last 1900 bytes are
// searched first (where the marker usually sits), then the whole file block by block.
int CheckWMA(const QString& path);

} // namespace filepick
