#include "tags/RenameNote.h"

#include "app/RunFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>

namespace saferewrite {

namespace {

const QString kPrefix = QStringLiteral("renaming-");

// A note: this magic, the temporary's name, and last the name's length and a CRC-32 of the magic and the
// name (4 bytes each, big-endian). A note cut off or changed does not check and names nothing. Earlier
// notes (the name alone, or the name and a 32-byte seal) cannot be checked either.
constexpr char kMagic[] = "Korvane rename note 2\n";
constexpr qsizetype kMagicSize = sizeof kMagic - 1;
constexpr qsizetype kTrailerSize = 8;
constexpr qsizetype kMaxNote = 64 * 1024;

QByteArray Trailer(const QByteArray& body)
{
    QByteArray trailer(kTrailerSize, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(body.size() - kMagicSize), trailer.data());
    const uLong sum = ::crc32(0L, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()));
    qToBigEndian<quint32>(static_cast<quint32>(sum), trailer.data() + 4);
    return trailer;
}

// The name a note holds when it checks complete; empty otherwise.
QByteArray CheckedName(const QByteArray& note)
{
    if (note.size() <= kMagicSize + kTrailerSize || !note.startsWith(kMagic))
        return {};
    const QByteArray body = note.chopped(kTrailerSize);
    return note.right(kTrailerSize) == Trailer(body) ? body.mid(kMagicSize) : QByteArray();
}

QString RandomText(int length)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return text;
}

// The name NoteTemporary gives, a regular file of its own (a link is never followed).
bool LooksLikeOurs(const QString& path)
{
    static const QRegularExpression kName(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}$"));
    struct stat info {};
    return QDir::isAbsolutePath(path) && kName.match(QFileInfo(path).fileName()).hasMatch() &&
           ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file beside a song that a note which does not check seems to name, for the user to look at: read as
// this layout or an earlier one, the first reading that is an existing file of the temporaries' form.
QString SeeminglyNamed(const QByteArray& note)
{
    const QByteArray body = note.startsWith(kMagic) ? note.mid(kMagicSize) : note;
    for (const QByteArray& name : {body.chopped(std::min(kTrailerSize, body.size())), body,
                                   body.chopped(std::min<qsizetype>(32, body.size()))}) {
        const QString path = QFile::decodeName(name);
        if (!name.isEmpty() && !name.contains('\0') && LooksLikeOurs(path))
            return path;
    }
    return {};
}

} // namespace

RenameNote::~RenameNote()
{
    if (m_note.isOpen())
        m_note.remove();
}

QString RenameNote::NoteTemporary(const QString& song)
{
    const QFileInfo info(song);
    const QString temporary =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + RandomText(6);
    const QString folder = app::RunFolder();
    for (int attempt = 0; attempt < 8 && !m_note.isOpen(); ++attempt) {
        m_note.setFileName(folder + QLatin1Char('/') + kPrefix + RandomText(8));
        m_note.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    // Not synced: the note has to outlive the process, not the system, like the temporary it names.
    const QByteArray body = QByteArray(kMagic, kMagicSize) + QFile::encodeName(temporary);
    const QByteArray note = body + Trailer(body);
    if (!m_note.isOpen() || m_note.write(note) != note.size() || !m_note.flush())
        return {};
    return temporary;
}

bool RemoveNotedTemporaries(const QString& folder, QStringList& unchecked, QStringList& named)
{
    bool allMoved = true;
    const QString here = QFileInfo(folder).absoluteFilePath();
    const QFileInfoList notes = QDir(folder).entryInfoList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : notes) {
        if (entry.isSymLink())
            continue;
        // A note that cannot be read reads as empty: it does not check, and is kept like any such note.
        QFile note(entry.filePath());
        const QByteArray bytes = note.open(QIODevice::ReadOnly) ? note.read(kMaxNote + 1) : QByteArray();
        note.close();
        const QByteArray name = bytes.size() <= kMaxNote ? CheckedName(bytes) : QByteArray();
        if (!name.isEmpty()) {
            const QString temporary = QFile::decodeName(name);
            if (LooksLikeOurs(temporary))
                QFile::remove(temporary);
            continue;
        }
        // It names nothing the program may act on, and may be all that tells of a copy of a song beside it.
        const QString seemingly = SeeminglyNamed(bytes);
        if (!seemingly.isEmpty())
            named << seemingly;
        const QString kept = app::KeepForNextStart(entry.filePath());
        unchecked << kept;
        allMoved = allMoved && QFileInfo(kept).absolutePath() != here;
    }
    return allMoved;
}

} // namespace saferewrite
