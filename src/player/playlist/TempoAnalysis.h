#pragma once
// Tempo analysis of one song at a time on the engine's clip player (3), for songs added to the play list
// without a known tempo. The song is loaded there with tempo detection on; the engine's first tempo report
// for player 3, or the time limit, ends the analysis, and player 3 is emptied again. The result arrives
// from the event loop, so a caller's chain of analyses stays flat. GUI thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class Amp3dj;

namespace player {

// The time limit's clock, so that a test can end the wait at once.
class AnalysisClock {
public:
    virtual ~AnalysisClock() = default;
    // Calls `expired` once, `ms` from now, unless stopped first.
    virtual void start(int ms, std::function<void()> expired) = 0;
    virtual void stop() = 0;
};

// The clock of a window timer (the player's tmrNoBPM): its next tick is the time limit.
class TimerClock : public AnalysisClock {
public:
    explicit TimerClock(QTimer& timer) : m_timer(&timer) {}
    ~TimerClock() override;
    void start(int ms, std::function<void()> expired) override;
    void stop() override;

private:
    QPointer<QTimer> m_timer; // null once the window has deleted it
    QMetaObject::Connection m_tick;
};

class TempoAnalysis : public QObject {
    Q_OBJECT
public:
    static constexpr int TimeLimitMs = 3000;
    // Songs without a tempo are analysed only when their file is larger than this.
    static constexpr qint64 MinimumFileSize = 2000000;

    TempoAnalysis(Amp3dj& engine, std::unique_ptr<AnalysisClock> clock, QObject* parent = nullptr);
    ~TempoAnalysis() override;

    // Starts analysing the song; `done` then receives the tempo found, or 0 when the time limit passed
    // first or the song cannot be loaded. False, and no call of `done`, while an analysis runs.
    bool start(const QString& path, std::function<void(float tempo)> done);
    // Ends a running analysis without calling its `done`.
    void cancel();
    bool running() const { return static_cast<bool>(m_done); }

    void setClock(std::unique_ptr<AnalysisClock> clock);

private:
    static constexpr int AnalysisPlayer = 3;

    void finish(float tempo);
    void release();

    QPointer<Amp3dj> m_engine; // null once the engine is gone
    std::unique_ptr<AnalysisClock> m_clock;
    std::function<void(float)> m_done;
    QTimer* m_failed = nullptr; // reports a song that could not be loaded from the event loop
};

} // namespace player
