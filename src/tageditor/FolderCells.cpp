/*
 * Turns tag and stream values into short texts, each function working on its own. The two numeric
 * ones can also leave their unrounded value in the lookup state, and reset it to 0 for unusable
 * input so that no earlier file's value remains.
 */
#include "tageditor/FolderCells.h"

#include "lookup/LookupState.h"
#include "tags/clsID3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tageditor {

QString GenreText(int GenreID, const QString& Genre)
{
    if (!Genre.isEmpty() && (GenreID == 12 || GenreID == 255))
        return Genre;
    return clsID3::GenreName(GenreID);
}

QString DurationText(double seconds, bool store)
{
    // Written as a negation so that NaN is caught too.
    if (!(seconds > 0)) {
        if (store)
            lookup::LookupLength = 0;
        return QString();
    }
    if (store)
        lookup::LookupLength = seconds;
    // The cap keeps the cast defined for huge or infinite values. 3725.9 becomes 3725, then 62
    // minutes and 5 seconds, then "1:02:05".
    const auto s = static_cast<long long>(std::min(std::trunc(seconds), 1e15));
    long long m = s / 60;
    const long long sec = s - 60 * m;
    const long long h = m / 60;
    m -= 60 * h;
    // Written in one step: a fill writes one of these per file.
    char text[64];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, sec);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", m, sec);
    return QString::fromLatin1(text);
}

QString BitRateText(double bitsPerSecond, int encoding, bool store)
{
    if (!(bitsPerSecond > 0)) {
        if (store)
            lookup::LookupBitRate = 0;
        return QString();
    }
    if (store)
        lookup::LookupBitRate = bitsPerSecond;
    // Fractions are dropped, not rounded: 191999 gives 191.
    const auto kbps = static_cast<long long>(std::min(std::trunc(bitsPerSecond / 1000), 1e15));
    char text[64];
    std::snprintf(text, sizeof text, "%lld kbps %s", kbps, encoding == 0 ? "CBR" : "VBR");
    return QString::fromLatin1(text);
}

} // namespace tageditor
