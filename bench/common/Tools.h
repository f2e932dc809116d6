#pragma once
// Outside tools the benchmarks measure against or make their material with, and the 10-minute sounds
// that several benchmarks share.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace benchtools {

// Runs a program to its end; true when it exited normally with code 0.
inline bool Run(const QString& program, const QStringList& arguments, int timeoutMs = 1800000)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A 10-minute 44.1 kHz stereo 16-bit WAV (pink noise on one side, a 440 Hz tone on the other) and its
// 192 kbit/s MP3.
inline bool MakeTenMinuteSounds(const QString& wav, const QString& mp3)
{
    const QString graph = QStringLiteral("anoisesrc=d=600:c=pink:a=0.2:r=44100[a];sine=f=440:d=600:r=44100[b];"
                                         "[a][b]amerge=inputs=2");
    return Run(QStringLiteral("ffmpeg"),
               {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-filter_complex"),
                graph, QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), wav}) &&
           Run(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                          QStringLiteral("-i"), wav, QStringLiteral("-b:a"), QStringLiteral("192k"), mp3});
}

} // namespace benchtools
