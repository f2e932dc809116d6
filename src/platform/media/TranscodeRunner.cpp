/*
 * Runs one transcode at a time, on a worker thread of its own or by taking over a job the pool has
 * already planned. Both routes send progress and result through post(), which queues them to the
 * receiver's thread with the id of the start they belong to. m_current holds the id of the live
 * job; stop() and each new start change it, so calls still queued for an older job are dropped on
 * arrival.
 */
#include "media/TranscodeRunner.h"

#include <QMetaObject>
#include <QObject>

namespace media {

TranscodeRunner::~TranscodeRunner()
{
    stop();
    *m_alive = false;
}

void TranscodeRunner::post(QObject* receiver, quint64 id, std::function<void()> call)
{
    // The runner may be gone by the time the call runs (its owner outlives the worker, not the queue).
    std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(
        receiver,
        [this, alive, id, call = std::move(call)] {
            const std::shared_ptr<bool> a = alive.lock();
            // If job 3 is stopped and job 4 started, a percent still queued for job 3 finds
            // m_current at 4 and does nothing. The test runs on the receiver's thread, where
            // m_current is also written.
            if (a && *a && id == m_current)
                call();
        },
        Qt::QueuedConnection);
}

void TranscodeRunner::start(QObject* receiver, TranscodeJob job, std::function<void(int)> progress,
                            std::function<void(const Status&)> done)
{
    stop();
    const quint64 id = m_current = ++m_last;
    if (m_ahead) {
        if (std::shared_ptr<TranscodeAhead::Job> planned = m_ahead->take(job)) {
            m_adopted = planned;
            m_ahead->watch(
                planned,
                [this, receiver, id, progress](int percent) {
                    post(receiver, id, [progress, percent] { progress(percent); });
                },
                [this, receiver, id, done](const Status& s) {
                    post(receiver, id, [this, s, done] {
                        // The state is cleared before done() runs, so the callback may call
                        // start() again; clearing it afterwards would wipe out the job just
                        // started.
                        m_current = 0;
                        m_adopted.reset();
                        done(s);
                    });
                });
            return;
        }
    }
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_watch = std::make_shared<TranscodeWatch>();
    m_succeeded = std::make_shared<std::atomic<bool>>(false);
    m_worker = std::thread([this, receiver, id, job = std::move(job), cancel = m_cancel, watch = m_watch,
                            succeeded = m_succeeded, progress = std::move(progress), done = std::move(done)]() mutable {
        const Status s = Transcode(
            job, *cancel, [&](int percent) { post(receiver, id, [progress, percent] { progress(percent); }); },
            watch.get());
        // Stored before the result is posted, so that stop() can see after its join that the
        // output is complete even though done() has not run yet.
        succeeded->store(s.ok());
        post(receiver, id, [this, s, done] {
            if (m_worker.joinable())
                m_worker.join(); // it has posted its last word and is ending
            m_current = 0;
            done(s);
        });
    });
}

void TranscodeRunner::refuse(QObject* receiver, Status status, std::function<void(const Status&)> done)
{
    stop();
    const quint64 id = m_current = ++m_last;
    post(receiver, id, [this, status, done] {
        m_current = 0;
        done(status);
    });
}

bool TranscodeRunner::stop()
{
    const bool running = m_current != 0;
    m_current = 0;
    if (m_adopted) {
        const bool complete = m_ahead && m_ahead->stop(m_adopted);
        m_adopted.reset();
        return running && complete;
    }
    if (m_cancel)
        m_cancel->store(true);
    if (m_worker.joinable())
        m_worker.join();
    // m_succeeded stays set after done() has run, so `running` keeps a success that was already
    // reported from being returned a second time.
    const bool complete = running && m_succeeded && m_succeeded->load();
    m_cancel.reset();
    m_watch.reset();
    m_succeeded.reset();
    return complete;
}

qint64 TranscodeRunner::framesDone() const
{
    if (m_current != 0 && m_adopted && m_ahead)
        return m_ahead->framesDone(m_adopted);
    return m_current != 0 && m_watch ? m_watch->frames.load(std::memory_order_relaxed) : 0;
}

bool TranscodeRunner::finishing() const
{
    if (m_current != 0 && m_adopted && m_ahead)
        return m_ahead->finishing(m_adopted);
    return m_current != 0 && m_watch && m_watch->finishing.load();
}

} // namespace media
