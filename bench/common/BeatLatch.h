#pragma once
// Beat-matched fades measured on the real engine, for the beat-latch test and bench/beats.
//
// Loops made with sox (a click on every beat, or a drum loop: a kick on every beat and hats on the
// eighths) play on deck A; at a random moment the same loop starts silently on deck B at a random cue
// point, and the beat detector is fed the engine's peak levels exactly as the player window feeds it,
// with a clock that is the rendered audio's own time. The window's answers are carried out as the window
// does: the incoming deck is paused on its third beat (the engine latches that point and reports it) and
// the fade starts on the next beat of the playing deck. A run counts when the fade starts within 4 s of
// the request with both the latched point and the fade start within 30 ms of a true beat (a multiple of
// the loop's beat length, where each beat's sound begins).

#include "engine/Amp3dj.h"
#include "player/mix/BeatDetector.h"

#include "app/Wait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>

namespace beatlatch {

enum class Kind { Clicks, Drums };

inline const char* KindName(Kind kind)
{
    return kind == Kind::Clicks ? "clicks" : "drums";
}

struct Loop {
    QString path;
    qint64 beatFrames = 0; // the beat length, rounded to a whole frame
    qint64 frames = 0;
};

inline bool Sox(const QStringList& arguments)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), arguments);
    return sox.waitForFinished(60000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

// A loop of `seconds` at `bpm` in `folder` (reused when it is there); nothing when sox failed.
inline std::optional<Loop> MakeLoop(const QString& folder, Kind kind, double bpm, int seconds)
{
    const int rate = Amp3dj::SampleRate;
    Loop loop;
    loop.beatFrames = std::llround(60.0 * rate / bpm);
    const qint64 beats = seconds * rate / loop.beatFrames + 1;
    loop.frames = beats * loop.beatFrames;
    const QString base = QStringLiteral("%1/%2-%3").arg(folder, QLatin1String(KindName(kind))).arg(bpm);
    loop.path = base + QStringLiteral(".wav");
    if (QFileInfo::exists(loop.path))
        return loop;
    QDir().mkpath(folder);
    const QStringList format{QStringLiteral("-r"), QString::number(rate), QStringLiteral("-c"),
                             QStringLiteral("2"),  QStringLiteral("-b"),  QStringLiteral("16")};
    auto sound = [&](const QString& name, const QString& recipe) {
        return Sox(QStringList{QStringLiteral("-n")} + format + QStringList{name} + recipe.split(QLatin1Char(' ')));
    };
    const QString beat = base + QStringLiteral("-beat.wav");
    const QString length = QString::number(loop.beatFrames) + QLatin1Char('s');
    bool made = false;
    if (kind == Kind::Clicks) {
        const QString click = base + QStringLiteral("-click.wav");
        made = sound(click, QStringLiteral("synth 0.02 sine 1500 fade l 0 0.02 0.018 vol 0.8")) &&
               Sox({click, beat, QStringLiteral("pad"), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("trim"), QStringLiteral("0"), length});
        QFile::remove(click);
    } else {
        const QString kick = base + QStringLiteral("-kick.wav");
        const QString hat = base + QStringLiteral("-hat.wav");
        const QString offbeat = base + QStringLiteral("-offbeat.wav");
        const QString mixed = base + QStringLiteral("-mixed.wav");
        made = sound(kick, QStringLiteral("synth 0.15 sine 150:45 fade l 0.002 0.15 0.13 vol 0.9")) &&
               sound(hat, QStringLiteral("synth 0.04 whitenoise highpass 7000 fade l 0 0.04 0.035 vol 0.35")) &&
               Sox({hat, offbeat, QStringLiteral("pad"), QString::number(loop.beatFrames / 2) + QLatin1Char('s')}) &&
               Sox({QStringLiteral("-m"), QStringLiteral("-v"), QStringLiteral("1"), kick, QStringLiteral("-v"),
                    QStringLiteral("1"), hat, QStringLiteral("-v"), QStringLiteral("1"), offbeat, mixed}) &&
               Sox({mixed, beat, QStringLiteral("pad"), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("trim"), QStringLiteral("0"), length});
        for (const QString& part : {kick, hat, offbeat, mixed})
            QFile::remove(part);
    }
    made = made && Sox({beat, loop.path, QStringLiteral("repeat"), QString::number(beats - 1)});
    QFile::remove(beat);
    if (!made) {
        QFile::remove(loop.path);
        return std::nullopt;
    }
    return loop;
}

struct Outcome {
    bool faded = false;      // the detector started the fade before the 14 s override
    double seconds = 0;      // from the request to the fade start
    double pauseErrorMs = 0; // the incoming deck's latched point from its nearest beat
    double fadeErrorMs = 0;  // the playing deck's position at the fade start from its nearest beat

    bool onBeat() const { return faded && seconds <= 4.0 && pauseErrorMs <= 30.0 && fadeErrorMs <= 30.0; }
};

// One engine for many runs. GUI thread.
class Rig {
public:
    Rig()
    {
        m_engine.EnableBpmDetection(1);
        m_engine.PositionUnit = Amp3dj::UnitMilliseconds;
        QObject::connect(&m_engine, &Amp3dj::BpmDetected, [this](int player, float bpm) {
            if (player == 0 || player == 1)
                m_tempo[player] = bpm;
        });
        QObject::connect(&m_engine, &Amp3dj::PeakLevels, [this](int player, int left, int right) {
            if (m_detector && (player == 0 || player == 1))
                peak(player, left, right);
        });
        QObject::connect(&m_engine, &Amp3dj::BeatLatched, [this](int player) {
            if (m_detector && (player == 0 || player == 1))
                m_detector->BeatLatched(player, Incoming);
        });
    }

    // The tempos the engine found for the two decks in the last run.
    float tempo(int player) const { return m_tempo[player]; }

    // One fade from `loop` on deck A into `loop` on deck B.
    Outcome run(const Loop& loop, std::mt19937& random)
    {
        auto uniform = [&random](double low, double high) {
            return std::uniform_real_distribution<>(low, high)(random);
        };
        m_outcome = {};
        m_loop = loop;
        m_tempo = {0, 0};
        m_engine.LoadSong(0, loop.path);
        m_engine.LoadSong(1, loop.path);
        app::WaitUntil([this] { return m_tempo[0] != 0 && m_tempo[1] != 0; }, 30000);

        // Deck A plays from a random point for a random while; then deck B starts silently at a random cue.
        m_engine.SetVolume(0, 100);
        m_engine.Seek(0, static_cast<qint32>(uniform(0, 3000)));
        m_engine.Play(0);
        render(uniform(0.5, 2.5));
        m_engine.SetVolume(1, 0);
        m_engine.Seek(1, static_cast<qint32>(uniform(0, 3000)));
        m_engine.Play(1);
        m_detector = std::make_unique<player::BeatDetector>([this] { return m_nowMs; });
        m_detector->TempoReported(1, m_tempo[1]);
        m_detector->TempoReported(0, m_tempo[0]);
        if (const std::optional<float> percent = player::BeatDetector::MatchPercent(m_tempo[0], m_tempo[1]))
            m_engine.SetTempo(Incoming, *percent);
        m_detector->StartSearch();
        m_requestMs = m_nowMs;
        while (!m_done && m_nowMs - m_requestMs < 14000)
            render(Amp3dj::BlockFrames / double(Amp3dj::SampleRate));
        m_detector.reset();
        m_done = false;
        m_engine.Stop(0);
        m_engine.Stop(1);
        render(0.05);
        return m_outcome;
    }

private:
    static constexpr int Incoming = 1;

    void render(double seconds)
    {
        const int blocks = std::max(1, static_cast<int>(seconds * Amp3dj::SampleRate / Amp3dj::BlockFrames));
        for (int i = 0; i < blocks && !m_done; ++i) {
            // The block's events are handled when it has been rendered.
            m_frames += Amp3dj::BlockFrames;
            m_nowMs = m_frames * 1000 / Amp3dj::SampleRate;
            m_engine.RenderOffline(Amp3dj::BlockFrames);
        }
    }

    double beatErrorMs(int player)
    {
        const double position = m_engine.PositionPercent(player) / 100.0 * static_cast<double>(m_loop.frames);
        const double into = std::fmod(position, static_cast<double>(m_loop.beatFrames));
        const double off = std::min(into, static_cast<double>(m_loop.beatFrames) - into);
        return off * 1000.0 / Amp3dj::SampleRate;
    }

    void peak(int player, int left, int right)
    {
        switch (m_detector->PeakLevels(player, Incoming, left, right)) {
        case player::BeatDetector::Step::PauseIncoming:
            m_engine.Pause(Incoming);
            m_outcome.pauseErrorMs = beatErrorMs(Incoming);
            break;
        case player::BeatDetector::Step::StartFade:
            m_outcome.faded = true;
            m_outcome.seconds = static_cast<double>(m_nowMs - m_requestMs) / 1000.0;
            m_outcome.fadeErrorMs = beatErrorMs(0);
            m_done = true;
            break;
        case player::BeatDetector::Step::None:
            break;
        }
    }

    Amp3dj m_engine;
    std::unique_ptr<player::BeatDetector> m_detector;
    std::array<float, 2> m_tempo{};
    Loop m_loop;
    Outcome m_outcome;
    qint64 m_frames = 0;
    qint64 m_nowMs = 0;
    qint64 m_requestMs = 0;
    bool m_done = false;
};

// The share of `runs` fades from `loop` that start on the beat, from the seed `seed`.
inline double LatchRate(Rig& rig, const Loop& loop, int runs, unsigned seed)
{
    std::mt19937 random(seed);
    int onBeat = 0;
    for (int i = 0; i < runs; ++i)
        onBeat += rig.run(loop, random).onBeat() ? 1 : 0;
    return static_cast<double>(onBeat) / runs;
}

} // namespace beatlatch
