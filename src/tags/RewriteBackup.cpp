#include "tags/RewriteBackup.h"

#include "tags/RenameNote.h"
#include "tags/SafeRewrite.h"

#include "app/RunFolder.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace saferewrite {

namespace {

// A backup: this magic, the header's length (4 bytes, big-endian), the header, the saved bytes, and the
// seal over everything before it (app::RunSealKey). Copies without a seal, or whose seal does not match,
// name nothing: a damaged or foreign file never leads start-up to write into a song.
constexpr char kMagic[] = "Korvane song backup 3\n";
constexpr int kMagicSize = sizeof kMagic - 1;
constexpr int kSealSize = 32;
constexpr qint64 kMaxHeader = 64 * 1024; // a path and a few stretches
constexpr qint64 kBlock = 256 * 1024;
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

QByteArray HeadBytes(const QString& target, qint64 size, const struct stat& original, const QList<Span>& spans)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << target << size << qint64(original.st_atim.tv_sec) << qint64(original.st_atim.tv_nsec)
        << qint64(original.st_mtim.tv_sec) << qint64(original.st_mtim.tv_nsec) << qint32(spans.size());
    for (const Span& span : spans)
        out << span.offset << span.length;
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(header.size()), length.data());
    return QByteArray(kMagic, kMagicSize) + length + header;
}

// Copies bytes [from, to) of source to out, sealing them on the way.
bool CopySealed(QFileDevice& source, qint64 from, qint64 to, QFileDevice& out, QMessageAuthenticationCode& seal)
{
    if (!source.seek(from))
        return false;
    for (qint64 left = to - from; left > 0;) {
        const QByteArray block = source.read(std::min(kBlock, left));
        if (block.isEmpty() || out.write(block) != block.size())
            return false;
        seal.addData(block);
        left -= block.size();
    }
    return true;
}

// True when the whole file, up to its last 32 bytes, carries the seal that ends it.
bool SealMatches(QFile& file, const QByteArray& key)
{
    const qint64 sealed = file.size() - kSealSize;
    QMessageAuthenticationCode seal(QCryptographicHash::Sha256, key);
    if (sealed < 0 || !file.seek(0))
        return false;
    for (qint64 left = sealed; left > 0;) {
        const QByteArray block = file.read(std::min(kBlock, left));
        if (block.isEmpty())
            return false;
        seal.addData(block);
        left -= block.size();
    }
    return app::SameSeal(file.read(kSealSize), seal.result());
}

// True for a complete backup of this program folder's runs: sealed, with a whole header and exactly the
// saved bytes after it.
bool ReadHeader(QFile& file, Header& header)
{
    const QByteArray key = app::RunSealKey();
    if (key.isEmpty() || !file.seek(0) || file.read(kMagicSize) != QByteArray(kMagic, kMagicSize))
        return false;
    const QByteArray length = file.read(4);
    if (length.size() != 4)
        return false;
    const qint64 headerSize = qFromBigEndian<quint32>(length.constData());
    header.dataStart = kMagicSize + 4 + headerSize;
    if (headerSize > kMaxHeader || header.dataStart + kSealSize > file.size() || !SealMatches(file, key) ||
        !file.seek(kMagicSize + 4))
        return false;
    QDataStream in(file.read(headerSize));
    qint64 atime = 0, atimeNs = 0, mtime = 0, mtimeNs = 0;
    qint32 count = 0;
    in >> header.target >> header.size >> atime >> atimeNs >> mtime >> mtimeNs >> count;
    if (in.status() != QDataStream::Ok || header.target.isEmpty() || header.size < 0 || count < 0)
        return false;
    header.times.st_atim = {static_cast<time_t>(atime), static_cast<long>(atimeNs)};
    header.times.st_mtim = {static_cast<time_t>(mtime), static_cast<long>(mtimeNs)};
    const qint64 saved = file.size() - kSealSize - header.dataStart;
    qint64 total = 0;
    for (qint32 i = 0; i < count; ++i) {
        Span span;
        in >> span.offset >> span.length;
        if (in.status() != QDataStream::Ok || span.offset < 0 || span.length < 0 ||
            span.length > header.size - span.offset || span.length > saved - total)
            return false;
        total += span.length;
        header.spans << span;
    }
    return in.atEnd() && total == saved;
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
        return Outcome::Done; // cut off while it was being made (the song was not touched yet), or not ours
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
    const QByteArray key = app::RunSealKey();
    if (!m_file.isOpen() || key.isEmpty() || song.size() != original.st_size)
        return false;
    const QByteArray head = HeadBytes(target, song.size(), original, m_spans);
    QMessageAuthenticationCode seal(QCryptographicHash::Sha256, key);
    seal.addData(head);
    if (m_file.write(head) != head.size())
        return false;
    m_dataStart = head.size();
    for (const Span& span : m_spans) {
        if (span.offset < 0 || span.length < 0 || span.offset + span.length > song.size() ||
            !CopySealed(song, span.offset, span.offset + span.length, m_file, seal))
            return false;
    }
    if (m_file.write(seal.result()) != kSealSize)
        return false;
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
