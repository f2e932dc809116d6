#include "tagattr/ID3VX.h"

#include "app/AppFolder.h"
#include "tagattr/AsfAttributes.h"
#include "tagattr/Mp3Attributes.h"

#include <QFile>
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

ID3VX::ID3VX(QObject* parent) : QObject(parent) {}

ID3VX::~ID3VX() = default;

AttributeBackend* ID3VX::BackendFor(const QString& path)
{
    static AsfAttributes asf;
    static Mp3Attributes mp3;
    if (AsfAttributes::IsAsf(path))
        return &asf;
    if (Mp3Attributes::IsMp3(path))
        return &mp3;
    return nullptr;
}

int ID3VX::ReadAttributes(const QString& path, int /*stream*/)
{
    AttributeBackend* backend = BackendFor(path);
    if (!backend)
        return Failed;
    const QList<TagAttribute> attributes = backend->Read(path);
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
    const QList<TagAttribute> attributes = backend->Read(path);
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
    return backend->Add(path, a) ? Done : Failed;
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
    return backend->Add(path, a) ? Done : Failed;
}

int ID3VX::ModifyAttribute(const QString& path, int /*stream*/, int index, int type, const QString& value,
                           int /*language*/)
{
    AttributeBackend* backend = BackendFor(path);
    if (!backend || type != TextType || index < 0)
        return Failed;
    return backend->Modify(path, index, value) ? Done : Failed;
}

int ID3VX::DeleteAttribute(const QString& path, int /*stream*/, int index)
{
    AttributeBackend* backend = BackendFor(path);
    if (!backend || index < 0)
        return Failed;
    return backend->Delete(path, index) ? Done : Failed;
}

} // namespace tagattr
