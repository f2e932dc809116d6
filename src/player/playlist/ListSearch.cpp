/*
 * Works out search hits, scroll positions and query text from the arguments alone, keeping no
 * state between calls.
 */
#include "player/playlist/ListSearch.h"

#include <QStringList>
#include <QUrl>

namespace player {

int FindNextMatch(int rowCount, const std::function<QString(int row)>& cell, const QString& text, int lastRow)
{
    if (text.isEmpty())
        return 0;
    for (int row = std::max(0, lastRow) + 1; row <= rowCount; ++row) {
        if (cell(row).contains(text, Qt::CaseInsensitive))
            return row;
    }
    return 0;
}

int GotoSongTop(int row, int visiblePanels, int rowCount)
{
    const int n = visiblePanels + 1;
    if (n <= 0 || row <= visiblePanels)
        return 0;
    // With n = 10, row 25 gives 20 and row 30 gives 30, which the next step takes back to 20, as
    // rows 21 to 30 share a page.
    int top = row / n * n;
    if (row % n == 0)
        top -= n;
    if (rowCount - top < n)
        top = rowCount - n;
    return std::max(0, top);
}

QString AddPlusSign(QString& text)
{
    text.replace(QLatin1Char(' '), QLatin1Char('+'));
    return text;
}

QString SearchQueryWords(const QString& words)
{
    QStringList encoded;
    // Encoding comes first, so a typed "+" is already %2B when the blanks become "+".
    for (const QString& word : words.split(QLatin1Char(' ')))
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(word));
    QString joined = encoded.join(QLatin1Char(' '));
    return AddPlusSign(joined);
}

} // namespace player
