/*
 * Makes the files that tests feed to the program and runs the outside tools that convert or
 * inspect them. The sound writers compute 16-bit samples in memory and pass them through WriteWav
 * to WriteFile, while the conversion, probe and Python helpers go through Run. Paths built with
 * TempPath lie in one temporary folder for the whole process, so tests that use the same name meet
 * the same file. Failures come back as false, -1 or an empty value, which callers have to check.
 */
#include "Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <memory>

namespace fixtures {

namespace {

void appendLe32(QByteArray& b, quint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    b.append(bytes, 4);
}

void appendLe16(QByteArray& b, quint16 v)
{
    char bytes[2];
    qToLittleEndian(v, bytes);
    b.append(bytes, 2);
}

int16_t toSample(double v)
{
    // Clamping comes first, since a value past 1.0 would not fit 16 bits. The scale is symmetric:
    // 1.0 gives 32767 and -1.0 gives -32767.
    v = std::max(-1.0, std::min(1.0, v));
    return static_cast<int16_t>(std::lrint(v * 32767.0));
}

} // namespace

QString TempDir()
{
    // Made on the first call and kept in a static, so later calls get the same folder;
    // QTemporaryDir deletes it with its content when the process ends normally.
    static std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvane-test-XXXXXX"));
        return d;
    }();
    return dir->path();
}

QString TempPath(const QString& name)
{
    return TempDir() + QLatin1Char('/') + name;
}

bool WriteWav(const QString& path, const std::vector<int16_t>& interleaved, int rate, int channels)
{
    const quint32 dataBytes = static_cast<quint32>(interleaved.size() * 2);
    QByteArray b;
    b.reserve(static_cast<qsizetype>(44 + dataBytes));
    b.append("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36 of header, plus the
    // samples.
    appendLe32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    appendLe32(b, 16);
    appendLe16(b, 1);
    appendLe16(b, static_cast<quint16>(channels));
    appendLe32(b, static_cast<quint32>(rate));
    // Bytes per second and, below, bytes per frame: 44100 Hz stereo gives 176400 and 4.
    appendLe32(b, static_cast<quint32>(rate * channels * 2));
    appendLe16(b, static_cast<quint16>(channels * 2));
    appendLe16(b, 16);
    b.append("data");
    appendLe32(b, dataBytes);
    for (int16_t s : interleaved)
        appendLe16(b, static_cast<quint16>(s));
    return WriteFile(path, b);
}

bool WriteToneWav(const QString& path, double frequencyHz, double seconds, int rate, int channels, double amplitude)
{
    // Rounded, since the product can land just under a whole number and a cast alone would then
    // lose a frame.
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const int16_t s = toSample(amplitude * std::sin(2.0 * M_PI * frequencyHz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c)
            pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = s;
    }
    return WriteWav(path, pcm, rate, channels);
}

bool WriteSilenceWav(const QString& path, double seconds, int rate, int channels)
{
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    return WriteWav(path, std::vector<int16_t>(frames * static_cast<size_t>(channels), 0), rate, channels);
}

bool WriteNoiseWav(const QString& path, double seconds, int rate, int channels)
{
    std::vector<int16_t> noise(static_cast<size_t>(std::llround(seconds * rate)) * static_cast<size_t>(channels));
    // A fixed seed gives the same noise in each run. The product wraps at 32 bits, and the upper
    // half is taken because the low bits of such a generator repeat quickly; the first sample is
    // 15496.
    quint32 seed = 1;
    for (int16_t& sample : noise)
        sample = static_cast<int16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
    return WriteWav(path, noise, rate, channels);
}

bool WriteClickTrackWav(const QString& path, double bpm, double seconds, int rate, int channels)
{
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<int16_t> pcm(frames * static_cast<size_t>(channels), 0);
    const double beatFrames = 60.0 * rate / bpm;
    const auto clickFrames = static_cast<size_t>(rate * 0.03);
    // The position stays a double and is cut to a whole frame only for each click, so the lost
    // fractions do not add up: at 128 bpm and 44100 Hz a beat is 20671.875 frames.
    for (double beat = 0; beat < static_cast<double>(frames); beat += beatFrames) {
        const auto start = static_cast<size_t>(beat);
        for (size_t i = 0; i < clickFrames && start + i < frames; ++i) {
            // The burst fades by a factor of e every 6 ms, to under 1% when it ends after 30 ms.
            const double env = std::exp(-static_cast<double>(i) / (rate * 0.006));
            const double v = 0.9 * env * std::sin(2.0 * M_PI * 120.0 * static_cast<double>(i) / rate);
            for (int c = 0; c < channels; ++c)
                pcm[(start + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] = toSample(v);
        }
    }
    return WriteWav(path, pcm, rate, channels);
}

// Returns the program's exit code, or -1 when it did not start, ran out of time or crashed. The
// output is left untouched in the first two cases, but filled even after a crash or a non-zero
// code.
int Run(const QString& program, const QStringList& arguments, QByteArray* output, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// Runs this same test program again with only the given test selected and hands it over without
// waiting for its end. A failed start is not reported here; it shows when the caller waits for the
// child.
std::unique_ptr<QProcess> StartChildTest(const QString& test, const QStringList& environment)
{
    auto child = std::make_unique<QProcess>();
    QStringList entries = QProcess::systemEnvironment();
    entries << QStringLiteral("KORVANE_TEST_SHARED_HOME=") + qEnvironmentVariable("KORVANE_HOME") << environment;
    child->setEnvironment(entries);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    child->waitForStarted(10000);
    return child;
}

bool ChildTestKilled(const QString& test, const QStringList& environment)
{
    const std::unique_ptr<QProcess> child = StartChildTest(test, environment);
    if (!child->waitForFinished(60000)) {
        child->kill();
        child->waitForFinished(1000);
        return false;
    }
    // A test that merely fails exits normally and gives false, as does a child killed above after
    // 60 seconds; only a child ended by a signal within that time gives true.
    return child->exitStatus() == QProcess::CrashExit;
}

bool FfmpegConvert(const QString& source, const QString& target, const QStringList& arguments)
{
    QStringList args{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), source};
    // ffmpeg applies options to the file named after them, so placed between source and target
    // they shape the output.
    args << arguments << target;
    return Run(QStringLiteral("ffmpeg"), args) == 0;
}

int RunPython(const QString& script, const QStringList& arguments, QByteArray* output)
{
    QStringList args{QStringLiteral("-c"), script};
    args << arguments;
    // The system interpreter carries the Debian oracles (mutagen); a user-level python3 earlier on PATH may not.
    const QString system = QStringLiteral("/usr/bin/python3");
    return Run(QFileInfo::exists(system) ? system : QStringLiteral("python3"), args, output);
}

double ProbeDuration(const QString& path)
{
    QByteArray out;
    if (Run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path},
            &out) != 0)
        return -1;
    // ffprobe can print text that is no number, such as N/A; that gives -1 too.
    bool ok = false;
    const double d = out.trimmed().toDouble(&ok);
    return ok ? d : -1;
}

QString ProbeStreamValue(const QString& path, const QString& entry)
{
    QByteArray out;
    if (Run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
             QStringLiteral("-show_entries"), QStringLiteral("stream=") + entry, QStringLiteral("-of"),
             QStringLiteral("default=nw=1:nk=1"), path},
            &out) != 0)
        return QString();
    return QString::fromUtf8(out).trimmed();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Element i of sectors is the length of track i + 1, while dataTracks holds the track numbers
// themselves, from 1. Returns the path of the cue file, or an empty string if either file could
// not be written.
QString WriteCdImage(const QString& name, const std::vector<int>& sectors, const std::vector<int>& dataTracks)
{
    QByteArray bin;
    QByteArray cue = "FILE \"" + name.toUtf8() + ".bin\" BINARY\n";
    int start = 0;
    for (size_t i = 0; i < sectors.size(); ++i) {
        const int track = int(i) + 1;
        const bool data = std::find(dataTracks.begin(), dataTracks.end(), track) != dataTracks.end();
        // The index is minutes, seconds and sectors, with 75 sectors to the second: a start of
        // 4510 becomes 01:00:10.
        cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3:%4:%5\n")
                   .arg(track, 2, 10, QLatin1Char('0'))
                   .arg(data ? QStringLiteral("MODE1/2352") : QStringLiteral("AUDIO"))
                   .arg(start / 75 / 60, 2, 10, QLatin1Char('0'))
                   .arg(start / 75 % 60, 2, 10, QLatin1Char('0'))
                   .arg(start % 75, 2, 10, QLatin1Char('0'))
                   .toLatin1();
        // A sector holds 588 stereo frames of 4 bytes, 2352 in all. An audio track n carries a
        // tone of 300 * n Hz, so a mixed-up track can be told by its pitch.
        const int frames = sectors[i] * 588;
        for (int f = 0; f < frames; ++f) {
            const auto s =
                data ? int16_t(0)
                     : static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * 300 * track * f / 44100.0)));
            for (int ch = 0; ch < 2; ++ch) {
                bin += static_cast<char>(s & 0xff);
                bin += static_cast<char>((s >> 8) & 0xff);
            }
        }
        start += sectors[i];
    }
    const QString cuePath = TempPath(name + QStringLiteral(".cue"));
    if (!WriteFile(TempPath(name + QStringLiteral(".bin")), bin) || !WriteFile(cuePath, cue))
        return QString();
    return cuePath;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace fixtures
