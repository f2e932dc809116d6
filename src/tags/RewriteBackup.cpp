#include "tags/RewriteBackup.h"

#include "tags/RenameNote.h"
#include "tags/SafeRewrite.h"

#include "app/RunFolder.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace saferewrite {

namespace {

// Version 1 saved the whole song; version 2 saves stretches of it, each with its place.
constexpr char kMagicWhole[] = "Korvane song backup 1\n";
constexpr char kMagic[] = "Korvane song backup 2\n";
constexpr int kMagicSize = sizeof kMagic - 1;
static_assert(sizeof kMagicWhole == sizeof kMagic);
const QString kPrefix = QStringLiteral("backup-");

// The header of a backup: the song it belongs to, its size and times, and the stretches whose bytes
// follow it, one after the other.
struct Header {
    QString target;
    qint64 size = 0;
    struct stat times {};
    QList<Span> spans;
    qint64 dataStart = 0;
};

qint64 SavedBytes(const QList<Span>& spans)
{
    qint64 total = 0;
    for (const Span& span : spans)
        total += span.length;
    return total;
}

bool WriteHeader(QFile& file, const QString& target, qint64 size, const struct stat& original,
                 const QList<Span>& spans)
{
    QDataStream out(&file);
    out.writeRawData(kMagic, kMagicSize);
    out << target << size << qint64(original.st_atim.tv_sec) << qint64(original.st_atim.tv_nsec)
        << qint64(original.st_mtim.tv_sec) << qint64(original.st_mtim.tv_nsec) << qint32(spans.size());
    for (const Span& span : spans)
        out << span.offset << span.length;
    return out.status() == QDataStream::Ok;
}

// True for a complete backup: a whole header and exactly the saved bytes after it.
bool ReadHeader(QFile& file, Header& header)
{
    QDataStream in(&file);
    char magic[kMagicSize];
    if (in.readRawData(magic, kMagicSize) != kMagicSize)
        return false;
    const bool whole = std::memcmp(magic, kMagicWhole, kMagicSize) == 0;
    if (!whole && std::memcmp(magic, kMagic, kMagicSize) != 0)
        return false;
    qint64 atime = 0, atimeNs = 0, mtime = 0, mtimeNs = 0;
    in >> header.target >> header.size >> atime >> atimeNs >> mtime >> mtimeNs;
    if (in.status() != QDataStream::Ok || header.target.isEmpty() || header.size < 0)
        return false;
    header.times.st_atim = {static_cast<time_t>(atime), static_cast<long>(atimeNs)};
    header.times.st_mtim = {static_cast<time_t>(mtime), static_cast<long>(mtimeNs)};
    if (whole) {
        header.spans = {{0, header.size}};
    } else {
        qint32 count = 0;
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            Span span;
            in >> span.offset >> span.length;
            if (span.offset < 0 || span.length < 0 || span.length > header.size - span.offset)
                return false;
            header.spans << span;
        }
        if (in.status() != QDataStream::Ok || count < 0)
            return false;
    }
    header.dataStart = file.pos();
    return file.size() == header.dataStart + SavedBytes(header.spans);
}

// A new name in the folder survives a crash only once the folder itself is synced.
bool SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The saved stretches, read from backup at start one after the other, put back where they were in song,
// which is given its old size, synced and given back its times (where we may set them).
bool CopyBack(QFileDevice& backup, qint64 start, const QList<Span>& spans, qint64 size, QFileDevice& song,
              const struct stat& times)
{
    for (const Span& span : spans) {
        if (!song.seek(span.offset) || !CopyRange(backup, start, start + span.length, song))
            return false;
        start += span.length;
    }
    return song.resize(size) && Synced(song) && KeepTimesWhereAllowed(song.handle(), times);
}

bool SameBytes(QFileDevice& backup, qint64 start, const QList<Span>& spans, QFileDevice& song)
{
    constexpr qint64 kBlock = 256 * 1024;
    for (const Span& span : spans) {
        if (!backup.seek(start) || !song.seek(span.offset))
            return false;
        for (qint64 left = span.length; left > 0;) {
            const qint64 want = std::min(kBlock, left);
            const QByteArray saved = backup.read(want);
            if (saved.size() != want || song.read(want) != saved)
                return false;
            left -= want;
        }
        start += span.length;
    }
    return true;
}

enum class Outcome { Done, Restored, Failed };

Outcome RestoreOne(const QString& path, QString& song)
{
    QFile backup(path);
    Header header;
    if (!backup.open(QIODevice::ReadOnly) || !ReadHeader(backup, header))
        return Outcome::Done; // cut off while it was being made: the song was not touched yet
    song = header.target;
    const QFileInfo info(header.target);
    QFile target(header.target);
    if (info.isSymLink() || !info.isFile() || !target.open(QIODevice::ReadWrite))
        return Outcome::Failed;
    if (target.size() == header.size && SameBytes(backup, header.dataStart, header.spans, target))
        return Outcome::Done;
    return CopyBack(backup, header.dataStart, header.spans, header.size, target, header.times) ? Outcome::Restored
                                                                                               : Outcome::Failed;
}

Restored RestoreBackups(const QString& folder)
{
    Restored result;
    const QFileInfoList backups = QDir(folder).entryInfoList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : backups) {
        if (entry.isSymLink())
            continue;
        QString song;
        switch (RestoreOne(entry.filePath(), song)) {
        case Outcome::Restored:
            result.songs << song;
            QFile::remove(entry.filePath());
            break;
        case Outcome::Done:
            QFile::remove(entry.filePath());
            break;
        case Outcome::Failed:
            result.missing << song;
            result.kept << entry.filePath();
            break;
        }
    }
    return result;
}

} // namespace

Backup::~Backup()
{
    if (m_file.isOpen())
        m_file.remove();
}

void Backup::Keep()
{
    // This run's folder goes when the run ends; the copy moves to where the next start looks.
    if (m_file.isOpen())
        m_file.rename(app::NextStartFolder() + QLatin1Char('/') + QFileInfo(m_file).fileName());
    m_file.close();
}

bool Backup::Make(QFileDevice& song, const QString& target, const struct stat& original, const QList<Span>& spans,
                  bool sync)
{
    const QString folder = app::RunFolder();
    for (int attempt = 0; attempt < 8 && !m_file.isOpen(); ++attempt) {
        m_file.setFileName(folder + QLatin1Char('/') + kPrefix +
                           QString::number(QRandomGenerator::global()->generate(), 16));
        m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly);
    }
    m_original = original;
    m_spans = spans.isEmpty() ? QList<Span>{{0, song.size()}} : spans;
    if (!m_file.isOpen() || song.size() != original.st_size ||
        !WriteHeader(m_file, target, song.size(), original, m_spans))
        return false;
    m_dataStart = m_file.pos();
    for (const Span& span : m_spans) {
        if (span.offset < 0 || span.length < 0 || span.offset + span.length > song.size() ||
            !CopyRange(song, span.offset, span.offset + span.length, m_file))
            return false;
    }
    // Unsynced, the copy is at least in the system's hands, where a kill of the program cannot reach it.
    return sync ? Synced(m_file) && SyncFolder(folder) : m_file.flush();
}

bool Backup::PutBack(QFileDevice& song)
{
    return m_file.isOpen() &&
           CopyBack(m_file, m_dataStart, m_spans, static_cast<qint64>(m_original.st_size), song, m_original);
}

Restored RecoverAbandonedRuns()
{
    Restored all;
    app::SweepAbandonedRuns([&all](const QString& folder) {
        RemoveNotedTemporaries(folder);
        const Restored restored = RestoreBackups(folder);
        all.songs << restored.songs;
        all.missing << restored.missing;
        all.kept << restored.kept;
        return restored.kept.isEmpty();
    });
    // Two cut-off runs may both have saved one song: the user hears of each song once.
    all.songs.removeDuplicates();
    all.missing.removeDuplicates();
    return all;
}

} // namespace saferewrite
