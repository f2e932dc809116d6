/*
 * Holds the rules the pickers share for choosing files and folders. BuildFilePattern turns the
 * ticked type boxes into one text such as "*.MP3;*.WAV", which ListMatchingFiles splits into
 * wildcards and PassesExtensionMatch searches directly. The other functions answer single
 * questions about a path, a name or a size.
 */
#include "filepick/FilePattern.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace filepick {

namespace {

// The place of the AIFF type in app::FileTypeNames; it must move with that table.
constexpr int AiffIndex = 20;

QStringList AiffExtensions(AiffPieces aiff)
{
    switch (aiff) {
    case AiffPieces::Aif:
        return {QStringLiteral("AIF")};
    case AiffPieces::AifThenAiff:
        return {QStringLiteral("AIF"), QStringLiteral("AIFF")};
    case AiffPieces::Aiff:
        break;
    }
    return {QStringLiteral("AIFF")};
}

constexpr QDir::SortFlags ListingOrder = QDir::Name | QDir::IgnoreCase;

} // namespace

QString BuildFilePattern(const FilterBoxes& boxes, AiffPieces aiff)
{
    QString pattern;
    for (int i = 0; i < app::FileTypeCount; ++i) {
        if (boxes[size_t(i)] == 0)
            continue;
        const QStringList extensions =
            i == AiffIndex ? AiffExtensions(aiff) : QStringList{QString::fromLatin1(app::FileTypeNames[size_t(i)])};
        // Only type 0 goes without a separator, so a pattern that starts with a later type begins
        // with ";". ListMatchingFiles skips the empty part this leaves.
        for (const QString& extension : extensions)
            pattern += (i == 0 ? QString() : QStringLiteral(";")) + QStringLiteral("*.") + extension;
    }
    return pattern;
}

bool PassesExtensionMatch(const QString& name, const QString& pattern)
{
    if (pattern.size() < 2 || name.isEmpty())
        return false;
    // Only the last three characters are compared, so "song.aiff" is looked up as "iff" and found
    // inside "*.AIFF".
    return pattern.indexOf(name.right(3), 1, Qt::CaseInsensitive) >= 1;
}

QStringList ListMatchingFiles(const QString& folder, const QString& pattern)
{
    const QStringList filters = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (filters.isEmpty() || folder.isEmpty())
        return {};
    return QDir(folder).entryList(filters, QDir::Files, ListingOrder);
}

QStringList ListSubFolders(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, ListingOrder))
        paths << dir.filePath(name);
    return paths;
}

QString JoinFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool IsDriveRoot(const QString& path)
{
    // Cleaning removes a trailing slash, so both spellings of a mount point compare equal.
    const QString clean = QDir::cleanPath(path);
    if (clean == QDir::rootPath())
        return true;
    const QStorageInfo volume(clean);
    return volume.isValid() && QDir::cleanPath(volume.rootPath()) == clean;
}

bool EndsInWma(const QString& name)
{
    return name.right(3).compare(QLatin1String("WMA"), Qt::CaseInsensitive) == 0;
}

bool PassesSizeFilter(qint64 bytes, int ignoreIndex)
{
    static constexpr double Thresholds[SizeFilterCount] = {0.0, 0.5, 1.0, 1.5, 2.0};
    if (bytes <= 0)
        return false;
    // Index 0 or one outside the table sets no limit, but empty files were already refused above.
    if (ignoreIndex <= 0 || ignoreIndex >= SizeFilterCount)
        return true;
    // Index 2 asks for 1.0: a file of 1048576 bytes passes, one byte less does not.
    return double(bytes) / 1048576.0 >= Thresholds[ignoreIndex];
}

qint64 FileLength(const QString& path)
{
    const QFileInfo info(path);
    // A folder or missing file gives 0, which PassesSizeFilter refuses.
    return info.isFile() ? info.size() : 0;
}

} // namespace filepick
