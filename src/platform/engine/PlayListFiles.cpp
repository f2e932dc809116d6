#include "engine/PlayListFiles.h"

#include "app/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace engine {

namespace {

QString Resolve(const QString& folder, QString entry)
{
    entry = entry.trimmed();
    if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        entry = QUrl(entry).toLocalFile();
    if (entry.isEmpty())
        return {};
    return QDir::cleanPath(QDir::isRelativePath(entry) ? QDir(folder).absoluteFilePath(entry) : entry);
}

QStringList SplitLines(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

void ReadM3U(const QString& text, const QString& folder, QStringList& entries)
{
    for (const QString& line : SplitLines(text)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QString path = Resolve(folder, trimmed);
        if (!path.isEmpty())
            entries << path;
    }
}

void ReadPLS(const QString& text, const QString& folder, QStringList& entries)
{
    QMap<int, QString> files;
    for (const QString& line : SplitLines(text)) {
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

bool ReadWPL(const QByteArray& bytes, const QString& folder, QStringList& entries)
{
    QXmlStreamReader xml(bytes);
    bool sawSmil = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name().compare(QLatin1String("smil"), Qt::CaseInsensitive) == 0)
            sawSmil = true;
        if (xml.name().compare(QLatin1String("media"), Qt::CaseInsensitive) == 0) {
            const QString path = Resolve(folder, xml.attributes().value(QLatin1String("src")).toString());
            if (!path.isEmpty())
                entries << path;
        }
    }
    return sawSmil && !xml.hasError();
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
    const QString folder = QFileInfo(path).absolutePath();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // UTF-8, or the old 8-bit form of lists written by other players.
    const QString text = app::DecodeText(bytes);
    const QString head = text.left(512).trimmed();
    const bool pls =
        suffix == QLatin1String("pls") || (suffix != QLatin1String("m3u") && suffix != QLatin1String("m3u8") &&
                                           head.startsWith(QLatin1String("[playlist]"), Qt::CaseInsensitive));
    const bool wpl =
        suffix == QLatin1String("wpl") || (!pls && suffix != QLatin1String("m3u") && suffix != QLatin1String("m3u8") &&
                                           head.contains(QLatin1String("<smil"), Qt::CaseInsensitive));
    QStringList read;
    if (wpl) {
        if (!ReadWPL(bytes, folder, read))
            return false;
    } else if (pls) {
        ReadPLS(text, folder, read);
    } else {
        ReadM3U(text, folder, read);
    }
    entries = read;
    return true;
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
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace engine
