/*
 * Holds the storage for the player's shared variables, so that the windows and the settings files
 * work on one copy. They are plain variables that announce no change: code that writes one has to
 * see to any follow-up itself. The lists that count from 1 start with one empty element, which
 * keeps index 0 occupied from the outset.
 */
#include "player/state/PlayerState.h"

namespace player {

// Everything starts at zero or empty, as at program start; the start-up and the settings loader set the
// player's defaults in their own order.
int AutoPlay = 0;
int AutoFade = 0;
int AutoClip = 0;
int EQOn = 0;
int EQBoost = 0;
QString DefaultMusicFolder;
int HideWizard = 0;
int NowPlayingView = 0;
int ShowLyrics = 0;
int LyricsFontSize = 0;
int LyricsBold = 0;
int AutoFadeVolume = 0;
int ClipVolume = 0;
int LyricsAutoScroll = 0;
int BigLyricsFontSize = 0;
int BigLyricsBold = 0;
int ClipListIndex = 0;
int CheckUpdates = 0;
int FadeInTime = 0;
int FadeOutTime = 0;
int FadeOutDelay = 0;
int FadeInDelay = 0;
int FadeButtonTime = 0;
int FadeButtonStartOffset = 0;
bool QuickFormatMP3 = false;
bool QuickFormatMP4 = false;
bool QuickFormatM4A = false;
bool QuickFormatWMA = false;
bool QuickFormatWAV = false;
int BPMMode = 0;
int SongEndAlert = 0;
int BeatMatchStartOffset = 0;
int SliderSoundLevel = 0;
int SliderSound = 0;
int EarlyStop = 0;
int EarlyStopCount = 0;
int BPMOrderFastest = 0;
int AutoMixStartOffset = 0;

std::array<int, EQBandCount> EQFrequencies = {};
// 18 bands of 17 presets make 306 gains, stored band by band: band 2 of preset 3 is element 2 * 17
// + 3 = 37.
std::array<int, EQBandCount* EQPresetCount> EQPresets = {};
std::array<QString, EQPresetCount> EQPresetNames;

std::array<int, EQBandCount> EQSliderLevels = {};
int ClipBankOffset = 0;
QString LastClipFolder;

std::vector<CueOffset> CueOffsets;

// The three lists run in parallel, so a row must be added to or removed from all of them at once.
QStringList SpeedPitchPaths{QString()};
QStringList SpeedPitchSpeeds{QString()};
QStringList SpeedPitchPitches{QString()};
// Takes off the scratch row: the starting list gives 0, one with three elements gives 2. That row
// must never be removed, since an empty list would give -1.
int SpeedPitchCount()
{
    return static_cast<int>(SpeedPitchPaths.size()) - 1;
}

std::array<QString, ClipSlotCount> ClipFiles;

QStringList GenreNames;

int DeckAVolume = 0;
int DeckBVolume = 0;
int DeckAListIndex = 0;
int DeckBListIndex = 0;
int DeckAPlaying = 0;
int DeckBPlaying = 0;
int SongPlaying = 0;
int NowPlayingIndex = 0;
int LinkedVolume = 0;
int ManualBeatWindow = 0;
int AutoPlayCount = 0;
int BeatStatsReset = 0;
int LyricsJumped = 0;
QPoint CursorPos;

int SelectedPanel = 0;
QString NowPlayingTitle;
int DatabaseUpdating = 0;

QString IncomingSongPath;

QStringList DefaultListPaths;
QStringList DefaultListTitles;
QStringList DefaultListAlbums;
QStringList DefaultListArtists;
QStringList DefaultListTempos;
// -1 is the highest index of an empty list; the first song makes it 0.
int DefaultListLast = -1;
int PlayListOrdered = 0;
int SkipBeatMatchPrompts = 0;

int MessageAnswer = 0;
QString CommandLineFile;
QString AppFolder;
QString OutputFolder;
QString ChosenOutputFolder;
int SetDirForMusicFolder = 0;
int CDDBAvailable = 0;

std::vector<PlayStat> PlayStats;
std::vector<SortedStat> SortedStats;
int SearchField = 0;
int SearchLastRow = 0;
int CoverCopied = 0;
QString LyricsSearchText;
QString LyricsSongFile;
int FavouriteCount = 0;
QStringList FavouritePaths{QString()};
QStringList FavouriteLabels{QString()};
QStringList FavouriteTitles{QString()};
QStringList FavouriteArtists{QString()};
QStringList FavouriteAlbums{QString()};
QStringList FavouriteTempos{QString()};

float TappedBPM = 0;
QString AlarmTime;
int AlarmOn = 0;
QString AlarmMessage;
QString LatestVersion;

} // namespace player
