/*
 * Runs one tempo analysis at a time: start() loads the song into the analysis player and starts
 * the clock, and the first tempo report, the clock or a failed load leads to finish(). A stored
 * m_done is the only mark of a running analysis. Each way of ending goes through release(), which
 * clears that mark and stops both timers; cancel() and the destructor use it directly, so they
 * call no callback.
 */
#include "player/playlist/TempoAnalysis.h"

#include "engine/Amp3dj.h"

#include <QTimer>

namespace player {

TimerClock::~TimerClock()
{
    stop();
}

void TimerClock::start(int ms, std::function<void()> expired)
{
    // Drops the connection of an earlier start; otherwise one tick would call both callbacks.
    stop();
    if (!m_timer)
        return;
    m_tick = QObject::connect(m_timer, &QTimer::timeout, [this, expired = std::move(expired)] {
        const std::function<void()> call = expired; // stop() drops this connection and its copy
        stop();
        call();
    });
    m_timer->start(ms);
}

void TimerClock::stop()
{
    QObject::disconnect(m_tick);
    if (m_timer)
        m_timer->stop();
}

TempoAnalysis::TempoAnalysis(Amp3dj& engine, std::unique_ptr<AnalysisClock> clock, QObject* parent)
    : QObject(parent), m_engine(&engine), m_clock(std::move(clock)), m_failed(new QTimer(this))
{
    m_failed->setSingleShot(true);
    // An interval of 0 fires on the next pass of the event loop, after start() has returned to its
    // caller.
    m_failed->setInterval(0);
    connect(m_failed, &QTimer::timeout, this, [this] { finish(0); });
    connect(&engine, &Amp3dj::BpmDetected, this, [this](int player, float bpm) {
        // Reports of the decks, and late reports of an ended analysis, are not this analysis's answer.
        if (player == AnalysisPlayer && running())
            finish(bpm);
    });
}

TempoAnalysis::~TempoAnalysis()
{
    if (running())
        release();
}

void TempoAnalysis::setClock(std::unique_ptr<AnalysisClock> clock)
{
    if (running())
        m_clock->stop();
    m_clock = std::move(clock);
}

bool TempoAnalysis::start(const QString& path, std::function<void(float)> done)
{
    if (running() || !done || !m_engine)
        return false;
    m_done = std::move(done);
    m_engine->EnableBpmDetection(1);
    if (m_engine->LoadSound(AnalysisPlayer, path) != Amp3dj::Ok) {
        m_failed->start();
        return true;
    }
    m_clock->start(TimeLimitMs, [this] { finish(0); });
    return true;
}

void TempoAnalysis::cancel()
{
    if (running())
        release();
}

void TempoAnalysis::finish(float tempo)
{
    if (!running())
        return;
    // The callback is taken out before release() clears it and is called last, when running() is
    // already false, so it may start the next analysis itself.
    std::function<void(float)> done = std::move(m_done);
    release();
    done(tempo);
}

void TempoAnalysis::release()
{
    m_done = nullptr;
    m_failed->stop();
    m_clock->stop();
    if (m_engine)
        m_engine->LoadSound(AnalysisPlayer, QString());
}

} // namespace player
