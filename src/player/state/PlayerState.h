#pragma once
// Program-wide variables of the player: the settings the player files keep, the deck and list state that
// the player's windows share, and the values other windows read from the player (message answer, folders,
// picked files, tempo cache). Each is declared once, here, with its design name. GUI thread only.
//
// 16-bit design values are held in int; the settings files only ever load values within 16 bits.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace player {

// ---- Mixer switches and player options (PlayerConfig.dat) ----
extern int AutoPlay; // 1 on
extern int AutoFade; // 1 on
extern int AutoClip; // 1 on
extern int EQOn;     // 1 on
extern int EQBoost;  // boost step, shown as the value minus 4
extern QString DefaultMusicFolder;
extern int HideWizard;
extern int NowPlayingView; // 1: now-playing panel in place of the song panels
extern int ShowLyrics;
extern int LyricsFontSize;
extern int LyricsBold;
extern int AutoFadeVolume; // 0..100
extern int ClipVolume;     // clip knob position; engine volume is ClipVolume x 1.666
extern int LyricsAutoScroll;
extern int BigLyricsFontSize;
extern int BigLyricsBold;
extern int ClipListIndex; // selected entry of cboClipList
extern int CheckUpdates;
extern int FadeInTime;            // ms
extern int FadeOutTime;           // ms
extern int FadeOutDelay;          // ms
extern int FadeInDelay;           // ms
extern int FadeButtonTime;        // ramp steps = FadeButtonTime / 20
extern int FadeButtonStartOffset; // s
extern bool QuickFormatMP3;
extern bool QuickFormatMP4;
extern bool QuickFormatM4A;
extern bool QuickFormatWMA;
extern bool QuickFormatWAV;
extern int BPMMode; // 1: the play list is a tempo list
extern int SongEndAlert;
extern int BeatMatchStartOffset; // s
extern int SliderSoundLevel;     // 1..4
extern int SliderSound;
extern int EarlyStop;
extern int EarlyStopCount;
extern int BPMOrderFastest;
extern int AutoMixStartOffset; // s, set at every start, not saved

// ---- Equalizer ----
inline constexpr int EQBandCount = 18;
inline constexpr int EQPresetCount = 17;
inline constexpr int EQCustomPreset = 16;
extern std::array<int, EQBandCount> EQFrequencies;
// Gain of band b in preset n is EQPresets[b * EQPresetCount + n].
extern std::array<int, EQBandCount * EQPresetCount> EQPresets;
extern std::array<QString, EQPresetCount> EQPresetNames;

// ---- Equalizer and clips (frmPlayerMainEQ.cpp, frmPlayerMainClips.cpp) ----
// Working level of each equalizer band: the knob's displacement from the centre line in gain steps,
// positive downwards; the engine gets its negation. Not saved.
extern std::array<int, EQBandCount> EQSliderLevels;
inline constexpr int ClipButtonCount = 6; // buttons of one bank
inline constexpr int ClipBankCount = 8;
extern int ClipBankOffset;     // first slot of the current bank: 0, 6, ..., 42; bank 1 at every start
extern QString LastClipFolder; // folder of the last Quick Load, ending in "/"; empty: the program folder

// ---- Cue offsets: entry k of the design is CueOffsets[k - 1]; CueOffsetCount is its size ----
struct CueOffset {
    QString Title;
    QString Offset; // whole seconds as decimal text
};
extern std::vector<CueOffset> CueOffsets;

// ---- Speed and pitch memory (SpeedPitch.dat); index 0 is the scratch row and is never saved ----
extern QStringList SpeedPitchPaths;
extern QStringList SpeedPitchSpeeds;
extern QStringList SpeedPitchPitches;
int SpeedPitchCount();

// ---- Clip-button slots (ClipButtons.clp): 8 banks of 6 buttons ----
inline constexpr int ClipSlotCount = 48;
extern std::array<QString, ClipSlotCount> ClipFiles;

// ---- Tag model: genre names by ID3v1 number ----
extern QStringList GenreNames;

// ---- Decks ----
extern int DeckAVolume; // 0..100
extern int DeckBVolume;
extern int DeckAListIndex; // 0-based index into engine list 0
extern int DeckBListIndex;
extern int DeckAPlaying; // -1 plays
extern int DeckBPlaying;
extern int SongPlaying; // 1 while a deck plays
extern int NowPlayingIndex;
extern int LinkedVolume;
extern int ManualBeatWindow;
extern int AutoPlayCount;  // songs the auto-mix chain started since the last manual start
extern int BeatStatsReset; // -1: the beat LEDs restart their running statistics
extern int LyricsJumped;   // -1 once the lyrics jumped to their end in this stretch past half way
extern QPoint CursorPos;   // the screen cursor, read when a skinned knob is taken or moved

// ---- Play list and song views ----
extern int SelectedPanel;       // song panel (0 to 6) of the selected song
extern QString NowPlayingTitle; // title of the playing song as the now-playing line last named it
extern int DatabaseUpdating;    // 1 while the song database refreshes itself from the song folders

// ---- Crossfade ----
extern QString IncomingSongPath; // path of the list song loaded onto the idle deck for the crossfade

// ---- Play list editing: the default play list in memory (DefaultList.h) and the list's order ----
// Entry i of the five arrays is one song; entries past DefaultListLast are not written.
extern QStringList DefaultListPaths;
extern QStringList DefaultListTitles;
extern QStringList DefaultListAlbums;
extern QStringList DefaultListArtists;
extern QStringList DefaultListTempos;
extern int DefaultListLast;      // highest used index: the entry count minus one
extern int PlayListOrdered;      // -1 once an order command saved the order to return to
extern int SkipBeatMatchPrompts; // -1: the next add asks no beat-matching question (the song database sets it)

// ---- Start-up and shared hand-over values ----
extern int MessageAnswer; // 0 OK / yes, 1 Cancel / no
extern QString CommandLineFile;
extern QString AppFolder; // the program folder, as the start-up found it
extern QString OutputFolder;
extern QString ChosenOutputFolder;
extern int SetDirForMusicFolder;
extern int CDDBAvailable; // -1 when the CD database answered

// ---- Search, play statistics, covers and favourites (PlayStats.h, Favourites.h) ----
// PlayStats: row 0 is never saved, ranked or shown (a play counted with an empty path lands there); rows
// 1 to StatsCount() (PlayStats.h) hold the songs in the order they were first counted. Paths are upper case, counts
// decimal text.
struct PlayStat {
    QString Path;
    QString Count;
};
extern std::vector<PlayStat> PlayStats;
// The songs of PlayStats in rank order, made by SortStats: the count as six-digit text ("000012") and the
// position label ("3 - 12"); equal counts share a position.
struct SortedStat {
    QString Path;
    QString Count;
    QString Label;
    int Position = 0;
};
extern std::vector<SortedStat> SortedStats;
extern int SearchField;   // the column the list search compares: 0 title, 1 album, 2 artist
extern int SearchLastRow; // the row (from 1) of the last match; the next search starts after it
extern int CoverCopied;   // 1 once a cover was copied
// The hand-over to the lyrics editor: the search words ready for its search address ("+" between words)
// and the song whose lyrics it opens.
extern QString LyricsSearchText;
extern QString LyricsSongFile;
// The favourites, numbered from 1; element 0 of each list is empty and never shown, saved or inserted.
extern int FavouriteCount;
extern QStringList FavouritePaths;
extern QStringList FavouriteLabels; // title, " - ", artist
extern QStringList FavouriteTitles;
extern QStringList FavouriteArtists;
extern QStringList FavouriteAlbums;
extern QStringList FavouriteTempos;

// ---- Player dialogs: tap tempo, alarm clock, update notice (not saved) ----
extern float TappedBPM;       // the tap-tempo result: whole beats per minute, 0 too few taps, -1 quit
extern QString AlarmTime;     // "HHMM"; empty until the alarm window has been closed once
extern int AlarmOn;           // 1 armed, 0 off
extern QString AlarmMessage;  // shown when the alarm rings
extern QString LatestVersion; // the published version with dots ("5.1.6.5.3"), shown by the update notice

} // namespace player
