#include "tageditor/FolderCells.h"

#include "lookup/LookupState.h"
#include "tags/clsID3.h"

#include <algorithm>
#include <cmath>

namespace tageditor {

QString GenreText(int GenreID, const QString& Genre)
{
    if (!Genre.isEmpty() && (GenreID == 12 || GenreID == 255))
        return Genre;
    return clsID3::GenreName(GenreID);
}

QString DurationText(double seconds, bool store)
{
    if (!(seconds > 0)) {
        if (store)
            lookup::LookupLength = 0;
        return QString();
    }
    if (store)
        lookup::LookupLength = seconds;
    const auto s = static_cast<long long>(std::min(std::trunc(seconds), 1e15));
    long long m = s / 60;
    const long long sec = s - 60 * m;
    const long long h = m / 60;
    m -= 60 * h;
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    const QString ss = QStringLiteral("%1").arg(sec, 2, 10, QLatin1Char('0'));
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(mm, ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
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
    const auto kbps = static_cast<long long>(std::min(std::trunc(bitsPerSecond / 1000), 1e15));
    return QStringLiteral("%1 kbps %2").arg(kbps).arg(encoding == 0 ? QStringLiteral("CBR") : QStringLiteral("VBR"));
}

} // namespace tageditor
