/*
 * Prepares track titles for file names, cuts them at a hyphen and lays out the text of a printed
 * cover.
 */
#include "cd/AlbumTitles.h"

#include "app/CdText.h"
#include "app/RuntimeText.h"

namespace cdwin {

FilteredTitle FilterTrackTitle(const QString& title)
{
    FilteredTitle filtered;
    filtered.text = app::FilterBadChars(title, app::FilterForm::Long);
    // Looks at the unfiltered title, since the filter may already have replaced the separator.
    filtered.separator =
        title.size() > 10 && (title.contains(QLatin1Char('/')) || title.contains(QLatin1Char('-')));
    return filtered;
}

TitleParts SplitAtHyphen(const QString& title)
{
    TitleParts parts;
    const qsizetype hyphen = title.indexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return parts;
    parts.found = true;
    parts.before = title.left(hyphen);
    parts.after = title.mid(hyphen + 1);
    return parts;
}

int CoverPadding(int count)
{
    if (count >= 25)
        return 0;
    // 25.0 keeps the half that integer division would drop: 22 tracks give 1.5 and so 2 lines, 20
    // give 2.5 and also 2.
    return static_cast<int>(app::RoundHalfEven((25.0 - count) / 2.0));
}

QString CoverTitlesText(const QString& album, const QString& artist, const QStringList& trackCells,
                        const QStringList& trackArtists, bool artistsSplit)
{
    const QString lineEnd = QStringLiteral("\n");
    QString text = lineEnd.repeated(CoverPadding(int(trackCells.size())));
    text += album + lineEnd + artist + lineEnd + lineEnd;
    for (qsizetype i = 0; i < trackCells.size(); ++i) {
        if (artistsSplit)
            text += trackArtists.value(i) + QStringLiteral(" / ");
        text += trackCells.at(i).mid(3) + lineEnd;
    }
    return text;
}

} // namespace cdwin
