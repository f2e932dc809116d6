#pragma once
// Plain-text settings files: one value per line in a fixed order.
// Reading: any line end; a value is taken only while the file has not ended, and a value that does not
// parse (or is out of the allowed range) leaves the caller's default in place.
// Writing: CR LF line ends, atomically through savefile::Commit, so that neither a crash nor a full disk
// leaves half a file.
// GUI thread or worker; one object per file and thread.

#include "savefile/SaveFile.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <memory>

namespace app {

class SettingsReader {
public:
    explicit SettingsReader(const QString& path);

    bool exists() const { return m_exists; }
    bool atEnd() const { return m_next >= m_lines.size(); }
    int lineCount() const { return static_cast<int>(m_lines.size()); }

    // Each call consumes one line (when the file has one) and returns false when the value was kept.
    bool readText(QString& value);
    bool readBool(bool& value);
    bool readDouble(double& value);
    template <typename Int>
    bool readInt(Int& value, qint64 min, qint64 max);
    template <typename Int>
    bool readInt(Int& value);

    // The raw next line, or a null string at the end.
    QString nextLine();

private:
    QStringList m_lines;
    qsizetype m_next = 0;
    bool m_exists = false;
};

bool readSettingsInt64(SettingsReader& reader, qint64& value, qint64 min, qint64 max);

template <typename Int>
bool SettingsReader::readInt(Int& value, qint64 min, qint64 max)
{
    qint64 v = value;
    if (!readSettingsInt64(*this, v, min, max))
        return false;
    value = static_cast<Int>(v);
    return true;
}

template <typename Int>
bool SettingsReader::readInt(Int& value)
{
    return readInt(value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
}

class SettingsWriter {
public:
    explicit SettingsWriter(const QString& path);

    void writeText(const QString& value); // a line break inside the value becomes a blank
    void writeNumber(qint64 value);
    void writeNumber(int value) { writeNumber(static_cast<qint64>(value)); }
    void writeNumber(double value);
    void writeBool(bool value); // "True" / "False"

    // Replaces the file with everything written; on any failure the old file stays and the result says why.
    savefile::Result commit();

private:
    void writeLine(const QString& line);

    std::unique_ptr<QSaveFile> m_file;
    savefile::Result m_failed; // the first failure: an open or a write
};

// The text of a file's bytes: UTF-8 when they are valid UTF-8, else Windows-1252 (the code page of the
// files the older program wrote); a leading byte-order mark is dropped.
QString DecodeText(const QByteArray& bytes);
// Bytes in Windows-1252, whatever they are.
QString Windows1252Text(const QByteArray& bytes);
// Reads a whole file's lines (any line end); an empty list when it is missing or unreadable.
QStringList ReadTextLines(const QString& path);
// Writes lines with CR LF atomically; a line break inside a line becomes a blank. False, and the old
// file intact, on any failure.
bool WriteTextLines(const QString& path, const QStringList& lines);

} // namespace app
