#include "tags/RenameNote.h"

#include "app/RunFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

namespace saferewrite {

namespace {

const QString kPrefix = QStringLiteral("renaming-");
constexpr qsizetype kSealSize = 32;

// The seal of a note's name with the program folder's key; empty without a key.
QByteArray Seal(const QByteArray& name)
{
    const QByteArray key = app::RunSealKey();
    return key.isEmpty() ? QByteArray() : QMessageAuthenticationCode::hash(name, key, QCryptographicHash::Sha256);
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
    const QByteArray name = QFile::encodeName(temporary);
    const QByteArray seal = Seal(name);
    const QByteArray note = name + seal;
    if (!m_note.isOpen() || seal.isEmpty() || m_note.write(note) != note.size() || !m_note.flush())
        return {};
    return temporary;
}

void RemoveNotedTemporaries(const QString& folder)
{
    const QFileInfoList notes = QDir(folder).entryInfoList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : notes) {
        QFile note(entry.filePath());
        if (entry.isSymLink() || !note.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = note.read(4096 + kSealSize);
        const QByteArray name = bytes.chopped(std::min(kSealSize, bytes.size()));
        if (name.isEmpty() || !app::SameSeal(Seal(name), bytes.mid(name.size())))
            continue; // damaged, or not written by a run of ours: it names nothing
        const QString temporary = QFile::decodeName(name);
        if (LooksLikeOurs(temporary))
            QFile::remove(temporary);
    }
}

} // namespace saferewrite
