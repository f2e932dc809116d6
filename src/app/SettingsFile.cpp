#include "app/SettingsFile.h"

#include "app/RuntimeText.h"

#include <QFile>
#include <QStringDecoder>

namespace app {

namespace {

QString oneLine(const QString& value)
{
    QString s = value;
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

QString DecodeText(const QByteArray& bytes)
{
    // Files from this program are UTF-8; older ones may be in a single-byte code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList ReadTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = DecodeText(file.readAll());
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool WriteTextLines(const QString& path, const QStringList& lines)
{
    SettingsWriter writer(path);
    for (const QString& line : lines)
        writer.writeText(line);
    return writer.commit();
}

SettingsReader::SettingsReader(const QString& path)
    : m_exists(QFile::exists(path))
{
    m_lines = ReadTextLines(path);
}

QString SettingsReader::nextLine()
{
    if (atEnd())
        return QString();
    return m_lines.at(m_next++);
}

bool SettingsReader::readText(QString& value)
{
    if (atEnd())
        return false;
    value = nextLine();
    return true;
}

bool SettingsReader::readBool(bool& value)
{
    if (atEnd())
        return false;
    return ParseSettingsBool(nextLine(), value);
}

bool SettingsReader::readDouble(double& value)
{
    if (atEnd())
        return false;
    return ParseSettingsDouble(nextLine(), value);
}

bool readSettingsInt64(SettingsReader& reader, qint64& value, qint64 min, qint64 max)
{
    if (reader.atEnd())
        return false;
    qint64 v = 0;
    if (!ParseSettingsInt(reader.nextLine(), v) || v < min || v > max)
        return false;
    value = v;
    return true;
}

SettingsWriter::SettingsWriter(const QString& path)
    : m_file(std::make_unique<QSaveFile>(path))
{
    m_ok = m_file->open(QIODevice::WriteOnly);
}

void SettingsWriter::writeLine(const QString& line)
{
    if (!m_ok)
        return;
    const QByteArray bytes = oneLine(line).toUtf8() + "\r\n";
    if (m_file->write(bytes) != bytes.size())
        m_ok = false;
}

void SettingsWriter::writeText(const QString& value) { writeLine(value); }
void SettingsWriter::writeNumber(qint64 value) { writeLine(SettingsNumber(value)); }
void SettingsWriter::writeNumber(double value) { writeLine(SettingsNumber(value)); }
void SettingsWriter::writeBool(bool value) { writeLine(SettingsBool(value)); }

bool SettingsWriter::commit()
{
    if (!m_ok) {
        m_file->cancelWriting();
        m_file->commit();
        return false;
    }
    return m_file->commit();
}

} // namespace app
