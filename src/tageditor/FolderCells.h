#pragma once
// The folder list's cell texts for genre, play time and bit rate. The store flag records the value for
// the online lookup (lookup::LookupLength, lookup::LookupBitRate). GUI thread.

#include <QString>

namespace tageditor {

// The tag's own genre text for "Other" (12) and none (255) when it has one; else the number's name.
QString GenreText(int GenreID, const QString& Genre);
// "m:ss" below an hour, "h:mm:ss" from an hour on; empty for 0 or less.
QString DurationText(double seconds, bool store);
// "128 kbps CBR" / "191 kbps VBR"; empty for 0 or less.
QString BitRateText(double bitsPerSecond, int encoding, bool store);

} // namespace tageditor
