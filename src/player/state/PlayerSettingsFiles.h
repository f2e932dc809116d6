#pragma once
// The player's settings files in the program folder: PlayerConfig.dat (59 values), MainFilt.flt (the file
// type filters), Offsets.txt (cue offsets), AutoClip.dat (auto-clip list) and SpeedPitch.dat (speed and pitch
// memory); ClipButtons.h has ClipButtons.clp.
//
// Each reader takes a value only while the file has not ended and keeps the current value of a line that
// does not parse or lies out of range; each writer replaces its file atomically. A missing file leaves
// everything as it was. GUI thread.

#include <QString>
#include <QStringList>

namespace player {

inline constexpr int PlayerConfigValueCount = 59;

// The values of PlayerConfig.dat that live on the player window rather than program-wide.
struct PlayerConfigForm {
    int BeatMatchOn = 0;      // 1 beat-matched fades
    int EQPresetIndex = 0;    // 0..16
    int StatsRange = 0;       // 0 top 100, 1 top 500, 2 top 20
    int SavedWindowState = 0; // 0 normal, 1 minimised, 2 maximised
};

// Full paths of the files in the program folder.
QString PlayerConfigPath();
QString MainFiltPath();
QString OffsetsPath();
QString AutoClipPath();
QString SpeedPitchPath();
QString ClipButtonsPath();

// The defaults the settings loader stores just before it reads PlayerConfig.dat.
void StorePlayerConfigDefaults(PlayerConfigForm& form);

bool WritePlayerConfig(const QString& path, const PlayerConfigForm& form);
void ReadPlayerConfig(const QString& path, PlayerConfigForm& form);

// MainFilt.flt into app::FileTypeFilters; the reader first sets all flags to 1.
bool WriteMainFilt(const QString& path);
void ReadMainFilt(const QString& path);

// Offsets.txt into CueOffsets (the table is replaced only when the file exists).
bool WriteOffsets(const QString& path);
void ReadOffsets(const QString& path);

// AutoClip.dat. The reader returns false when the file is missing; otherwise `clips` holds the listed
// files that exist, in order.
bool WriteAutoClip(const QString& path, const QStringList& clips);
bool ReadAutoClip(const QString& path, QStringList& clips);

// SpeedPitch.dat: rows 1 onwards of the speed and pitch memory (row 0 stays the scratch row).
bool WriteSpeedPitch(const QString& path);
void ReadSpeedPitch(const QString& path);

} // namespace player
