#include "engine/PlayListFiles.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "savefile/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace engine {

namespace {

// An entry another program can play but we cannot (a stream address): kept as it is, so that it shows
// and fails to load, instead of becoming a local path.
bool IsAddress(const QString& entry)
{
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.-]+://"),
                                           QRegularExpression::CaseInsensitiveOption);
    return scheme.match(entry).hasMatch();
}

// "C:/x", "//server/share/x" or "/x" written with backslashes: a path of the system the list came from.
bool IsForeignAbsolute(const QString& slashed, bool hadBackslash)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    return drive.match(slashed).hasMatch() || (hadBackslash && slashed.startsWith(QLatin1Char('/')));
}

// The file under `folder` that the longest tail of `parts` names (empty: none), walking down from each
// start as far as the folders go: the cost follows the folders that exist, not the square of the path.
QString FindTail(const QString& folder, const QStringList& parts)
{
    for (qsizetype first = 0; first < parts.size(); ++first) {
        QString at = folder;
        for (qsizetype k = first; k < parts.size(); ++k) {
            const QFileInfo entry(at + QLatin1Char('/') + parts[k]);
            if (k + 1 == parts.size() && entry.exists())
                return QDir::cleanPath(entry.filePath());
            if (!entry.isDir())
                break;
            at = entry.filePath();
        }
    }
    return {};
}

// A foreign absolute path: through the fixed path table when that names a file here, else the longest
// tail of the path that exists under the list's folder, else the mapped path or the bare name there (which
// then fails to load like any missing song).
QString ResolveForeign(const QString& folder, const QString& slashed)
{
    const QString mapped = app::MapFixedPath(slashed);
    const bool wasMapped = mapped != slashed;
    if (wasMapped && QFileInfo::exists(mapped))
        return QDir::cleanPath(mapped);
    // Steps up and in place are taken by the text: left in, every one of them is a folder to walk.
    QStringList parts = QDir::cleanPath(slashed).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().endsWith(QLatin1Char(':')))
        parts.removeFirst();
    parts.removeIf([](const QString& part) { return part == QLatin1String(".") || part == QLatin1String(".."); });
    if (const QString found = FindTail(QDir(folder).absolutePath(), parts); !found.isEmpty())
        return found;
    if (wasMapped)
        return QDir::cleanPath(mapped);
    return parts.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absoluteFilePath(parts.last()));
}

// No system opens a longer path; a longer line is not an entry.
constexpr qsizetype kMaxEntryLength = 4096;

QString Resolve(const QString& folder, QString entry)
{
    entry = entry.trimmed();
    if (entry.isEmpty() || entry.size() > kMaxEntryLength)
        return {};
    if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        entry = QUrl(entry).toLocalFile();
        // file:///C:/x reads as "/C:/x" here.
        static const QRegularExpression slashDrive(QStringLiteral("^/[A-Za-z]:/"));
        if (slashDrive.match(entry).hasMatch())
            entry.remove(0, 1);
    } else if (IsAddress(entry)) {
        return entry;
    }
    if (entry.isEmpty())
        return {};
    const QString asIs = QDir::cleanPath(QDir::isRelativePath(entry) ? QDir(folder).absoluteFilePath(entry) : entry);
    const bool hadBackslash = entry.contains(QLatin1Char('\\'));
    QString slashed = entry;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (IsForeignAbsolute(slashed, hadBackslash)) {
        // A name of this system that merely holds a backslash wins when it is there.
        return hadBackslash && QFileInfo::exists(asIs) ? asIs : ResolveForeign(folder, slashed);
    }
    if (!hadBackslash || QFileInfo::exists(asIs))
        return asIs;
    return QDir::cleanPath(QDir(folder).absoluteFilePath(slashed));
}

QStringList SplitLines(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

void ReadM3U(const QString& text, const QString& folder, QStringList& entries)
{
    for (const QString& line : SplitLines(text)) {
        if (!IsListEntry(line))
            continue;
        const QString trimmed = line.trimmed();
        const QString path = Resolve(folder, trimmed);
        if (!path.isEmpty())
            entries << path;
    }
}

void ReadPLS(const QString& text, const QString& folder, QStringList& entries)
{
    QMap<int, QString> files;
    for (const QString& raw : SplitLines(text)) {
        const QString line = raw.trimmed();
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 5 || !line.startsWith(QLatin1String("File"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int number = line.mid(4, equals - 4).trimmed().toInt(&ok);
        const QString path = Resolve(folder, line.mid(equals + 1));
        if (ok && !path.isEmpty())
            files.insert(number, path);
    }
    entries << files.values();
}

QString AttributeNoCase(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name().compare(name, Qt::CaseInsensitive) == 0)
            return attribute.value().toString();
    }
    return {};
}

bool ReadWPL(const QString& text, const QString& folder, QStringList& entries)
{
    QXmlStreamReader xml(text);
    bool sawSmil = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name().compare(QLatin1String("smil"), Qt::CaseInsensitive) == 0)
            sawSmil = true;
        if (xml.name().compare(QLatin1String("media"), Qt::CaseInsensitive) == 0) {
            const QString path = Resolve(folder, AttributeNoCase(xml.attributes(), QLatin1String("src")));
            if (!path.isEmpty())
                entries << path;
        }
    }
    return sawSmil && !xml.hasError();
}

// The form of a list's text, whatever its name says: a list saved with one form under another
// extension still loads.
ListForm FormOfText(const QString& text)
{
    const QString head = text.left(4096).trimmed();
    if (head.startsWith(QLatin1String("[playlist]"), Qt::CaseInsensitive))
        return ListForm::PLS;
    if (head.startsWith(QLatin1Char('<')) &&
        (head.startsWith(QLatin1String("<?wpl"), Qt::CaseInsensitive) ||
         head.contains(QLatin1String("<smil"), Qt::CaseInsensitive)))
        return ListForm::WPL;
    return ListForm::M3U;
}

// The text of a list file; false for a file that is not text.
bool ListText(const QByteArray& bytes, QString& text)
{
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        QStringDecoder utf16(bytes.startsWith("\xff\xfe") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = utf16.decode(bytes.mid(2));
        return !utf16.hasError();
    }
    if (bytes.left(4096).contains('\0'))
        return false;
    text = app::DecodeText(bytes);
    return true;
}

QByteArray WplBytes(const QString& path, const QStringList& entries)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeProcessingInstruction(QStringLiteral("wpl"), QStringLiteral("version=\"1.0\""));
    xml.writeStartElement(QStringLiteral("smil"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeEmptyElement(QStringLiteral("meta"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("ItemCount"));
    xml.writeAttribute(QStringLiteral("content"), QString::number(entries.size()));
    xml.writeTextElement(QStringLiteral("title"), QFileInfo(path).completeBaseName());
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("body"));
    xml.writeStartElement(QStringLiteral("seq"));
    for (const QString& entry : entries) {
        xml.writeEmptyElement(QStringLiteral("media"));
        xml.writeAttribute(QStringLiteral("src"), entry);
    }
    xml.writeEndDocument();
    return bytes;
}

} // namespace

bool ReadPlayListFile(const QString& path, QStringList& entries)
{
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QString text;
    if (!ListText(bytes, text))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    QStringList read;
    switch (FormOfText(text)) {
    case ListForm::WPL:
        if (!ReadWPL(text, folder, read))
            return false;
        break;
    case ListForm::PLS:
        ReadPLS(text, folder, read);
        break;
    case ListForm::M3U:
        ReadM3U(text, folder, read);
        break;
    }
    entries = read;
    return true;
}

bool IsListEntry(const QString& path)
{
    const QString trimmed = path.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')) && !path.contains(QLatin1Char('\n')) &&
           !path.contains(QLatin1Char('\r'));
}

bool WritePlayListFile(const QString& path, const QStringList& entries, ListForm form)
{
    QByteArray bytes;
    switch (form) {
    case ListForm::M3U:
        for (const QString& entry : entries)
            bytes += entry.toUtf8() + "\r\n";
        break;
    case ListForm::PLS:
        bytes += "[playlist]\r\n";
        for (int i = 0; i < entries.size(); ++i)
            bytes += "File" + QByteArray::number(i + 1) + '=' + entries[i].toUtf8() + "\r\n";
        bytes += "NumberOfEntries=" + QByteArray::number(entries.size()) + "\r\nVersion=2\r\n";
        break;
    case ListForm::WPL:
        bytes = WplBytes(path, entries);
        break;
    }
    return savefile::Save(path, bytes).ok();
}

} // namespace engine
