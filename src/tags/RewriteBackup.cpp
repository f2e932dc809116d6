#include "tags/RewriteBackup.h"

#include "tags/RenameNote.h"
#include "tags/SafeRewrite.h"

#include "app/RunFolder.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace saferewrite {

namespace {

// A backup: this magic, the header's length (4 bytes, big-endian), the header, the saved bytes, and last a
// trailer: the length of everything before it (8 bytes) and a CRC-32 of the magic, the header and that
// length (4 bytes), both big-endian. A copy cut off before its trailer, or whose header changed, does not
// check: start-up neither uses nor deletes it. The saved bytes themselves are not summed: the system
// copies them without their passing through the program, and summing them would cost as much as the copy.
constexpr char kMagic[] = "Korvane song backup 4\n";
constexpr int kMagicSize = sizeof kMagic - 1;
constexpr int kTrailerSize = 12;
// Earlier layouts, still put back when whole. 3: as this one with a 32-byte seal in place of the trailer
// (whose key is gone: its length tells it whole, as for 2); 2: the magic and header as one stream, then
// the saved bytes; 1: as 2 with the whole song saved and no stretches in the header.
constexpr char kMagicSealed[] = "Korvane song backup 3\n";
constexpr char kMagicSpans[] = "Korvane song backup 2\n";
constexpr char kMagicWhole[] = "Korvane song backup 1\n";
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

// The trailer of a backup whose head is head and whose saved bytes end at end.
QByteArray Trailer(const QByteArray& head, qint64 end)
{
    QByteArray trailer(kTrailerSize, '\0');
    qToBigEndian<qint64>(end, trailer.data());
    uLong sum = ::crc32(0L, reinterpret_cast<const Bytef*>(head.constData()), static_cast<uInt>(head.size()));
    sum = ::crc32(sum, reinterpret_cast<const Bytef*>(trailer.constData()), 8);
    qToBigEndian<quint32>(static_cast<quint32>(sum), trailer.data() + 8);
    return trailer;
}

// The song's name, size, times and (from layout 2 on) stretches, read from in; total is the sum of the
// stretches' lengths.
bool ReadFields(QDataStream& in, bool spans, Header& header, qint64& total)
{
    qint64 atime = 0, atimeNs = 0, mtime = 0, mtimeNs = 0;
    qint32 count = 1;
    in >> header.target >> header.size >> atime >> atimeNs >> mtime >> mtimeNs;
    if (spans)
        in >> count;
    if (in.status() != QDataStream::Ok || header.target.isEmpty() || header.size < 0 || count < 0)
        return false;
    header.times.st_atim = {static_cast<time_t>(atime), static_cast<long>(atimeNs)};
    header.times.st_mtim = {static_cast<time_t>(mtime), static_cast<long>(mtimeNs)};
    total = 0;
    for (qint32 i = 0; i < count; ++i) {
        Span span{0, header.size};
        if (spans)
            in >> span.offset >> span.length;
        if (in.status() != QDataStream::Ok || span.offset < 0 || span.length < 0 ||
            span.length > header.size - span.offset || span.length > std::numeric_limits<qint64>::max() - total)
            return false;
        total += span.length;
        header.spans << span;
    }
    return true;
}

// True for a backup that checks complete: in this layout, its trailer in place and matching its header;
// in an earlier one, its header's stretches adding up to its length. Only such a copy is put back.
bool ReadHeader(QFile& file, Header& header)
{
    if (!file.seek(0))
        return false;
    const QByteArray magic = file.read(kMagicSize);
    const bool checked = magic == kMagic;
    const bool sealed = magic == kMagicSealed;
    const bool spans = checked || sealed || magic == kMagicSpans;
    if (!spans && magic != kMagicWhole)
        return false;
    qint64 total = 0;
    qint64 end = file.size(); // where the saved bytes end
    if (!checked && !sealed) {
        // One stream: the header ends where its last field does.
        QDataStream in(file.read(kMaxHeader));
        if (!ReadFields(in, spans, header, total))
            return false;
        header.dataStart = kMagicSize + in.device()->pos();
        return end - header.dataStart == total;
    }
    const QByteArray length = file.read(4);
    if (length.size() != 4)
        return false;
    const qint64 headerSize = qFromBigEndian<quint32>(length.constData());
    const QByteArray fields = headerSize <= kMaxHeader ? file.read(headerSize) : QByteArray();
    if (fields.size() != headerSize || headerSize == 0)
        return false;
    header.dataStart = kMagicSize + 4 + headerSize;
    if (sealed) {
        end -= kSealSize;
    } else {
        end -= kTrailerSize;
        if (end < header.dataStart || !file.seek(end) ||
            file.read(kTrailerSize) != Trailer(magic + length + fields, end))
            return false;
    }
    QDataStream in(fields);
    return ReadFields(in, true, header, total) && in.atEnd() && end - header.dataStart == total;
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

// True when the saved stretches hold every byte the song had at size and lacks now, past its current end:
// otherwise putting the copy back would leave a run of zeros in the song (or grow it to whatever size a
// damaged header of an unchecked layout claims).
bool HoldsWhatTheSongLacks(QList<Span> spans, qint64 current, qint64 size)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
    qint64 whole = current; // the song is whole up to here once the stretches are back
    for (const Span& span : std::as_const(spans)) {
        if (span.offset <= whole)
            whole = std::max(whole, span.offset + span.length);
    }
    return whole >= size;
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

enum class Outcome { Unchecked, Done, Restored, Failed };

Outcome RestoreOne(const QString& path, QString& song)
{
    QFile backup(path);
    Header header;
    if (!backup.open(QIODevice::ReadOnly) || !ReadHeader(backup, header))
        return Outcome::Unchecked; // cut off while it was being made, damaged, or not a copy at all
    song = header.target;
    const QFileInfo info(header.target);
    QFile target(header.target);
    if (info.isSymLink() || !info.isFile() || !target.open(QIODevice::ReadWrite))
        return Outcome::Failed;
    if (target.size() == header.size && SameBytes(backup, header.dataStart, header.spans, target))
        return Outcome::Done;
    if (!HoldsWhatTheSongLacks(header.spans, target.size(), header.size))
        return Outcome::Failed;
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
            result.kept << app::KeepForNextStart(entry.filePath());
            break;
        case Outcome::Unchecked:
            result.unchecked << app::KeepForNextStart(entry.filePath());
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
    // This run's folder goes when the run ends; the copy moves to where the next start looks, or where it
    // cannot, the folder stays with it.
    if (!m_file.isOpen())
        return;
    m_file.close();
    if (app::KeepForNextStart(m_file.fileName()) == m_file.fileName())
        app::LeaveRunFolderAtExit();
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
    if (!m_file.isOpen() || song.size() != original.st_size)
        return false;
    const QByteArray head = HeadBytes(target, song.size(), original, m_spans);
    if (m_file.write(head) != head.size())
        return false;
    m_dataStart = head.size();
    qint64 end = m_dataStart;
    for (const Span& span : m_spans) {
        if (span.offset < 0 || span.length < 0 || span.offset + span.length > song.size() ||
            !CopyRange(song, span.offset, span.offset + span.length, m_file))
            return false;
        end += span.length;
    }
    // The trailer last: until it is in place, the copy does not check and start-up never uses it.
    const QByteArray trailer = Trailer(head, end);
    if (m_file.pos() != end || m_file.write(trailer) != kTrailerSize)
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
        const bool notesMoved = RemoveNotedTemporaries(folder, all.unchecked, all.leftovers);
        const Restored restored = RestoreBackups(folder);
        all.songs << restored.songs;
        all.missing << restored.missing;
        all.kept << restored.kept;
        all.unchecked << restored.unchecked;
        // The folder goes once whatever it kept has moved out of it.
        const QString here = QFileInfo(folder).absoluteFilePath();
        const auto inHere = [&here](const QString& path) { return QFileInfo(path).absolutePath() == here; };
        return notesMoved && std::none_of(restored.kept.begin(), restored.kept.end(), inHere) &&
               std::none_of(restored.unchecked.begin(), restored.unchecked.end(), inHere);
    });
    // Two cut-off runs may both have saved one song, and what a run's folder kept may be looked at again in
    // the folder it moved to: the user hears of each once.
    all.songs.removeDuplicates();
    all.missing.removeDuplicates();
    all.kept.removeDuplicates();
    all.unchecked.removeDuplicates();
    all.leftovers.removeDuplicates();
    return all;
}

} // namespace saferewrite
