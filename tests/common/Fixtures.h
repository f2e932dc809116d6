#pragma once
// Small fixtures made at test time: WAV files written by our own code, other formats made from them by
// the ffmpeg command line, tags written by python3-mutagen, and an outside-oracle probe.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

#include <cstdint>
#include <memory>
#include <vector>

namespace fixtures {

// A folder private to this test process, removed when it ends.
QString TempDir();
// TempDir() + "/" + name.
QString TempPath(const QString& name);

// 16-bit PCM WAV files.
bool WriteWav(const QString& path, const std::vector<int16_t>& interleaved, int rate, int channels);
bool WriteToneWav(const QString& path, double frequencyHz, double seconds, int rate = 44100, int channels = 2,
                  double amplitude = 0.5);
bool WriteSilenceWav(const QString& path, double seconds, int rate = 44100, int channels = 2);
// Full-scale noise, the same each time: what no encoder makes small.
bool WriteNoiseWav(const QString& path, double seconds, int rate = 44100, int channels = 2);
// Short decaying clicks on every beat over silence, for tempo detection.
bool WriteClickTrackWav(const QString& path, double bpm, double seconds, int rate = 44100, int channels = 2);

// Runs a program; returns its exit code, or -1 when it could not run or timed out. Output is stdout.
int Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr, int timeoutMs = 120000);
// Starts one test of this test program ("Suite.Name") in a child process that works in this process's
// program folder, with extra environment entries ("NAME=value"). Crash tests run their step there and
// kill it, or let it kill itself.
std::unique_ptr<QProcess> StartChildTest(const QString& test, const QStringList& environment = {});
// Runs such a child to its end; true when a signal killed it.
bool ChildTestKilled(const QString& test, const QStringList& environment = {});
// ffmpeg -y -v error -i source <arguments> target
bool FfmpegConvert(const QString& source, const QString& target, const QStringList& arguments = {});
// Runs python3 with a script given as text; argv[1..] are the arguments.
int RunPython(const QString& script, const QStringList& arguments = {}, QByteArray* output = nullptr);

// ffprobe: duration in seconds (negative on failure), and one stream entry as text ("sample_rate", ...).
double ProbeDuration(const QString& path);
QString ProbeStreamValue(const QString& path, const QString& entry);

// A BIN/CUE disc image in TempDir(): name.cue and name.bin, one track per entry of sectors (75 a
// second). Audio track n holds a 300 * n Hz tone; a track listed in dataTracks (1-based) is MODE1/2352 with
// zero sectors. Returns the .cue path, empty on failure.
QString WriteCdImage(const QString& name, const std::vector<int>& sectors, const std::vector<int>& dataTracks = {});

QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

} // namespace fixtures
