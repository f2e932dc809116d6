#include "app/RunFolder.h"

#include "app/AppFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace app {

namespace {

QString RunsFolder() { return TempFolder() + QStringLiteral("/Runs"); }

const QString kLockSuffix = QStringLiteral(".lock");

// The lock at path when no running instance holds it (a lock whose process is gone is taken over).
std::unique_ptr<QLockFile> TakeLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // stale only when its process is gone: a run may last for days
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// A run's folder and its lock; the folder goes before the lock lets go of it, unless it is left for the
// next start.
struct Run {
    QString folder;
    std::unique_ptr<QLockFile> lock;
    bool left = false;
    ~Run()
    {
        if (!left)
            QDir(folder).removeRecursively();
    }
};

// This process's runs, by Runs folder: a test may move the program folder.
struct Runs {
    std::mutex guard;
    std::map<QString, std::unique_ptr<Run>> byParent;
};

Runs& OwnRuns()
{
    static Runs runs;
    return runs;
}

} // namespace

QString RunFolder()
{
    Runs& runs = OwnRuns();
    const QString parent = RunsFolder();
    std::lock_guard<std::mutex> held(runs.guard);
    std::unique_ptr<Run>& run = runs.byParent[parent];
    for (int attempt = 0; !run && attempt < 8 && QDir().mkpath(parent); ++attempt) {
        const QString id = QStringLiteral("%1-%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // The lock first: a folder is never seen without the lock of the run that makes it.
        std::unique_ptr<QLockFile> lock = TakeLock(parent + QLatin1Char('/') + id + kLockSuffix);
        if (lock && QDir(parent).mkdir(id))
            run.reset(new Run{parent + QLatin1Char('/') + id, std::move(lock)});
    }
    if (!run)
        return TempFolder();
    QDir().mkpath(run->folder); // made again should someone have removed it
    return run->folder;
}

void LeaveRunFolderAtExit()
{
    Runs& runs = OwnRuns();
    std::lock_guard<std::mutex> held(runs.guard);
    const auto run = runs.byParent.find(RunsFolder());
    if (run != runs.byParent.end() && run->second)
        run->second->left = true;
}

QString NextStartFolder()
{
    const QString folder = RunsFolder() + QStringLiteral("/Kept");
    QDir().mkpath(folder);
    return folder;
}

QString KeepForNextStart(const QString& file)
{
    const QString folder = NextStartFolder();
    const QFileInfo info(file);
    if (info.absolutePath() == QDir(folder).absolutePath())
        return file;
    // Kept files of several runs may share a name: a number keeps them apart.
    QString kept = folder + QLatin1Char('/') + info.fileName();
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n) {
        if (n > 1000)
            return file;
        kept = folder + QLatin1Char('/') + info.fileName() + QLatin1Char('-') + QString::number(n);
    }
    return QFile::rename(file, kept) ? kept : file;
}

int SweepAbandonedRuns(const std::function<bool(const QString& folder)>& salvage)
{
    const QDir parent(RunsFolder());
    QSet<QString> ids;
    for (const QString& name : parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        ids.insert(name);
    for (const QString& name : parent.entryList({QLatin1Char('*') + kLockSuffix}, QDir::Files | QDir::Hidden))
        ids.insert(name.chopped(kLockSuffix.size()));
    // Newest first: when two cut-off runs saved the same file, the oldest copy, made before either touched
    // it, is put back last and stays.
    std::vector<std::pair<QDateTime, QString>> byAge;
    for (const QString& id : std::as_const(ids)) {
        const QFileInfo folder(parent.filePath(id));
        byAge.emplace_back(folder.birthTime().isValid() ? folder.birthTime() : folder.lastModified(), id);
    }
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int removed = 0;
    for (const auto& [made, id] : byAge) {
        const std::unique_ptr<QLockFile> lock = TakeLock(parent.filePath(id + kLockSuffix));
        if (!lock)
            continue; // a running instance's
        const QFileInfo folder(parent.filePath(id));
        if (folder.isSymLink() || !folder.isDir())
            continue; // a stale lock alone, removed as it is let go (and a link is never followed)
        if ((!salvage || salvage(folder.filePath())) && QDir(folder.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace app
