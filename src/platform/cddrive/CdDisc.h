#pragma once
// Audio CD access through libcdio, shared by the playback engine and the recorder: the drive list, the
// disc's table of contents, its state and identifier, and audio track reads.
//
// Where no drive exists, a BIN/CUE image stands for a disc: KORVANE_CD_IMAGE names it, else the setting
// "Recorder/CdImage". While an image is named it is the only drive; the image file appearing,
// disappearing or changing (path, size or modification time) is a disc inserted, ejected or swapped.
//
// Drives are 0-based, tracks 1-based. Any thread; each call opens the disc afresh.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace cd {

constexpr int NoDisc = -36;

// Disc states of DriveStatus.
constexpr int StatusNoDrive = 0;
constexpr int StatusNoDisc = 1;
constexpr int StatusLoaded = 2;

// The image named by the environment or the settings; empty when none.
QString ImagePath();

// The drives: the named image, else the CD drives the system lists (device paths).
QStringList Drives();
int DriveCount();
int DriveStatus(int drive);

struct TocEntry {
    int number = 0;
    int32_t startLsn = 0;
    int32_t sectors = 0;
    bool audio = false;
};

struct Toc {
    std::vector<TocEntry> tracks;
    int32_t leadOutLsn = 0;
};

// False when the drive holds no readable disc.
bool ReadToc(int drive, Toc& toc);

// The freedb identifier of a table of contents, as 8 lower-case hex digits; empty for an empty table.
QString FreedbDiscId(const Toc& toc);

// Changes whenever the disc in the drive changes; empty while no disc is in. Cheap for an image (a file
// check); a real drive's table of contents is read.
QString DiscStamp(int drive);

struct CdTrackInfo {
    bool exists = false;
    bool audio = false;
    qint64 frames = 0; // 44100 Hz stereo frames
    QString title;     // from CD-TEXT, empty when none
};

// The number of tracks on the first drive, or NoDisc.
int CdTrackCount();
CdTrackInfo CdTrack(int track);
// Reads an audio track of the first drive into interleaved stereo float. progress(percent) is called as
// it goes and may return false to stop. False when the disc or the track cannot be read.
bool ReadCdTrack(int track, const std::function<bool(int)>& progress, std::vector<float>& pcm);

// Reads audio track `track` of `drive` through libcdio-paranoia (full checking, no endless retries),
// handing each block of little-endian 16-bit stereo frames to sink in disc order. progress(percent) is
// called as the percent grows. Either callback may return false to stop. Any thread.
enum class RipResult { Done, Stopped, Failed };
RipResult RipTrack(int drive, int track, const std::function<bool(const int16_t* frames, int count)>& sink,
                   const std::function<bool(int percent)>& progress);

} // namespace cd
