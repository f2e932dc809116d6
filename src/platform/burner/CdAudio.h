#pragma once
// Audio as a CD holds it: 44100 Hz, 16-bit, stereo, little-endian, in sectors of 2352 bytes (588 frames).
// Shared by the image target and the real writers. Worker thread.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QIODevice;

namespace burner {

inline constexpr int SectorBytes = 2352;
inline constexpr int SectorFrames = SectorBytes / 4;
inline constexpr int SectorsPerSecond = 75;

// What a burn has done so far; written by the worker, read by the control's poll on the GUI thread.
struct BurnStatus {
    enum Phase { Idle, Preparing, Writing, Closing, Finished, Failed };
    std::atomic<int> phase{Idle};
    std::atomic<qint64> done{0};  // sectors written
    std::atomic<qint64> total{0}; // sectors to write, an estimate until every track is decoded
    std::atomic<bool> cancel{false};
};

// The sectors a list of files will take, from their durations (an estimate: the decoder has the last word).
qint64 EstimatedSectors(const QStringList& files);

// Decodes one file of any format and sample layout to CD audio on `out`, padding the last sector with
// silence. `written(sectors)` is called as sectors go out; it returns false to stop. Returns the sectors
// written, or -1 with `error` set when the file cannot be decoded or written (or was stopped).
qint64 WriteCdAudio(const QString& file, QIODevice& out, const std::function<bool(qint64)>& written,
                    QString& error);

} // namespace burner
