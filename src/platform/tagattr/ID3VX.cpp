#include "tagattr/ID3VX.h"

#include "app/AppFolder.h"
#include "tagattr/AsfAttributes.h"
#include "tagattr/Mp3Attributes.h"
#include "tags/SafeRewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tagattr {
namespace {

constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int TextType = 1;

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The prefix's last path part with only safe characters, for the extracted files' names.
QString SafeBaseName(const QString& prefix)
{
    QString base = prefix.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    base.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
    return base.isEmpty() ? QStringLiteral("attribute") : base;
}

} // namespace

ID3VX::ID3VX(QObject* parent) : QObject(parent), m_Mp3(std::make_unique<Mp3Attributes>()) {}

ID3VX::~ID3VX() = default;

AttributeBackend* ID3VX::BackendFor(const QString& path)
{
    static AsfAttributes asf;
    if (AsfAttributes::IsAsf(Target(path)))
        return &asf;
    if (Mp3Attributes::IsMp3(path))
        return m_Mp3.get();
    return nullptr;
}

void ID3VX::SetGenreAsText(bool asText)
{
    m_Mp3->GenreAsText = asText;
}

int ID3VX::ReadAttributes(const QString& path, int /*stream*/)
{
    AttributeBackend* backend = BackendFor(path);
    if (!backend)
        return Failed;
    const QList<TagAttribute> attributes = backend->Read(Target(path));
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
    AttributeBackend* backend = BackendFor(path);
    if (!backend)
        return Failed;
    const QList<TagAttribute> attributes = backend->Read(Target(path));
    QTemporaryDir folder(app::TempFolder() + QStringLiteral("/attributes-XXXXXX"));
    if (!folder.isValid())
        return Failed;
    const QString base = SafeBaseName(prefix);
    for (int i = 0; i < attributes.size(); ++i) {
        const TagAttribute& a = attributes[i];
        if (a.type != QLatin1String("BINARY"))
            continue;
        const QString file = folder.filePath(base + QString::number(i) + QLatin1Char('.') + ExtensionForMime(a.mime));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(a.data) != a.data.size())
            continue;
        out.close();
        emit ReadBinaryTags(i, a.stream, a.name, file, a.mime, a.description, a.language);
        QFile::remove(file);
    }
    return Done;
}

int ID3VX::AddAttribute(const QString& path, int /*stream*/, const QString& name, int type, const QString& value,
                        int language)
{
    AttributeBackend* backend = BackendFor(path);
    if (!backend || type != TextType || name.isEmpty())
        return Failed;
    TagAttribute a;
    a.name = name;
    a.type = QStringLiteral("STRING");
    a.text = value;
    a.language = language;
    return backend->Add(Target(path), a) ? Done : Failed;
}

int ID3VX::AddBinaryAttribute(const QString& path, int /*stream*/, const QString& name, const QString& picturePath,
                              const QString& mime, const QString& description, int language)
{
    AttributeBackend* backend = BackendFor(path);
    QFile picture(picturePath);
    if (!backend || name.isEmpty() || !picture.open(QIODevice::ReadOnly))
        return Failed;
    TagAttribute a;
    a.name = name;
    a.type = QStringLiteral("BINARY");
    a.data = picture.readAll();
    a.mime = NormalMime(mime);
    a.description = description;
    a.language = language;
    if (a.data.isEmpty())
        return Failed;
    return backend->Add(Target(path), a) ? Done : Failed;
}

int ID3VX::ModifyAttribute(const QString& path, int /*stream*/, int index, int type, const QString& value,
                           int /*language*/)
{
    AttributeBackend* backend = BackendFor(path);
    if (!backend || type != TextType || index < 0)
        return Failed;
    return backend->Modify(Target(path), index, value) ? Done : Failed;
}

int ID3VX::DeleteAttribute(const QString& path, int /*stream*/, int index)
{
    AttributeBackend* backend = BackendFor(path);
    if (!backend || index < 0)
        return Failed;
    return backend->Delete(Target(path), index) ? Done : Failed;
}

QString ID3VX::Target(const QString& path) const
{
    return !m_ScopePath.isEmpty() && path == m_ScopePath ? m_WorkPath : path;
}

int ID3VX::BeginUpdate(const QString& path)
{
    CancelUpdate();
    if (!QFileInfo(path).isFile())
        return Failed;
    auto folder = std::make_unique<QTemporaryDir>(app::TempFolder() + QStringLiteral("/update-XXXXXX"));
    // The copy keeps the song's extension: the MP3 back-end goes by it.
    const QString suffix = QFileInfo(path).suffix();
    const QString work = folder->filePath(suffix.isEmpty() ? QStringLiteral("song") : QStringLiteral("song.") + suffix);
    if (!folder->isValid() || !QFile::copy(path, work))
        return Failed;
    QFile(work).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_WorkFolder = std::move(folder);
    m_ScopePath = path;
    m_WorkPath = work;
    return Done;
}

int ID3VX::CommitUpdate()
{
    if (m_ScopePath.isEmpty())
        return Failed;
    saferewrite::Rewrite rewrite(m_ScopePath);
    QFile work(m_WorkPath);
    const bool replaced = work.open(QIODevice::ReadOnly) && rewrite.Replace([&](QFileDevice& out) {
        return saferewrite::CopyRange(work, 0, work.size(), out);
    });
    work.close();
    CancelUpdate();
    return replaced ? Done : Failed;
}

void ID3VX::CancelUpdate()
{
    m_ScopePath.clear();
    m_WorkPath.clear();
    m_WorkFolder.reset();
}

} // namespace tagattr
