#pragma once
// Waiting for outside work without blocking or spinning. GUI thread only.

#include <QObject>

#include <functional>
#include <vector>

namespace app {

// Runs the event loop until `done` holds or `timeoutMs` passes (a negative timeout waits without limit).
// Returns true when the condition held. A wait started while another is running returns false at once,
// so that event handlers cannot stack waits inside each other.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

// True while a WaitUntil is running.
bool IsWaiting();

// Runs a chain of asynchronous steps one after another. Each step starts its work and, when that work
// reports back (usually from a signal), calls next(). Steps are started from the event loop, so the
// stack stays flat however long the chain is.
class StepRunner : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(StepRunner&)>;

    explicit StepRunner(QObject* parent = nullptr);

    void add(Step step);
    void start();     // starts the first step (from the event loop)
    void next();      // the current step is done: start the following one, or finish
    void abort();     // stop after the current step; finished(true) is emitted
    bool isRunning() const { return m_running; }
    int currentIndex() const { return m_index; }
    int count() const { return static_cast<int>(m_steps.size()); }

signals:
    void finished(bool aborted);

private:
    void runCurrent();

    std::vector<Step> m_steps;
    int m_index = -1;
    bool m_running = false;
    bool m_aborted = false;
};

} // namespace app
