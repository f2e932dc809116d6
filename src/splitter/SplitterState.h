#pragma once
// The splitter's program-wide values: the store of up to 100 splits (index 0 is no split, splits are
// 1..StoredSplitCount), the export settings of the format dialog and the complete file's fields. They
// last for the program's run and are never written to a file. The rules over the store that need no
// window live here too. GUI thread only.

#include <QString>

#include <array>

namespace splitter {

inline constexpr int MaxStoredSplits = 100;
using SplitTexts = std::array<QString, MaxStoredSplits + 1>;

extern int StoredSplitCount;
extern SplitTexts SplitStartTexts;
extern SplitTexts SplitEndTexts;
extern SplitTexts SplitDurationTexts;
extern SplitTexts SplitTitles;
extern SplitTexts SplitArtists;
extern SplitTexts SplitAlbums;
extern SplitTexts SplitTracks;
extern SplitTexts SplitGenres;

// The format dialog's choice: "MP3", "WAV" or "WMA"; Hz; channels (index 0) and bits (index 1);
// -1 after Cancel.
extern QString ExportFormatName;
extern int ExportSampleRate;
extern std::array<int, 2> ExportChannelsBits;
extern int ExportCancelled;

// The "File Info" dialog's fields for Save Complete File.
extern QString CompleteFileTitle;
extern QString CompleteFileAlbum;
extern QString CompleteFileArtist;
extern QString CompleteFileTrack;
extern QString CompleteFileGenre;

// "<base>Split01" .. "<base>Split99", "<base>Split100".
QString DefaultSplitTitle(const QString& baseName, int n);
// True when a stored split has exactly these start and end texts.
bool SplitIsStored(const QString& startText, const QString& endText);
// Removes split k (1..StoredSplitCount): the later splits move down one index with all eight fields.
// False, and nothing changes, for any other k.
bool DeleteStoredSplit(int k);
// The export's output format by name: the recorder's ExportFormat and the file extension; 0 and empty
// for a name that is none of the three.
int ExportFormatCode(const QString& name);
QString ExportExtension(const QString& name);

} // namespace splitter
