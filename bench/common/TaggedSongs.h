#pragma once
// Folders of generated MP3 songs for the benchmarks: one short encoded tone, copied behind an ID3v2.3 tag
// per song (title, album, artist, tempo). Made once and kept under the build folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace benchsongs {

// An ID3v2.3 text frame with a Latin-1 body.
inline QByteArray TextFrame(const char* id, const QByteArray& text)
{
    const QByteArray body = QByteArray(1, '\0') + text;
    QByteArray frame(id);
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((body.size() >> shift) & 0xFF);
    return frame + QByteArray(2, '\0') + body;
}

// Song i: "Title i", "Album i % 200", "Artist i % 50", tempo 80 + i % 80; with `extras` also track
// i % 12 + 1 of 12, genre "(i % 148)" and an English comment "comment i".
inline QByteArray Tag(int i, bool extras = false)
{
    QByteArray frames = TextFrame("TIT2", "Title " + QByteArray::number(i)) +
                        TextFrame("TALB", "Album " + QByteArray::number(i % 200)) +
                        TextFrame("TPE1", "Artist " + QByteArray::number(i % 50)) +
                        TextFrame("TBPM", QByteArray::number(80 + i % 80));
    if (extras) {
        frames += TextFrame("TRCK", QByteArray::number(i % 12 + 1) + "/12") +
                  TextFrame("TCON", "(" + QByteArray::number(i % 148) + ")");
        const QByteArray comment = QByteArray("\0eng\0", 5) + "comment " + QByteArray::number(i);
        QByteArray frame("COMM");
        for (int shift = 24; shift >= 0; shift -= 8)
            frame += static_cast<char>((comment.size() >> shift) & 0xFF);
        frames += frame + QByteArray(2, '\0') + comment;
    }
    QByteArray header("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        header += static_cast<char>((frames.size() >> shift) & 0x7F);
    return header + frames;
}

// The path of song i in the folder.
inline QString SongPath(const QString& folder, int i)
{
    return folder + QStringLiteral("/song%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
}

// Makes `count` songs of `seconds` each in the folder unless an earlier run did (with `extras`, tags with
// track, genre and comment too); false when ffmpeg or a write failed.
inline bool MakeSongs(const QString& folder, int count, double seconds = 0.2, bool extras = false)
{
    const QString complete = folder + QStringLiteral("/complete");
    if (QFile::exists(complete))
        return true;
    QDir().mkpath(folder);
    const QString base = folder + QStringLiteral("/base.tone");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=440:d=%1").arg(seconds),
                  QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-id3v2_version"),
                  QStringLiteral("0"), QStringLiteral("-f"), QStringLiteral("mp3"), base});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return false;
    QFile audioFile(base);
    if (!audioFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray audio = audioFile.readAll();
    for (int i = 0; i < count; ++i) {
        QFile song(SongPath(folder, i));
        if (!song.open(QIODevice::WriteOnly) || song.write(Tag(i, extras) + audio) < 0)
            return false;
    }
    QFile done(complete);
    return done.open(QIODevice::WriteOnly);
}

} // namespace benchsongs
