#pragma once
// Transcodes run ahead of the one a caller waits for: up to `workers` jobs at once, each on its own
// worker thread, each writing a staging file of its own in a private folder of the program run's working
// folder. Nothing reaches a job's destination until a TranscodeRunner takes the job over (the caller has
// reached it) and the job is complete; clear() ends every job and leaves no staging file behind.
//
// A job is taken over only when it is the very job the runner was asked for: same source (not changed
// on disk since it was planned), destination, target, tags (a cover picture by its bytes), part and
// block size. Anything else runs afresh, so a plan that turns out wrong costs time, never a wrong file.
//
// Threads: every member on the GUI thread (the runner's receiver thread); the workers touch only their
// own job's state, under the pool's lock.

#include "media/Transcode.h"

#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace media {

class TranscodeAhead {
public:
    // `workers` below 1 counts as 1.
    explicit TranscodeAhead(int workers);
    ~TranscodeAhead(); // clear()
    TranscodeAhead(const TranscodeAhead&) = delete;
    TranscodeAhead& operator=(const TranscodeAhead&) = delete;

    int workers() const { return m_workers; }
    // Plans a job; jobs start in the order they were planned as workers come free. `key` is the caller's
    // own number for it (a queue row), for dropUpTo. A job equal to one still planned is not planned twice.
    void plan(const TranscodeJob& job, int key);
    // Ends the planned jobs with a key of `key` or less that no runner has taken over.
    void dropUpTo(int key);
    // Ends every job (those taken over too: their runners get Status::Cancelled), waits for the workers
    // to let go of them and removes every staging file.
    void clear();
    // Jobs planned and not yet taken over or ended (queued, running or complete and waiting).
    int pending() const;
    // Jobs a worker is encoding at this moment.
    int running() const;
    // Planned jobs complete and waiting to be taken over.
    int ready() const;

    // ---- For TranscodeRunner ----
    struct Job;
    // Takes over the planned job equal to `job`, or returns null.
    std::shared_ptr<Job> take(const TranscodeJob& job);
    // Hands the job's events to the runner: `progress` with each new percent (at once with the last one
    // when it has begun), `done` once with the result after the output has been put in place. Both are
    // called on a worker or inside this call; the runner queues them to its own thread.
    void watch(const std::shared_ptr<Job>& job, std::function<void(int)> progress,
               std::function<void(const Status&)> done);
    // Ends a job the runner has taken over; true when its output was already in place.
    bool stop(const std::shared_ptr<Job>& job);
    qint64 framesDone(const std::shared_ptr<Job>& job) const;
    // The job has encoded its last block and is putting its output in place (its staging file, then the
    // destination).
    bool finishing(const std::shared_ptr<Job>& job) const;

private:
    void work();
    void ensureWorkers();
    // Moves a complete staging file onto the destination; the job's result says how it went.
    static Status commit(const QString& staging, const QString& destination);
    void endJob(const std::shared_ptr<Job>& job, std::unique_lock<std::mutex>& lock);

    const int m_workers;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;          // a job was planned, or the pool is closing
    std::condition_variable m_settled;       // a running job ended
    std::deque<std::shared_ptr<Job>> m_jobs; // planned, not taken over, not ended; in planning order
    std::vector<std::shared_ptr<Job>> m_taken;
    std::vector<std::thread> m_threads;
    std::unique_ptr<QTemporaryDir> m_staging;
    quint64 m_serial = 0;
    int m_running = 0;
    bool m_closing = false;
};

} // namespace media
