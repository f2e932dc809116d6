#pragma once
// Audio CD access through libcdio: the first drive, or the BIN/CUE image named by KORVANE_CD_IMAGE.
// Track numbers are 1-based. Any thread; each call opens the disc afresh.

#include <QString>

#include <functional>
#include <vector>

namespace engine {

constexpr int CdNoDisc = -36;

struct CdTrackInfo {
    bool exists = false;
    bool audio = false;
    qint64 frames = 0; // 44100 Hz stereo frames
    QString title;     // from CD-TEXT, empty when none
};

// The number of drives: 1 for a BIN/CUE image named by KORVANE_CD_IMAGE that exists, else the CD
// drives the system lists.
int CdDriveCount();
// The number of tracks, or CdNoDisc.
int CdTrackCount();
CdTrackInfo CdTrack(int track);
// Reads an audio track into interleaved stereo float. progress(percent) is called as it goes and may
// return false to stop. False when the disc or the track cannot be read.
bool ReadCdTrack(int track, const std::function<bool(int)>& progress, std::vector<float>& pcm);

} // namespace engine
