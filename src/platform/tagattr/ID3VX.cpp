/*
 * Gives access to a music file's named attributes by index, raises an event for what it reads and
 * writes changes back through the back-end that suits the file. Reads go through Reading, which
 * picks the open scope, a kept session whose file has not changed, or a fresh session. Edits go
 * through Change, which alters the scope's session and leaves the writing to CommitUpdate, or else
 * opens, changes and saves in one call. Binary values reach handlers through one reused working
 * file, linked under a new name for the length of an event.
 */
#include "tagattr/ID3VX.h"

#include "app/RunFolder.h"
#include "tagattr/AsfAttributes.h"
#include "tagattr/Mp3Attributes.h"
#include "tags/SafeRewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <optional>

namespace tagattr {
namespace {

constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int TextType = 1;

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The prefix's last path part with only safe characters, for the extracted files' names.
QString SafeBaseName(const QString& prefix)
{
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    // Both kinds of slash separate parts, so "C:\art\My Cover!" gives "MyCover". A prefix that
    // ends in a slash, or whose last part has no permitted character, falls back to "attribute".
    QString base = prefix.section(separator, -1);
    base.remove(unsafe);
    return base.isEmpty() ? QStringLiteral("attribute") : base;
}

} // namespace

// A file's attributes held open, with the list last read from them (until the next change; binary values
// without their bytes) and, outside a scope, the file's identity when it was opened.
struct ID3VX::Held {
    QString path;
    std::unique_ptr<AttributeSession> session;
    std::optional<QList<TagAttribute>> list;
    struct stat file {};

    const QList<TagAttribute>& List()
    {
        if (!list)
            list = session->Read(false);
        return *list;
    }
};

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    // The inode tells a file replaced by a rename from the old one, and the change time catches a
    // rewrite in place whose modification time was set back.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

struct ID3VX::PictureFile {
    QString path;
    struct stat file {};
    QByteArray bytes;
};

ID3VX::ID3VX(QObject* parent) : QObject(parent), m_Mp3(std::make_unique<Mp3Attributes>()) {}

ID3VX::~ID3VX()
{
    // The body runs before the members are destroyed, so the descriptor is closed before the
    // temporary folder is removed.
    if (m_ValueFile >= 0)
        ::close(m_ValueFile);
}

AttributeBackend* ID3VX::BackendFor(const QString& path)
{
    // One instance serves all objects, as it has no settings. The MP3 back-end belongs to the
    // object because it carries the genre rule.
    static AsfAttributes asf;
    // Content is tested before the name, so an ASF file called "song.mp3" still goes to the ASF
    // back-end.
    if (AsfAttributes::IsAsf(path))
        return &asf;
    if (Mp3Attributes::IsMp3(path))
        return m_Mp3.get();
    return nullptr;
}

// The result stays owned by this object and is valid until the scope or reader behind it is reset,
// which edits, a read of another file or the end of a scope can do. Paths are compared as text, so
// a scope is found by the spelling it was begun with.
ID3VX::Held* ID3VX::Reading(const QString& path)
{
    if (m_Scope && path == m_Scope->path)
        return m_Scope.get();
    // An update re-reads the song after each write: while the file is unchanged, its attributes are those
    // read last.
    struct stat now {};
    // The identity is taken before the file is opened. If the file changes in between, the stored
    // identity is the older one and the next read opens the file again.
    const bool found = ::stat(QFile::encodeName(path).constData(), &now) == 0;
    if (found && m_Reader && m_Reader->path == path && SameFile(now, m_Reader->file))
        return m_Reader.get();
    m_Reader.reset();
    AttributeBackend* backend = BackendFor(path);
    if (!backend)
        return nullptr;
    m_Reader = std::make_unique<Held>(Held{path, backend->Open(path), {}, {}});
    if (found)
        m_Reader->file = now;
    else
        m_Reader->file.st_ino = 0; // never the same as a file found later
    return m_Reader.get();
}

int ID3VX::Change(const QString& path, const std::function<bool(AttributeSession&)>& change)
{
    if (m_Scope && path == m_Scope->path) {
        // The cached list goes even if the change then fails, so the next read asks the session
        // afresh.
        m_Scope->list.reset();
        return change(*m_Scope->session) ? Done : Failed; // the commit writes
    }
    m_Reader.reset(); // the file is about to change
    AttributeBackend* backend = BackendFor(path);
    if (!backend)
        return Failed;
    const std::unique_ptr<AttributeSession> session = backend->Open(path);
    // A refused change skips Save, and the session is dropped with the file unwritten.
    return change(*session) && session->Save() ? Done : Failed;
}

// The rule is copied into a session when it is opened, so a scope already open keeps the old one.
void ID3VX::SetGenreAsText(bool asText)
{
    m_Mp3->GenreAsText = asText;
    m_Reader.reset(); // its writes would follow the old rule
}

int ID3VX::ReadAttributes(const QString& path, int /*stream*/)
{
    Held* held = Reading(path);
    if (!held)
        return Failed;
    // The loop walks its own copy of the list: a handler may edit the file through this object,
    // which can destroy held or its list while events are still being raised.
    const QList<TagAttribute> attributes = held->List();
    for (int i = 0; i < attributes.size(); ++i) {
        const TagAttribute& a = attributes[i];
        const bool number = a.type != QLatin1String("STRING") && a.type != QLatin1String("BINARY");
        emit ReadTags(i, a.name, a.stream, a.language, a.type,
                      number ? a.text + QLatin1Char(',') + a.type : Quoted(a.text));
    }
    return Done;
}

int ID3VX::ReadBinaryAttributes(const QString& path, int /*stream*/, const QString& prefix)
{
    Held* held = Reading(path);
    if (!held)
        return Failed;
    // The bytes are read anew here and not kept in the cached list. The index still counts all
    // attributes: with a title, an author and one picture, the picture is reported as 2, the same
    // number ReadAttributes gives it.
    const QList<TagAttribute> attributes = held->session->Read(true);
    if (!m_BinaryFolder) {
        m_BinaryFolder = std::make_unique<QTemporaryDir>(app::RunFolder() + QStringLiteral("/attributes-XXXXXX"));
        m_ValueFile = -1;
    }
    if (!m_BinaryFolder->isValid()) {
        m_BinaryFolder.reset();
        return Failed;
    }
    const QString base = SafeBaseName(prefix);
    for (int i = 0; i < attributes.size(); ++i) {
        const TagAttribute& a = attributes[i];
        if (a.type != QLatin1String("BINARY"))
            continue;
        const QString file =
            m_BinaryFolder->filePath(base + QString::number(i) + QLatin1Char('.') + ExtensionForMime(a.mime));
        if (!Extract(a.data, file))
            continue;
        // The type is set for the length of the event, so ReportedPictureType gives a handler the
        // current picture's type and -1 at other times.
        m_ReportedPictureType = a.name == QLatin1String("WM/Picture") ? a.pictureType : -1;
        emit ReadBinaryTags(i, a.stream, a.name, file, a.mime, a.description, a.language);
        m_ReportedPictureType = -1;
        // Removing the event's name first brings the link count back to 1 unless a handler moved
        // or linked the file, which is what the next call tests.
        QFile::remove(file);
        KeepValueFileIfAlone();
    }
    return Done;
}

bool ID3VX::Extract(const QByteArray& data, const QString& file)
{
    const QByteArray work = QFile::encodeName(m_BinaryFolder->filePath(QStringLiteral(".value")));
    // With O_EXCL the open fails if the name is already there, so the working file is one this
    // object has just created.
    if (m_ValueFile < 0)
        m_ValueFile = ::open(work.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_ValueFile < 0)
        return false;
    // pwrite may store less than asked, so the loop goes on from the bytes done. Explicit offsets
    // start each value at 0 without a seek.
    for (qint64 done = 0; done < data.size();) {
        const ssize_t wrote = ::pwrite(m_ValueFile, data.constData() + done, static_cast<size_t>(data.size() - done), done);
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    // The file may still hold a longer earlier value: after 800 bytes, one of 500 would keep 300
    // old bytes at its end without the cut. An empty value skips the loop and becomes an empty
    // file.
    return ::ftruncate(m_ValueFile, data.size()) == 0 && ::link(work.constData(), QFile::encodeName(file).constData()) == 0;
}

void ID3VX::KeepValueFileIfAlone()
{
    struct stat value {};
    if (::fstat(m_ValueFile, &value) == 0 && value.st_nlink == 1)
        return;
    // A handler kept the value under a name of its own: that file is its now, and the next value gets a
    // new working file.
    ::close(m_ValueFile);
    m_ValueFile = -1;
    QFile::remove(m_BinaryFolder->filePath(QStringLiteral(".value")));
}

int ID3VX::AddAttribute(const QString& path, int /*stream*/, const QString& name, int type, const QString& value,
                        int language)
{
    if (type != TextType || name.isEmpty())
        return Failed;
    TagAttribute a;
    a.name = name;
    a.type = QStringLiteral("STRING");
    a.text = value;
    a.language = language;
    return Change(path, [&a](AttributeSession& session) { return session.Add(a); });
}

QByteArray ID3VX::PictureBytes(const QString& picturePath)
{
    struct stat now {};
    if (::stat(QFile::encodeName(picturePath).constData(), &now) != 0)
        return QByteArray();
    // A path that cannot be examined has already returned empty above, so bytes kept from a
    // picture since deleted are not handed out.
    if (m_Picture && m_Picture->path == picturePath && SameFile(now, m_Picture->file))
        return m_Picture->bytes;
    QFile picture(picturePath);
    if (!picture.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = picture.readAll();
    // File times move in coarse ticks: a file changed a moment ago could change again, to the same size,
    // without its times moving, so only one unchanged for two seconds is kept.
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    // With a change time of 100, a read at 101 is not kept and one at 102 is.
    if (clock.tv_sec - now.st_ctim.tv_sec >= 2)
        m_Picture = std::make_unique<PictureFile>(PictureFile{picturePath, now, bytes});
    else
        m_Picture.reset();
    return bytes;
}

int ID3VX::AddBinaryAttribute(const QString& path, int /*stream*/, const QString& name, const QString& picturePath,
                              const QString& mime, const QString& description, int language)
{
    if (name.isEmpty())
        return Failed;
    TagAttribute a;
    a.name = name;
    a.type = QStringLiteral("BINARY");
    a.data = PictureBytes(picturePath);
    a.mime = NormalMime(mime);
    a.description = description;
    a.language = language;
    // Empty stands for a missing, unreadable or zero-length picture alike, and the song is not
    // opened for it.
    if (a.data.isEmpty())
        return Failed;
    return Change(path, [&a](AttributeSession& session) { return session.Add(a); });
}

int ID3VX::ModifyAttribute(const QString& path, int /*stream*/, int index, int type, const QString& value,
                           int /*language*/)
{
    if (type != TextType || index < 0)
        return Failed;
    return Change(path, [&](AttributeSession& session) { return session.Modify(index, value); });
}

int ID3VX::DeleteAttribute(const QString& path, int /*stream*/, int index)
{
    if (index < 0)
        return Failed;
    return Change(path, [index](AttributeSession& session) { return session.Delete(index); });
}

int ID3VX::BeginUpdate(const QString& path)
{
    // The old scope has to go first: Reading would otherwise return that scope for the same path,
    // and m_Reader, moved below, would not hold the session.
    CancelUpdate();
    if (!QFileInfo(path).isFile() || !Reading(path))
        return Failed;
    m_Scope = std::move(m_Reader);
    return Done;
}

int ID3VX::CommitUpdate()
{
    if (!m_Scope)
        return Failed;
    // The scope ends whether or not the save succeeds, so a failed commit cannot be repeated
    // without gathering the changes again.
    const bool replaced = m_Scope->session->Save();
    CancelUpdate();
    return replaced ? Done : Failed;
}

void ID3VX::CancelUpdate()
{
    m_Scope.reset();
}

} // namespace tagattr
