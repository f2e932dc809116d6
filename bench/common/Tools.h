#pragma once
// Outside tools the benchmarks measure against or make their material with, and the 10-minute sounds
// that several benchmarks share.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace benchtools {

// Runs a program to its end; true when it exited normally with code 0.
inline bool Run(const QString& program, const QStringList& arguments, int timeoutMs = 1800000)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Runs ffmpeg with -benchmark added in front of `arguments` and returns its own wall-clock time of the
// work ("rtime": from after the files are opened to the end, so no process start), or -1 on failure.
inline double FfmpegWorkSeconds(const QStringList& arguments, int timeoutMs = 1800000)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostats"), QStringLiteral("-benchmark")} +
                     arguments);
    if (!ffmpeg.waitForFinished(timeoutMs) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return -1;
    static const QRegularExpression rtime(QStringLiteral("rtime=([0-9.]+)s")); // printed at the info level
    const QRegularExpressionMatch match =
        rtime.match(QString::fromLocal8Bit(ffmpeg.readAllStandardOutput() + ffmpeg.readAllStandardError()));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// A 10-minute 44.1 kHz stereo 16-bit WAV (pink noise on one side, a 440 Hz tone on the other) and its
// 192 kbit/s MP3, made in `dir` as "ten-minutes.wav" and "ten-minutes.mp3"; says so on stderr when they
// cannot be made.
inline bool MakeTenMinuteSounds(const QTemporaryDir& dir, QString& wav, QString& mp3)
{
    wav = dir.filePath(QStringLiteral("ten-minutes.wav"));
    mp3 = dir.filePath(QStringLiteral("ten-minutes.mp3"));
    const QString graph = QStringLiteral("anoisesrc=d=600:c=pink:a=0.2:r=44100[a];sine=f=440:d=600:r=44100[b];"
                                         "[a][b]amerge=inputs=2");
    const bool made =
        dir.isValid() &&
        Run(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                       QStringLiteral("-filter_complex"), graph, QStringLiteral("-c:a"),
                                       QStringLiteral("pcm_s16le"), wav}) &&
        Run(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                       QStringLiteral("-i"), wav, QStringLiteral("-b:a"), QStringLiteral("192k"), mp3});
    if (!made)
        std::fprintf(stderr, "Cannot make the 10-minute sounds with ffmpeg\n");
    return made;
}

} // namespace benchtools
