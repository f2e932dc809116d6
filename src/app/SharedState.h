#pragma once
// Program-wide variables that several subsystems share and no single subsystem below src/app owns.
// GUI thread only.

#include <QString>
#include <QStringList>

#include <array>

namespace app {

// The audio types of the file pickers, the converter's type dialog, the database filters and
// MainFilt.flt, in their fixed order.
inline constexpr int FileTypeCount = 27;
inline constexpr std::array<const char*, FileTypeCount> FileTypeNames = {
    "MP1", "MP2", "MP3", "WMA", "WAV", "AVI", "OGG",  "MPC", "MP+", "MPEG", "VOX", "MP4", "M4A", "FLAC",
    "AC3", "WV",  "IT",  "XM",  "S3M", "MOD", "AIFF", "WMV", "ASX", "ASF",  "AAC", "MTM", "MO3"};

// On/off flag per type (1 on, 0 off), in the order of FileTypeNames.
extern std::array<int, FileTypeCount> FileTypeFilters;

// The music folder the folder lists open at when nothing else is remembered. The player's start-up,
// the converter's settings load and its folder dialog set it; the file pickers and tag editors read it.
extern QString StartFolder;

// The album of the CD being ripped or converted, as the CD window's database answer gives it.
extern QString AlbumTitle;
extern QString AlbumArtist;
// The album's track titles that the tag editor lists in its cover-search modes; the title of track n is
// entry n - 1. The opener fills it before it opens the editor.
extern QStringList AlbumTrackTitles;
// The album's other values as the CD windows fill them: the comment, the year (as text), the genre
// number, and each track's own artist (entry n - 1 for track n, empty when the track has none).
extern QString AlbumComment;
extern QString AlbumYear;
extern int AlbumGenreIndex;
extern QStringList AlbumTrackArtists;
// The file name (without folder and extension) each ripped track takes once converted, by track number
// 0 to 100; empty keeps the converter's own name.
inline constexpr int RippedTrackSlots = 101;
extern std::array<QString, RippedTrackSlots> RippedTrackFiles;

// Set to 100 by the player's recorder handlers when a recorder job ends; the waits clear it before they
// start the job. AACWaitTicks is only ever reset. BurnConvertDone is the CD burner's own: the end of a
// conversion (not of a recording) sets it to 100, and the burner clears it before each conversion.
extern int RecorderDone;
extern int AACWaitTicks;
extern int BurnConvertDone;

// Settings of the CD windows, the lyrics editor and the tag editor that the converter's settings file
// keeps for them (their windows read and change them).
extern int RipMP3BitRate;   // kbit/s
extern int RipMP3MaxVBR;    // kbit/s
extern int RipMP3VBR;       // 1 on
extern int RipMP3Quality;   // VBR quality index
extern int RipWMAFormat;    // WMA format index
extern int RipOGGByQuality; // 1 by quality, 0 by bit rate
extern int RipOGGMode;
extern int RipOGGBitRate; // kbit/s
extern int RipOGGQuality;
extern int RipAPELevel;
extern int DirectRipping; // 1: "Use Direct Ripping"
extern int RipWMACodec;
extern int QuickRipperShown; // 1 once the direct-ripping settings window was closed
extern int CDFolderStyle;    // 1 album folder, 2 artist folder with the album folder inside
// Parts of a ripped track's name: number, title, album title, artist, trailing number (1 on).
extern std::array<int, 5> CDDBFileNameParts;
extern QString LyricsDialogFile;   // the lyrics editor's last chosen file
extern QString TagEditorExtension; // ".mp3"
// The saved copy of the extra ID3v2 fields: number of tracks, composer, ... encoded by.
inline constexpr int MoreInfoCount = 25;
extern std::array<QString, MoreInfoCount> MoreInfoSaved;

// The song information the tag-entry dialog edits and the tools' saves write (as text).
extern QString EditTagTitle;
extern QString EditTagArtist;
extern QString EditTagAlbum;
extern QString EditTagYear;
extern QString EditTagComment;
extern QString EditTagGenre;
extern QString EditTagTrack;

// The source file of the conversion or edit under way, and the working WAV a tool converts through.
extern QString CurrentOutputFile;
extern QString TempWavFile;

// The program's first command-line argument, as given (the player strips surrounding quotes).
extern QString CommandLine;

} // namespace app
