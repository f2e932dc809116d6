/*
 * Turns the list from FuzzSeeds() into numbered files, seed0 onwards, and gives up with false at
 * the first failed write.
 */
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>

bool WriteFuzzSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    const std::vector<QByteArray> seeds = FuzzSeeds();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        QFile file(QStringLiteral("%1/seed%2").arg(folder).arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(seeds[i]) != seeds[i].size())
            return false;
    }
    return true;
}
