/*
 * Writes an audio disc as a raw .bin plus a cue sheet, tracking progress in the caller's
 * BurnStatus. The target is checked first, then silence and each converted track go into the .bin
 * while the start sector of each track is noted. The sheet can only be built from those starts
 * once the last track is in. Both files are QSaveFiles, so nothing shows under the final names
 * until the commits at the end, and a return before them discards the work.
 */
#include "burner/CdImageTarget.h"

#include "savefile/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace burner {

namespace {

constexpr int PregapSectors = 2 * SectorsPerSecond;

// Sectors as mm:ss:ff, the last part being the sectors left over within a second. PregapSectors
// gives 00:02:00.
QString Msf(qint64 sectors)
{
    return QStringLiteral("%1:%2:%3")
        .arg(sectors / SectorsPerSecond / 60, 2, 10, QLatin1Char('0'))
        .arg(sectors / SectorsPerSecond % 60, 2, 10, QLatin1Char('0'))
        .arg(sectors % SectorsPerSecond, 2, 10, QLatin1Char('0'));
}

QByteArray CueSheet(const QString& binName, const std::vector<qint64>& trackStarts)
{
    QString cue = QStringLiteral("FILE \"%1\" BINARY\r\n").arg(binName);
    for (size_t i = 0; i < trackStarts.size(); ++i) {
        cue += QStringLiteral("  TRACK %1 AUDIO\r\n").arg(int(i) + 1, 2, 10, QLatin1Char('0'));
        // Only track 1 has a gap in front of it in the .bin. Later tracks follow the one before
        // directly, so INDEX 01 alone describes them.
        if (i == 0)
            cue += QStringLiteral("    INDEX 00 00:00:00\r\n");
        cue += QStringLiteral("    INDEX 01 %1\r\n").arg(Msf(trackStarts[i]));
    }
    return cue.toUtf8();
}

} // namespace

QString ImageBinPath(const QString& cuePath)
{
    // Only the last suffix is replaced: live.set1.cue goes with live.set1.bin.
    const QFileInfo cue(cuePath);
    return cue.dir().filePath(cue.completeBaseName() + QStringLiteral(".bin"));
}

bool ImageTargetBlank(const QString& cuePath)
{
    const QFileInfo cue(cuePath);
    // The cue sheet names the .bin in double quotes, which a name cannot hold.
    if (cuePath.isEmpty() || cue.fileName().contains(QLatin1Char('"')) || cue.completeBaseName().isEmpty())
        return false;
    // exists() follows links and is false for a dangling one, so links are asked for separately.
    return cue.dir().exists() && !cue.exists() && !cue.isSymLink() && !QFileInfo(ImageBinPath(cuePath)).exists()
           && !QFileInfo(ImageBinPath(cuePath)).isSymLink();
}

bool WriteCdImage(const QString& cuePath, const QStringList& tracks, BurnStatus& status, QString& error)
{
    status.phase = BurnStatus::Preparing;
    status.done = 0;
    status.total = PregapSectors + EstimatedSectors(tracks);
    if (!ImageTargetBlank(cuePath)) {
        error = QStringLiteral("The image exists already or its folder is missing");
        return false;
    }
    QSaveFile bin(ImageBinPath(cuePath));
    if (!bin.open(QIODevice::WriteOnly)) {
        error = bin.errorString();
        return false;
    }
    status.phase = BurnStatus::Writing;
    const QByteArray pregap(PregapSectors * SectorBytes, '\0');
    if (bin.write(pregap) != pregap.size()) {
        error = bin.errorString();
        return false;
    }
    qint64 written = PregapSectors;
    status.done = written;
    std::vector<qint64> starts;
    for (const QString& track : tracks) {
        // Taken before the track is written, so it is the track's first sector. At 75 sectors a
        // second, a first track of 1000 sectors puts the second at 1150, which is 00:15:25.
        starts.push_back(written);
        const qint64 sectors = WriteCdAudio(
            track, bin,
            [&](qint64 trackSectors) {
                status.done = written + trackSectors;
                // The total began as an estimate. It grows with a longer track so that done never
                // passes it.
                if (status.done > status.total)
                    status.total = status.done.load();
                return !status.cancel;
            },
            error);
        if (sectors < 0)
            return false;
        written += sectors;
    }
    status.total = written;
    status.done = written;
    status.phase = BurnStatus::Closing;
    QSaveFile cue(cuePath);
    const QByteArray sheet = CueSheet(QFileInfo(bin.fileName()).fileName(), starts);
    // Last look at cancel before a file gets its final name.
    if (status.cancel || !cue.open(QIODevice::WriteOnly) || cue.write(sheet) != sheet.size()) {
        error = status.cancel ? QStringLiteral("Stopped") : cue.errorString();
        return false;
    }
    // The .bin goes first, so a sheet never appears without its data. If the sheet then fails, the
    // .bin is removed, as ImageTargetBlank would refuse a second try beside it.
    if (const savefile::Result written = savefile::Commit(bin); !written.ok()) {
        error = written.error;
        return false;
    }
    if (const savefile::Result written = savefile::Commit(cue); !written.ok()) {
        error = written.error;
        QFile::remove(ImageBinPath(cuePath));
        return false;
    }
    return true;
}

} // namespace burner
