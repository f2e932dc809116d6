/*
 * Decides where the program keeps its data on disk and clears work files out of those folders. The
 * path functions build on AppFolder, which is worked out afresh on every call, so a change to
 * KORVANE_HOME takes effect at once. Seeding copies the bundled assets into that folder, and old
 * fixed Windows paths are mapped onto it, the music folder or the temp folder. The WAV functions
 * share one test, so listing and deleting agree on which files count.
 */
#include "app/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {

// A failed mkpath is not reported: the path comes back either way, so callers find out when they
// open a file in it.
QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

QString AppFolder()
{
    const QString env = qEnvironmentVariable("KORVANE_HOME");
    QString folder = env;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Korvane");
    }
    // A relative KORVANE_HOME is resolved against the current directory. Below, missing parents
    // get default permissions and only the last folder is made owner-only; a folder that already
    // exists keeps the permissions it has.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    // Made for its owner alone: it holds play counts, lists and the database of a person's library.
    if (!QFileInfo::exists(folder) && QDir().mkpath(QFileInfo(folder).absolutePath()))
        QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString ProgramFile(const QString& name) { return AppFolder() + QLatin1Char('/') + name; }

// AppFolder runs first, as part of the argument, so the root already exists with its owner-only
// permissions before mkpath adds the subfolder.
QString TempFolder() { return ensured(AppFolder() + QStringLiteral("/Temp")); }
QString CacheFolder() { return ensured(AppFolder() + QStringLiteral("/Cache")); }
QString TmpFilesFolder() { return ensured(AppFolder() + QStringLiteral("/TmpFiles")); }

QString MyMediaFolder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return music.isEmpty() ? QDir::homePath() : music;
}

QString BundledAssetsFolder()
{
    // The override is returned without checking that the folder exists.
    const QString env = qEnvironmentVariable("KORVANE_ASSETS");
    if (!env.isEmpty())
        return env;
    const QString exeDir = QCoreApplication::applicationDirPath();
    // Installed: <prefix>/bin/korvane with assets in <prefix>/share/korvane.
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/korvane"));
    if (QFileInfo(installed).isDir())
        return installed;
    // Build tree: generated assets sit in <build>/resources.
    QDir dir(exeDir);
    // Looks in the program's own folder and up to three parents, stopping early at the root.
    for (int up = 0; up < 4; ++up) {
        const QString candidate = dir.absoluteFilePath(QStringLiteral("resources/assets"));
        if (QFileInfo(candidate).isDir())
            return candidate;
        if (!dir.cdUp())
            break;
    }
    return QString();
}

void SeedBundledAssets()
{
    const QString source = BundledAssetsFolder();
    if (source.isEmpty())
        return;
    const QString target = AppFolder();
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = QDir(source).relativeFilePath(from);
        const QString to = target + QLatin1Char('/') + relative;
        // A file already in place is kept, so a user's changes survive the next seeding, and a
        // newer bundled copy does not replace it.
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }
}

QString MapFixedPath(const QString& windowsPath)
{
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QString programFiles = QStringLiteral("c:/program files/korvane");
    static const QString myMedia = QStringLiteral("c:/my media");
    // Lower case serves only for comparing; the remainder is cut from p and keeps its case. "C:\My
    // Media\Rock\A.mp3" becomes Rock/A.mp3 under MyMediaFolder().
    const QString lower = p.toLower();
    auto rest = [&](int prefixLength) {
        QString r = p.mid(prefixLength);
        while (r.startsWith(QLatin1Char('/')))
            r.remove(0, 1);
        return r;
    };
    if (lower == programFiles || lower.startsWith(programFiles + QLatin1Char('/'))) {
        const QString r = rest(programFiles.size());
        return r.isEmpty() ? AppFolder() : AppFolder() + QLatin1Char('/') + r;
    }
    if (lower == myMedia || lower.startsWith(myMedia + QLatin1Char('/'))) {
        const QString r = rest(myMedia.size());
        return r.isEmpty() ? MyMediaFolder() : MyMediaFolder() + QLatin1Char('/') + r;
    }
    // Must come after the two longer prefixes, which also start with c:/. "C:\Korvane.log" lands
    // in the temp folder as Korvane.log; paths matching no prefix only get their slashes turned.
    if (lower.startsWith(QStringLiteral("c:/"))) {
        const QString r = rest(2);
        return r.isEmpty() ? TempFolder() : TempFolder() + QLatin1Char('/') + r;
    }
    return p;
}

// Joins one plain file name to folder, or returns an empty string when the name is refused.
// Nothing needs to exist on disk.
QString SafeChildPath(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return QString();
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    // A root already ends in its separator.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    const QString joined = QDir::cleanPath(prefix + name);
    if (!joined.startsWith(prefix))
        return QString();
    return joined;
}

int RemoveWorkFiles(const QString& folder, const QString& suffix)
{
    // QDir takes an empty path as the current directory, whose files would otherwise be deleted.
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !entry.fileName().endsWith(suffix, Qt::CaseInsensitive))
            continue;
        if (QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

namespace {

bool IsWorkFolderWav(const QFileInfo& file)
{
    // Only files directly in the temp folder pass, not those in its subfolders. The suffix is what
    // follows the last dot, so "a.b.WAV" counts.
    return !file.isSymLink() && file.isFile() &&
           file.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0 &&
           QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(QDir(TempFolder()).absolutePath());
}

} // namespace

QStringList WorkFolderWavs()
{
    QStringList wavs;
    const QFileInfoList files =
        QDir(TempFolder()).entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files)
        if (IsWorkFolderWav(file))
            wavs << file.absoluteFilePath();
    return wavs;
}

int RemoveWorkFolderWavs()
{
    int removed = 0;
    for (const QString& wav : WorkFolderWavs())
        removed += QFile::remove(wav) ? 1 : 0;
    return removed;
}

bool RemoveWorkFolderWav(const QString& path)
{
    // False means either that the path failed the test and was left alone, or that the deletion
    // failed.
    return IsWorkFolderWav(QFileInfo(path)) && QFile::remove(path);
}

} // namespace app
