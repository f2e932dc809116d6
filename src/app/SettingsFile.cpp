/*
 * Turns a text file into lines and typed values, and values back into lines. For reading, the
 * whole file is decoded, cut at its line ends and kept in memory; the reader then only moves an
 * index, so its calls must follow the order of the lines. For writing, each value becomes one line
 * in a QSaveFile, the first failure is remembered and stops later writes, and the target is left
 * alone until commit().
 */
#include "app/SettingsFile.h"

#include "app/RuntimeText.h"

#include <QFile>
#include <QStringDecoder>

namespace app {

namespace {

QString oneLine(const QString& value)
{
    QString s = value;
    // The pair goes first: replaced singly, its CR and LF would leave two blanks instead of one.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

QString Windows1252Text(const QByteArray& bytes)
{
    // 0x80..0x9F carry the typographic signs (€ ’ “ ” – …); the five unassigned codes keep their value.
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // Plain char may be signed; without the cast a byte such as 0x80 could be negative and
        // miss the table, whose entry 0 is the euro sign.
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

QString DecodeText(const QByteArray& bytes)
{
    // Files from this program are UTF-8; those of the older program are in the Windows code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid sequence is enough to decode the whole content again, so the two encodings are
    // never mixed within a text.
    if (utf8.hasError())
        text = Windows1252Text(bytes);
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
    // Only text after the last line end is added here: "a\r\n\r\nb\r\n" gives "a", "" and "b",
    // with no empty line at the end.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool WriteTextLines(const QString& path, const QStringList& lines)
{
    SettingsWriter writer(path);
    for (const QString& line : lines)
        writer.writeText(line);
    return writer.commit().ok();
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

// The line is used up even when it does not parse, which keeps the following reads on their own
// lines.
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

// Parses into a local so that a number outside the limits never reaches the caller: with 0 to 10,
// the line "12" returns false and leaves value as it was, yet the next read gets the following
// line.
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
    if (!m_file->open(QIODevice::WriteOnly))
        m_failed = savefile::FaultOf(*m_file);
}

void SettingsWriter::writeLine(const QString& line)
{
    if (!m_failed.ok())
        return;
    // A line break left inside a value would shift every later value by a line when the file is
    // read back in order.
    const QByteArray bytes = oneLine(line).toUtf8() + "\r\n";
    if (m_file->write(bytes) != bytes.size())
        m_failed = savefile::FaultOf(*m_file);
}

void SettingsWriter::writeText(const QString& value) { writeLine(value); }
void SettingsWriter::writeNumber(qint64 value) { writeLine(SettingsNumber(value)); }
void SettingsWriter::writeNumber(double value) { writeLine(SettingsNumber(value)); }
void SettingsWriter::writeBool(bool value) { writeLine(SettingsBool(value)); }

savefile::Result SettingsWriter::commit()
{
    if (!m_failed.ok()) {
        // From here m_file is null; writeLine() and a repeated commit() test m_failed first and so
        // do not touch it.
        m_file.reset(); // an uncommitted QSaveFile takes its temporary file with it
        return m_failed;
    }
    return savefile::Commit(*m_file);
}

} // namespace app
