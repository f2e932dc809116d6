#include "media/TranscodeAhead.h"

#include "app/RunFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace media {

struct TranscodeAhead::Job {
    TranscodeJob wanted; // as planned
    TranscodeJob work;   // into the staging file, the cover from the staging copy
    QByteArray cover;    // hash of the cover picture's bytes when planned
    qint64 sourceSize = -1;
    QDateTime sourceTime;
    int key = 0;
    enum class State { Queued, Running, Finished } state = State::Queued;
    bool taken = false;     // a runner has taken it over
    bool ended = false;     // dropped, cleared or stopped: its output never goes anywhere
    bool busy = false;      // a worker holds it (encoding or putting it in place)
    bool committed = false; // its output is in place
    bool reported = false;  // `done` was called
    int percent = 0;
    Status result;
    std::atomic<bool> cancel{false};
    TranscodeWatch watch;
    std::function<void(int)> progress;
    std::function<void(const Status&)> done;
};

namespace {

QByteArray CoverHash(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

bool SameWork(const TranscodeJob& a, const TranscodeJob& b)
{
    TagValues at = a.tags;
    TagValues bt = b.tags;
    at.CoverPicture.clear();
    bt.CoverPicture.clear();
    return a.source == b.source && a.destination == b.destination && a.target == b.target && at == bt &&
           a.writeTags == b.writeTags && a.startPercent == b.startPercent && a.endPercent == b.endPercent &&
           a.blockMilliseconds == b.blockMilliseconds;
}

void RemoveStaging(const TranscodeJob& work)
{
    QFile::remove(work.destination);
    if (!work.tags.CoverPicture.isEmpty())
        QFile::remove(work.tags.CoverPicture);
}

} // namespace

TranscodeAhead::TranscodeAhead(int workers) : m_workers(std::max(1, workers))
{
}

TranscodeAhead::~TranscodeAhead()
{
    clear();
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void TranscodeAhead::ensureWorkers()
{
    while (int(m_threads.size()) < m_workers)
        m_threads.emplace_back([this] { work(); });
}

void TranscodeAhead::plan(const TranscodeJob& job, int key)
{
    const QFileInfo source(job.source);
    if (!source.isFile())
        return;
    std::unique_lock lock(m_mutex);
    for (const std::shared_ptr<Job>& planned : m_jobs)
        if (SameWork(planned->wanted, job))
            return;
    if (!m_staging) {
        // In this run's working folder, never beside the user's files: a crash's leftovers go at the next start.
        m_staging = std::make_unique<QTemporaryDir>(QDir(app::RunFolder()).filePath(QStringLiteral("convert-XXXXXX")));
        if (!m_staging->isValid()) {
            m_staging.reset();
            return;
        }
    }
    auto planned = std::make_shared<Job>();
    planned->wanted = job;
    planned->work = job;
    planned->key = key;
    planned->sourceSize = source.size();
    planned->sourceTime = source.lastModified();
    const QString stem = m_staging->filePath(QString::number(++m_serial));
    planned->work.destination = stem + QLatin1Char('.') + QFileInfo(job.destination).suffix();
    // The cover as it is now: the file it came from may hold another song's picture by the time this runs.
    if (!job.tags.CoverPicture.isEmpty()) {
        planned->cover = CoverHash(job.tags.CoverPicture);
        planned->work.tags.CoverPicture = stem + QStringLiteral(".cover");
        if (!QFile::copy(job.tags.CoverPicture, planned->work.tags.CoverPicture))
            planned->work.tags.CoverPicture.clear();
    }
    m_jobs.push_back(std::move(planned));
    ensureWorkers();
    lock.unlock();
    m_wake.notify_one();
}

void TranscodeAhead::endJob(const std::shared_ptr<Job>& job, std::unique_lock<std::mutex>&)
{
    job->ended = true;
    job->cancel.store(true);
    // A worker that holds it removes its staging files when it lets go.
    if (!job->busy && !job->committed)
        RemoveStaging(job->work);
}

void TranscodeAhead::dropUpTo(int key)
{
    std::unique_lock lock(m_mutex);
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if ((*it)->key <= key) {
            endJob(*it, lock);
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
}

void TranscodeAhead::clear()
{
    std::vector<std::shared_ptr<Job>> unreported;
    std::unique_lock lock(m_mutex);
    for (const std::shared_ptr<Job>& job : m_jobs)
        endJob(job, lock);
    m_jobs.clear();
    for (const std::shared_ptr<Job>& job : m_taken) {
        endJob(job, lock);
        if (!job->busy && !job->reported) {
            job->reported = true;
            unreported.push_back(job);
        }
    }
    m_taken.clear();
    m_settled.wait(lock, [this] { return m_running == 0; });
    m_staging.reset();
    lock.unlock();
    // A runner waiting for a job that never started learns that it ended.
    for (const std::shared_ptr<Job>& job : unreported)
        if (job->done)
            job->done(Status::failure(Status::Cancelled, QStringLiteral("Stopped")));
}

int TranscodeAhead::pending() const
{
    std::lock_guard lock(m_mutex);
    return int(m_jobs.size());
}

int TranscodeAhead::ready() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_jobs.begin(), m_jobs.end(), [](const std::shared_ptr<Job>& job) {
        return job->state == Job::State::Finished && !job->busy && job->result.ok();
    }));
}

int TranscodeAhead::running() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

std::shared_ptr<TranscodeAhead::Job> TranscodeAhead::take(const TranscodeJob& wanted)
{
    std::unique_lock lock(m_mutex);
    const auto found = std::find_if(m_jobs.begin(), m_jobs.end(),
                                    [&](const std::shared_ptr<Job>& job) { return SameWork(job->wanted, wanted); });
    if (found == m_jobs.end())
        return nullptr;
    std::shared_ptr<Job> job = *found;
    m_jobs.erase(found);
    const QFileInfo source(wanted.source);
    // A source changed on disk since it was planned, or another cover: the work is thrown away. So is a
    // staging file that could not be written: the job is tried where it belongs, which says why.
    const Status::Code code = job->result.code;
    const bool unwritten = job->state == Job::State::Finished &&
                           (code == Status::IoError || code == Status::NoSpace || code == Status::NoPermission);
    if (unwritten || source.size() != job->sourceSize || source.lastModified() != job->sourceTime ||
        CoverHash(wanted.tags.CoverPicture) != job->cover) {
        endJob(job, lock);
        return nullptr;
    }
    job->taken = true;
    m_taken.push_back(job);
    if (job->state == Job::State::Finished && job->result.ok()) {
        job->result = commit(job->work.destination, job->wanted.destination);
        job->committed = job->result.ok();
        RemoveStaging(job->work); // what is left of it: the cover's copy, or all of it when it failed
    }
    lock.unlock();
    m_wake.notify_all(); // a queued job taken over goes first
    return job;
}

void TranscodeAhead::watch(const std::shared_ptr<Job>& job, std::function<void(int)> progress,
                           std::function<void(const Status&)> done)
{
    std::unique_lock lock(m_mutex);
    job->progress = std::move(progress);
    job->done = std::move(done);
    if (job->state == Job::State::Finished && !job->busy && !job->reported) {
        job->reported = true;
        std::erase(m_taken, job);
        const Status result = job->result;
        lock.unlock();
        job->done(result);
        return;
    }
    const int percent = job->percent;
    lock.unlock();
    if (percent > 0)
        job->progress(percent);
}

bool TranscodeAhead::stop(const std::shared_ptr<Job>& job)
{
    std::unique_lock lock(m_mutex);
    if (job->committed)
        return true;
    endJob(job, lock);
    job->progress = nullptr;
    job->done = nullptr;
    m_settled.wait(lock, [&] { return !job->busy; });
    std::erase(m_taken, job);
    return job->committed;
}

qint64 TranscodeAhead::framesDone(const std::shared_ptr<Job>& job) const
{
    return job->watch.frames.load(std::memory_order_relaxed);
}

bool TranscodeAhead::finishing(const std::shared_ptr<Job>& job) const
{
    return job->watch.finishing.load();
}

void TranscodeAhead::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        std::shared_ptr<Job> job;
        m_wake.wait(lock, [&] {
            if (m_closing)
                return true;
            // The job a runner waits for first, then the others in the order they were planned.
            const auto queued = [](const std::shared_ptr<Job>& j) {
                return j->state == Job::State::Queued && !j->ended;
            };
            auto it = std::find_if(m_taken.begin(), m_taken.end(), queued);
            if (it != m_taken.end()) {
                job = *it;
                return true;
            }
            auto next = std::find_if(m_jobs.begin(), m_jobs.end(), queued);
            if (next != m_jobs.end())
                job = *next;
            return job != nullptr;
        });
        if (m_closing)
            return;
        job->state = Job::State::Running;
        job->busy = true;
        ++m_running;
        lock.unlock();

        Status result = Transcode(
            job->work, job->cancel,
            [this, &job](int percent) {
                std::unique_lock inner(m_mutex);
                job->percent = percent;
                const std::function<void(int)> progress = job->progress;
                inner.unlock();
                if (progress)
                    progress(percent);
            },
            &job->watch);

        lock.lock();
        job->state = Job::State::Finished;
        if (result.ok() && job->taken && !job->ended) {
            lock.unlock();
            result = commit(job->work.destination, job->wanted.destination);
            lock.lock();
            job->committed = result.ok();
        }
        if (job->ended && !job->committed)
            result = Status::failure(Status::Cancelled, QStringLiteral("Stopped"));
        // A failure names the file the user asked for, never the staging file.
        result.message.replace(QDir::toNativeSeparators(job->work.destination),
                               QDir::toNativeSeparators(job->wanted.destination));
        job->result = result;
        if (!result.ok() || job->ended)
            RemoveStaging(job->work);
        else if (job->committed && !job->work.tags.CoverPicture.isEmpty())
            QFile::remove(job->work.tags.CoverPicture);
        std::function<void(const Status&)> done;
        if (job->taken && !job->reported && job->done) {
            job->reported = true;
            done = job->done;
            std::erase(m_taken, job);
        }
        // Still held while its runner hears of it: a runner's stop() waits for that, so no word comes later.
        lock.unlock();
        if (done)
            done(result);
        lock.lock();
        job->busy = false;
        --m_running;
        m_settled.notify_all();
    }
}

Status TranscodeAhead::commit(const QString& staging, const QString& destination)
{
    const auto failed = [&destination](const QString& why) {
        return Status::failure(Status::IoError,
                               QStringLiteral("Cannot save %1: %2").arg(QDir::toNativeSeparators(destination), why));
    };
    if (QFileInfo(destination).fileName().isEmpty() || QFileInfo(destination).isDir())
        return failed(QStringLiteral("not a file name"));
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(destination).constData()) == 0)
        return Status::success();
    if (errno != EXDEV)
        return Status::saveFailure(savefile::FaultOfCode(errno), destination);
    // Another file system: copied through a save file, so that the destination is whole or unchanged.
    QFile in(staging);
    if (!in.open(QIODevice::ReadOnly))
        return failed(in.errorString());
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return Status::saveFailure(savefile::FaultOf(out), destination);
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() || out.write(block) != block.size())
            return Status::saveFailure(savefile::FaultOf(out), destination);
    }
    if (const savefile::Result saved = savefile::Commit(out); !saved.ok())
        return Status::saveFailure(saved, destination);
    in.remove();
    return Status::success();
}

} // namespace media
