#include "app/RunFolder.h"

#include "app/AppFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

// A run's folder and its lock; the folder goes before the lock lets go of it.
struct Run {
    QString folder;
    std::unique_ptr<QLockFile> lock;
    ~Run() { QDir(folder).removeRecursively(); }
};

} // namespace

QString RunFolder()
{
    static std::mutex guard;
    static std::map<QString, std::unique_ptr<Run>> runs; // by Runs folder: a test may move the program folder
    const QString parent = RunsFolder();
    std::lock_guard<std::mutex> held(guard);
    std::unique_ptr<Run>& run = runs[parent];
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

QString NextStartFolder()
{
    const QString folder = RunsFolder() + QStringLiteral("/Kept");
    QDir().mkpath(folder);
    return folder;
}

QByteArray RunSealKey()
{
    constexpr qsizetype kSize = 32;
    static std::mutex guard;
    static std::map<QString, QByteArray> keys; // by file: a test may move the program folder
    const QString path = ProgramFile(QStringLiteral("Recovery.key"));
    std::lock_guard<std::mutex> held(guard);
    QByteArray& key = keys[path];
    for (int attempt = 0; key.size() != kSize && attempt < 3; ++attempt) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            key = file.read(kSize + 1);
            if (key.size() == kSize)
                break;
            key.clear();
            QFile::remove(path); // damaged: whatever it sealed cannot be told from a forgery
            continue;
        }
        // Made whole beside its place and renamed in, which never replaces a key another start made first:
        // every run of the folder ends with the same key.
        QTemporaryFile fresh(path + QStringLiteral(".XXXXXX")); // the user's alone
        QByteArray bytes(kSize, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), kSize / 4);
        if (!fresh.open() || fresh.write(bytes) != kSize || !fresh.flush() || ::fsync(fresh.handle()) != 0)
            break;
        if (fresh.rename(path)) {
            fresh.setAutoRemove(false);
            const int folder = ::open(QFile::encodeName(AppFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                ::fsync(folder);
                ::close(folder);
            }
            key = bytes;
        }
    }
    return key.size() == kSize ? key : QByteArray();
}

bool SameSeal(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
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
