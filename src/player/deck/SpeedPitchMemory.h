#pragma once
// The memory of speed and pitch per song (SpeedPitchPaths, SpeedPitchSpeeds, SpeedPitchPitches, saved in
// SpeedPitch.dat), applied when a deck starts a song. Speeds are kept with a '.' whatever the system's
// decimal separator, and read back with either separator. GUI thread; no widgets.

#include <QString>

#include <optional>

namespace player {

// What the memory holds for a song; a value that does not read stays unset.
struct RememberedSpeedPitch {
    std::optional<double> speed;
    std::optional<int> pitch;
};

// The first row of the memory, scratch row included, that holds `path`; -1 when none does.
int SpeedPitchRow(const QString& path);
// Keeps the speed and pitch texts as the panel shows them for `path`, in its row or a new one.
void MemoriseSpeedPitch(const QString& path, const QString& speedText, const QString& pitchText);
// What the memory holds for `path`; nothing when the memory is empty or has no row for it.
std::optional<RememberedSpeedPitch> RememberSpeedPitch(const QString& path);
// Empties the memory (its scratch row stays).
void ForgetSpeedPitch();

// The speed as the panel shows it: one decimal, with the system's decimal separator.
QString SpeedText(double speed);

} // namespace player
