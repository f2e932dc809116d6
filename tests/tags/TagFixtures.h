#pragma once
// Byte builders for ID3v2, ID3v1 and Lyrics3 fixtures, and a short MP3 made once per test process.

#include "common/Fixtures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tagfix {

inline QByteArray SynchSafe(quint32 value)
{
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i) {
        out[i] = static_cast<char>(value & 0x7F);
        value >>= 7;
    }
    return out;
}

inline QByteArray BigEndian(quint32 value, int width)
{
    QByteArray out(width, '\0');
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return out;
}

// One frame in the layout of the revision: 2 (3-char id, 3-byte size), 3 (4-byte size), 4 (synch-safe).
inline QByteArray Frame(const QByteArray& id, const QByteArray& body, int revision = 3, quint8 format = 0)
{
    if (revision <= 2)
        return id + BigEndian(static_cast<quint32>(body.size()), 3) + body;
    const QByteArray size = revision >= 4 ? SynchSafe(static_cast<quint32>(body.size()))
                                          : BigEndian(static_cast<quint32>(body.size()), 4);
    return id + size + QByteArray(1, '\0') + QByteArray(1, static_cast<char>(format)) + body;
}

// A Latin-1 text frame body.
inline QByteArray Latin1(const QString& text) { return QByteArray(1, '\0') + text.toLatin1(); }

// Header and body (frames, then padding zero bytes).
inline QByteArray Tag(int revision, const QByteArray& frames, quint8 flags = 0, int padding = 0)
{
    const QByteArray body = frames + QByteArray(padding, '\0');
    return QByteArray("ID3") + static_cast<char>(revision) + '\0' + static_cast<char>(flags) +
           SynchSafe(static_cast<quint32>(body.size())) + body;
}

inline QByteArray Unsynchronise(const QByteArray& data)
{
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        out += data[i];
        if (static_cast<quint8>(data[i]) == 0xFF &&
            (i + 1 == data.size() || static_cast<quint8>(data[i + 1]) >= 0xE0 || data[i + 1] == '\0'))
            out += '\0';
    }
    return out;
}

inline QByteArray Fixed(const QByteArray& text, int width) { return text.left(width).leftJustified(width, '\0'); }

inline QByteArray ID3v1(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                        const QByteArray& year, const QByteArray& comment, int track, int genre)
{
    QByteArray block = "TAG" + Fixed(title, 30) + Fixed(artist, 30) + Fixed(album, 30) + Fixed(year, 4);
    if (track > 0)
        block += Fixed(comment, 28) + '\0' + static_cast<char>(track);
    else
        block += Fixed(comment, 30);
    return block + static_cast<char>(genre);
}

// "LYRICSBEGIN", the fields (id + 5-digit length + value), the 6-digit size and "LYRICS200".
inline QByteArray Lyrics3v2(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QByteArray block = "LYRICSBEGIN";
    for (const auto& field : fields)
        block += field.first + QByteArray::number(field.second.size()).rightJustified(5, '0') + field.second;
    return block + QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
}

// A short MPEG-1 Layer III file (0.5 s, 44.1 kHz stereo, 128 kbit/s, an Info header), without tags.
inline QByteArray Mp3Audio()
{
    static const QByteArray audio = [] {
        const QString wav = fixtures::TempPath(QStringLiteral("tagfix-tone.wav"));
        const QString mp3 = fixtures::TempPath(QStringLiteral("tagfix-tone.mp3"));
        fixtures::WriteToneWav(wav, 440, 0.5);
        fixtures::FfmpegConvert(wav, mp3,
                                {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                                 QStringLiteral("128k"), QStringLiteral("-id3v2_version"), QStringLiteral("0"), QStringLiteral("-write_id3v1"),
                                 QStringLiteral("0")});
        return fixtures::ReadFile(mp3);
    }();
    return audio;
}

inline QString WriteTemp(const QString& name, const QByteArray& bytes)
{
    const QString path = fixtures::TempPath(name);
    fixtures::WriteFile(path, bytes);
    return path;
}

// The MD5 of the audio packets as ffmpeg sees them (tags excluded).
inline QByteArray AudioMd5(const QString& path)
{
    QByteArray out;
    fixtures::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                              QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-c"),
                                              QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("md5"),
                                              QStringLiteral("-")},
                  &out);
    return out.trimmed();
}

} // namespace tagfix
