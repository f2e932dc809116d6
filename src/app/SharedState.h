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

// The album of the CD being ripped or converted, as the CD window's database answer gives it; the CD
// window resets them when it loads, the extract window writes the boxes back after a complete run.
extern QString AlbumTitle;
extern QString AlbumArtist;
extern QString AlbumGenre; // the genre text of the answer
// Track titles: the entry of track n is n - 1. The tag editor lists them in its cover-search modes.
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
extern int TitlesFromCDDB;    // 1 once an answer filled the CD window
extern int TrackArtistsSplit; // 1 when AlbumTrackArtists hold split-off artists
extern int SplitChoice;       // 1 split off as artist, 2 remove, 3 no action; 0 before the first question
extern int CDCoverFound;      // 1 while the CD window holds a real cover
// -1 while an opener that has just put a screen capture on the clipboard shows the cover image editor,
// which then pastes it at load; 0 otherwise.
extern int EditorPasteImage;
// Set by the converter to repaint the CD window without loading it; the CD window's load then does nothing.
extern int QuietRipCDLoad;
extern int GuideActive; // 1 shows the CD window's wizard hint

// What the extract window leaves for the converter's CD path.
inline constexpr int MaxQueuedTracks = 150;
inline constexpr int MaxRippedTrack = RippedTrackSlots - 1;
extern int ExtractTrackCount;
extern std::array<int, MaxQueuedTracks + 1> QueuedTrackNumbers; // entry k = k-th ripped track, 0 unused
extern int SkipRipDone;     // 1: the next rip-done event is not passed on
extern int RipPercent;      // last percent of the current track
extern int ExtractCancelled; // 1 after Cancel; read and reset by the converter's CD path
// The tracks of the last extraction that could not be ripped, one line each in rip order ("Track 02: no
// space left on the disk"); Go empties it, the converter's CD path reports and empties it.
extern QStringList RipFailures;
extern int DirectRipFailed;

// Converter settings that the CD windows show and change too (kept in the converter's settings files).
extern int ShowInfo;  // 1: the shortcut pictures in place of the info texts
extern int CoverSize; // pixels of saved covers; 0 keeps the size
extern int AddCoverToTags;
// The filter steps on ripped CD tracks, 1 on.
extern int FilterNormalise;
extern int FilterAmplify;
extern int FilterFadeIn;
extern int FilterFadeOut;
extern int FilterCropEnd;
extern int FilterCropStart;
// The name of the output format chosen last ("MP3", "WAV (PCM)", ...).
extern QString ChosenFormatName;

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
// The extra fields written into the MP3 files converted from a CD, and the more-info window's copy buffer.
extern std::array<QString, MoreInfoCount> MoreInfoFields;
extern std::array<QString, MoreInfoCount> MoreInfoCopied;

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
