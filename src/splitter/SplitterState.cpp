/*
 * Keeps the stored splits as eight parallel arrays with one shared index and one count, next to
 * the export settings and the complete file's fields. Code that adds, moves or removes a split
 * must treat all eight arrays alike, or the texts of different splits get mixed.
 */
#include "splitter/SplitterState.h"

namespace splitter {

int StoredSplitCount = 0;
SplitTexts SplitStartTexts;
SplitTexts SplitEndTexts;
SplitTexts SplitDurationTexts;
SplitTexts SplitTitles;
SplitTexts SplitArtists;
SplitTexts SplitAlbums;
SplitTexts SplitTracks;
SplitTexts SplitGenres;

QString ExportFormatName;
int ExportSampleRate = 0;
std::array<int, 2> ExportChannelsBits{0, 0};
int ExportCancelled = 0;

QString CompleteFileTitle;
QString CompleteFileAlbum;
QString CompleteFileArtist;
QString CompleteFileTrack;
QString CompleteFileGenre;

QString DefaultSplitTitle(const QString& baseName, int n)
{
    return baseName + QStringLiteral("Split") + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool SplitIsStored(const QString& startText, const QString& endText)
{
    // The second bound keeps the index inside the arrays whatever the count says.
    for (int i = 1; i <= StoredSplitCount && i <= MaxStoredSplits; ++i) {
        if (SplitStartTexts[static_cast<size_t>(i)] == startText && SplitEndTexts[static_cast<size_t>(i)] == endText)
            return true;
    }
    return false;
}

bool DeleteStoredSplit(int k)
{
    if (k < 1 || k > StoredSplitCount)
        return false;
    for (SplitTexts* field : {&SplitStartTexts, &SplitEndTexts, &SplitDurationTexts, &SplitTitles, &SplitArtists,
                              &SplitAlbums, &SplitTracks, &SplitGenres}) {
        // Going upwards copies each entry before it is overwritten. Deleting 2 of 4 moves 3 to 2
        // and 4 to 3; slot 4 keeps its old text but lies beyond the count.
        for (int i = k + 1; i <= StoredSplitCount; ++i)
            (*field)[static_cast<size_t>(i - 1)] = (*field)[static_cast<size_t>(i)];
    }
    --StoredSplitCount;
    return true;
}

int ExportFormatCode(const QString& name)
{
    if (name == QLatin1String("MP3"))
        return 2;
    if (name == QLatin1String("WAV"))
        return 1;
    if (name == QLatin1String("WMA"))
        return 3;
    return 0;
}

QString ExportExtension(const QString& name)
{
    // The name is used as it stands, so "MP3" gives ".MP3" in capitals.
    return ExportFormatCode(name) != 0 ? QStringLiteral(".") + name : QString();
}

} // namespace splitter
