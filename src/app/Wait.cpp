/*
 * Waits for a condition while events go on being handled, and runs a list of steps in order. A
 * flag shared by all callers limits WaitUntil to one wait at a time. StepRunner queues
 * runCurrent() through a zero timer from start() and next().
 */
#include "app/Wait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace app {

namespace {
bool g_waiting = false;
}

bool IsWaiting() { return g_waiting; }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // Tested before the flag, so a nested call whose condition already holds still returns true.
    if (done())
        return true;
    if (g_waiting)
        return false;
    g_waiting = true;
    QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    // Conditions normally change through events; a slow tick also catches state set by other threads
    // and wakes the loop at the deadline.
    QTimer tick;
    tick.start(10);
    QEventLoop loop;
    bool ok = done();
    while (!ok && !deadline.hasExpired()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        ok = done();
    }
    g_waiting = false;
    return ok;
}

StepRunner::StepRunner(QObject* parent)
    : QObject(parent)
{
}

void StepRunner::add(Step step) { m_steps.push_back(std::move(step)); }

void StepRunner::start()
{
    if (m_running)
        return;
    m_running = true;
    m_aborted = false;
    m_index = 0;
    QTimer::singleShot(0, this, &StepRunner::runCurrent);
}

void StepRunner::next()
{
    if (!m_running)
        return;
    ++m_index;
    QTimer::singleShot(0, this, &StepRunner::runCurrent);
}

// Only sets a flag that runCurrent() reads, so the current step must still call next() before
// finished(true) is emitted.
void StepRunner::abort()
{
    if (m_running)
        m_aborted = true;
}

void StepRunner::runCurrent()
{
    if (!m_running)
        return;
    if (m_aborted || m_index >= count()) {
        // The state is reset before the signal, so a connected slot can add steps and start again.
        m_running = false;
        m_steps.clear();
        const bool aborted = m_aborted;
        m_index = -1;
        emit finished(aborted);
        return;
    }
    m_steps[static_cast<size_t>(m_index)](*this);
}

} // namespace app
