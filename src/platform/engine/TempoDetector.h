#pragma once
// Tempo detection over the first minute of a song: the onsets of three bands, their autocorrelation, and
// the fastest pulse whose in-between points are not beats themselves (so clicks at 140 BPM give 140, not
// a third or half of it). Worker threads; the cancelled check is called now and then and stops the work
// early.

#include <QString>

#include <functional>
#include <vector>

namespace engine {

constexpr double TempoSpanSeconds = 60;

// The tempo in beats per minute, 0 when none was found or the work was cancelled.
float DetectTempo(const QString& path, const std::function<bool()>& cancelled);
float DetectTempo(const std::vector<float>& stereo, const std::function<bool()>& cancelled);

} // namespace engine
