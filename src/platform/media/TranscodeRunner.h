#pragma once
// One transcode at a time on a worker thread, reporting back on the thread of a receiver object.
// Used by the conversion server and the recorder alike. With a TranscodeAhead pool set, a job the pool
// has planned is taken over from it instead of being started again.
//
// Threads: start, stop and the destructor on the receiver's thread. The callbacks run there too, queued,
// never inside start(); after stop() or a newer start() the older job's callbacks are dropped.

#include "media/Transcode.h"
#include "media/TranscodeAhead.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;

namespace media {

class TranscodeRunner {
public:
    TranscodeRunner() = default;
    ~TranscodeRunner(); // stops a running job and waits for it
    TranscodeRunner(const TranscodeRunner&) = delete;
    TranscodeRunner& operator=(const TranscodeRunner&) = delete;

    // The pool whose planned jobs start() takes over; null for none. The pool outlives its use here.
    void setAhead(TranscodeAhead* ahead) { m_ahead = ahead; }
    TranscodeAhead* ahead() const { return m_ahead; }
    // Stops a running job first (and waits), so that two jobs never write one output.
    void start(QObject* receiver, TranscodeJob job, std::function<void(int percent)> progress,
               std::function<void(const Status&)> done);
    // Reports a result for a job refused before it started, with the same queuing as a finished job.
    void refuse(QObject* receiver, Status status, std::function<void(const Status&)> done);
    // Cancels the running job, removes its partial output and returns when the worker has ended. True when
    // the job had ended on its own with its output complete before the stop reached it (its result was
    // still on its way): that output stays.
    bool stop();
    bool busy() const { return m_current != 0; }
    // Frames the running job has encoded so far; 0 when none runs.
    qint64 framesDone() const;
    // The running job has encoded its last block and is putting its output in place.
    bool finishing() const;

private:
    void post(QObject* receiver, quint64 id, std::function<void()> call);

    std::thread m_worker;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<TranscodeWatch> m_watch;
    std::shared_ptr<std::atomic<bool>> m_succeeded; // set by the worker once its output is in place
    TranscodeAhead* m_ahead = nullptr;
    std::shared_ptr<TranscodeAhead::Job> m_adopted; // the running job, when taken over from m_ahead
    quint64 m_current = 0; // 0 = none
    quint64 m_last = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace media
