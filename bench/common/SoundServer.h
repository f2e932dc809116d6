#pragma once
// A private PulseAudio server with a null sink, for measuring what a listener hears: the server runs in
// a runtime folder of its own (its socket, no other client finds it), and a capture of the sink's monitor
// tells when each sample was played, on the steady clock that the caller reads for its own commands.
// Linux only; used by the sound-server benchmarks and tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace soundserver {

using Clock = std::chrono::steady_clock;
constexpr int Rate = 44100;

// Milliseconds from `from` to `to` on the steady clock.
inline double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The server and the client programs it needs are installed.
inline bool Available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty();
}

// Starts the server on start(); while it runs, this process's sound clients (PortAudio through the ALSA
// plug-in, libpulse, parec, paplay) reach it and nothing else. stop() or the destructor ends it and puts
// the environment back.
class Server {
public:
    Server() = default;
    ~Server() { stop(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // `sinks` null sinks named sink0, sink1, ...; the first is the default.
    bool start(int sinks = 1)
    {
        if (!m_dir.isValid())
            return false;
        const QString dir = m_dir.path();
        QDir().mkpath(dir + QStringLiteral("/pulse"));
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_socket = dir + QStringLiteral("/pulse/native");
        QByteArray script;
        for (int i = 0; i < sinks; ++i)
            script +=
                "load-module module-null-sink sink_name=sink" + QByteArray::number(i) + " rate=44100 channels=2\n";
        script += "set-default-sink sink0\n"
                  "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                  QFile::encodeName(m_socket) + "\n";
        if (!write(dir + QStringLiteral("/default.pa"), script) ||
            !write(dir + QStringLiteral("/client.conf"), "autospawn = no\n"))
            return false;

        setEnv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
        setEnv("PULSE_SERVER", "unix:" + QFile::encodeName(m_socket));
        setEnv("PULSE_CLIENTCONFIG", QFile::encodeName(dir + QStringLiteral("/client.conf")));
        setEnv("PULSE_SINK", QByteArray());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir); // its cookie and state files stay in here
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                         QStringLiteral("--log-target=stderr"), QStringLiteral("-F"),
                         dir + QStringLiteral("/default.pa")});
        if (!m_process.waitForStarted(5000))
            return false;
        for (int tries = 0; tries < 100; ++tries) {
            if (m_process.state() != QProcess::Running)
                return false;
            if (QFile::exists(m_socket) && answers())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
        m_saved.clear();
    }

private:
    struct Saved {
        const char* name;
        bool had;
        QByteArray value;
    };

    static bool answers()
    {
        QProcess pactl;
        pactl.setStandardOutputFile(QProcess::nullDevice());
        pactl.setStandardErrorFile(QProcess::nullDevice());
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    }
    static bool write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    void setEnv(const char* name, const QByteArray& value)
    {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/korvane-pulse-XXXXXX")};
    QString m_socket;
    QProcess m_process;
    std::vector<Saved> m_saved;
};

// Records a sink's monitor with parec and keeps, for each frame, the larger of its two sample magnitudes.
// Frame n was played at timeOf(n): the origin is the earliest arrival of any chunk less the frames before
// its end, so a late chunk (a busy machine) never moves it. The recording asks for 5 ms fragments, which
// also keeps the null sink rendering at most that far ahead, as a sound card that rewinds its buffer for a
// new stream does. (Left to its 2 s default, an idle null sink renders 2 s of silence ahead and can rewind
// only its current fragment, so any stream that starts then, ours or another program's, is heard ~2 s late.)
class MonitorCapture {
public:
    ~MonitorCapture() { stop(); }

    // True once the first samples came in. Room for `seconds` is made at once, so that a long recording
    // never moves its buffer (a move of many megabytes in the measured process could stall its other
    // threads).
    bool start(const QString& sink = QStringLiteral("sink0"), int seconds = 60)
    {
        m_peaks.reserve(static_cast<size_t>(seconds) * Rate);
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return false;
        const QByteArray device = (sink + QStringLiteral(".monitor")).toUtf8();
        const char* argv[] = {"parec",
                              "--raw",
                              "--format=s16le",
                              "--rate=44100",
                              "--channels=2",
                              "--latency-msec=5",
                              "-d",
                              device.constData(),
                              nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        const int spawned = posix_spawnp(&m_pid, "parec", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0) {
            ::close(pipeFds[0]);
            m_pid = -1;
            return false;
        }
        m_fd = pipeFds[0];
        m_reader = std::thread([this] { read(); });
        for (int tries = 0; tries < 500 && frames() == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return frames() > 0;
    }

    void stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        if (m_reader.joinable())
            m_reader.join();
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    // Processor time of the thread that takes in the recording, so that a measurement of the process that
    // records can leave it out.
    double cpuSeconds()
    {
        clockid_t clock;
        timespec used{};
        if (!m_reader.joinable() || pthread_getcpuclockid(m_reader.native_handle(), &clock) != 0 ||
            clock_gettime(clock, &used) != 0)
            return 0;
        return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
    }

    qint64 frames() const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<qint64>(m_peaks.size());
    }

    Clock::time_point timeOf(qint64 frame) const
    {
        std::lock_guard lock(m_mutex);
        return m_origin + std::chrono::nanoseconds(frame * 1'000'000'000LL / Rate);
    }

    // The first frame at or after `from` louder than `threshold` (of 32768), or -1.
    qint64 firstSoundAfter(Clock::time_point from, int threshold = 300) const
    {
        std::lock_guard lock(m_mutex);
        const qint64 first = std::max<qint64>(0, frameAtLocked(from));
        for (qint64 i = first; i < static_cast<qint64>(m_peaks.size()); ++i) {
            if (m_peaks[static_cast<size_t>(i)] > threshold)
                return i;
        }
        return -1;
    }

    // Waits up to `timeoutMs` for sound after `from`; the milliseconds from `from` to it, or -1.
    double waitForSoundAfter(Clock::time_point from, int timeoutMs, int threshold = 300) const
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < deadline) {
            const qint64 frame = firstSoundAfter(from, threshold);
            if (frame >= 0)
                return Ms(from, timeOf(frame));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

    struct Gap {
        Clock::time_point at;
        double ms;
    };
    // Stretches of silence longer than `minMs` between the first and the last sound of [from, to).
    std::vector<Gap> gaps(Clock::time_point from, Clock::time_point to, double minMs, int threshold = 300) const
    {
        std::lock_guard lock(m_mutex);
        const qint64 begin = std::max<qint64>(0, frameAtLocked(from));
        const qint64 end = std::min<qint64>(static_cast<qint64>(m_peaks.size()), frameAtLocked(to));
        std::vector<Gap> found;
        qint64 lastSound = -1;
        for (qint64 i = begin; i < end; ++i) {
            if (m_peaks[static_cast<size_t>(i)] <= threshold)
                continue;
            const double ms = double(i - lastSound - 1) * 1000.0 / Rate;
            if (lastSound >= 0 && ms > minMs)
                found.push_back({m_origin + std::chrono::nanoseconds((lastSound + 1) * 1'000'000'000LL / Rate), ms});
            lastSound = i;
        }
        return found;
    }

private:
    qint64 frameAtLocked(Clock::time_point t) const
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t - m_origin).count() * Rate / 1'000'000'000LL;
    }

    void read()
    {
        std::vector<int16_t> buffer(2 * 1024);
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer.data(), buffer.size() * sizeof(int16_t));
            if (got <= 0)
                return;
            const auto now = Clock::now();
            std::lock_guard lock(m_mutex);
            // A frame may come split across two reads.
            m_partial.insert(m_partial.end(), reinterpret_cast<const char*>(buffer.data()),
                             reinterpret_cast<const char*>(buffer.data()) + got);
            const size_t whole = m_partial.size() / 4;
            for (size_t i = 0; i < whole; ++i) {
                int16_t left, right;
                std::memcpy(&left, m_partial.data() + i * 4, 2);
                std::memcpy(&right, m_partial.data() + i * 4 + 2, 2);
                m_peaks.push_back(
                    static_cast<int16_t>(std::min(32767, std::max(std::abs(int(left)), std::abs(int(right))))));
            }
            m_partial.erase(m_partial.begin(), m_partial.begin() + static_cast<std::ptrdiff_t>(whole * 4));
            const auto origin =
                now - std::chrono::nanoseconds(static_cast<qint64>(m_peaks.size()) * 1'000'000'000LL / Rate);
            if (m_peaks.size() == whole || origin < m_origin)
                m_origin = origin;
        }
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::vector<int16_t> m_peaks;
    std::vector<char> m_partial;
    Clock::time_point m_origin{};
};

} // namespace soundserver
