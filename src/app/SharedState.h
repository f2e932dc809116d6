#pragma once
// Program-wide variables that several subsystems share and no single subsystem below src/app owns.
// GUI thread only.

#include <QString>

#include <array>

namespace app {

// The audio types of the file pickers, the converter's type dialog, the database filters and
// MainFilt.flt, in their fixed order.
inline constexpr int FileTypeCount = 27;
inline constexpr std::array<const char*, FileTypeCount> FileTypeNames = {
    "MP1", "MP2", "MP3", "WMA", "WAV", "AVI", "OGG", "MPC", "MP+",
    "MPEG", "VOX", "MP4", "M4A", "FLAC", "AC3", "WV", "IT", "XM",
    "S3M", "MOD", "AIFF", "WMV", "ASX", "ASF", "AAC", "MTM", "MO3"};

// On/off flag per type (1 on, 0 off), in the order of FileTypeNames.
extern std::array<int, FileTypeCount> FileTypeFilters;

// The music folder the folder lists open at when nothing else is remembered. The player's start-up,
// the converter's settings load and its folder dialog set it; the file pickers and tag editors read it.
extern QString StartFolder;

// The album of the CD being ripped or converted, as the CD window's database answer gives it.
extern QString AlbumTitle;
extern QString AlbumArtist;

// The program's first command-line argument, as given (the player strips surrounding quotes).
extern QString CommandLine;

} // namespace app
