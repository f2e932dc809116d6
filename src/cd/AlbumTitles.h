#pragma once
// The CD database answer turned into album data: track titles made safe for names, the count of titles
// that carry an artist before a separator, the split of such a title, and the text of the printable
// cover's title square. Plain functions, any thread.

#include <QString>
#include <QStringList>

namespace cdwin {

// A track title filtered as file names need it (app::FilterBadChars, long form). `separator` is true when
// the title is longer than 10 characters and a "/" or "-" of it was replaced.
struct FilteredTitle {
    QString text;
    bool separator = false;
};
FilteredTitle FilterTrackTitle(const QString& title);

// Above this many titles with separators, the window asks whether to split them.
inline constexpr int SplitQuestionThreshold = 5;

// A title cut at its first "-": both sides exactly as they stand, blanks included. found is false for a
// title without "-".
struct TitleParts {
    bool found = false;
    QString before;
    QString after;
};
TitleParts SplitAtHyphen(const QString& title);

// Empty lines above the titles of the printable cover, so that short discs sit in the middle of its
// 25 lines: (25 - count) / 2 rounded half to even, 0 from 25 tracks on.
int CoverPadding(int count);

// The title square's text: padding lines, the album, the artist, an empty line, then one line per track
// ("artist / " in front when artists were split off), each line ended by a line break. trackCells are the
// list's Track cells ("01 Title"); their first three characters are left off.
QString CoverTitlesText(const QString& album, const QString& artist, const QStringList& trackCells,
                        const QStringList& trackArtists, bool artistsSplit);

} // namespace cdwin
