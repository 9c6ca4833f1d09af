#include "Base/LatFileWriter.h"
#include "Base/LatRegularFile.h"
#include "Base/LatSharedInstance.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace {

// The writer whose queue the end of the process waits for. The application never frees its
// writer, and something may still queue a write while the event loop ends (a listener of
// aboutToQuit, after the delegate's flush): exit() waits for it, without delivering results
// to a GUI that is gone.
LatFileWriter* exitWriter = nullptr;

void finishAtExit()
{
    if (exitWriter)
        exitWriter->waitUntilWritten();
}

} // namespace

LatFileWriter& LatFileWriter::shared()
{
    return LatSharedInstance<LatFileWriter>::get([] { return new LatFileWriter; });
}

LatFileWriter::LatFileWriter()
{
    static const bool registered = [] { return std::atexit(finishAtExit) == 0; }();
    (void)registered;
    exitWriter = this;
}

LatFileWriter::~LatFileWriter()
{
    if (exitWriter == this)
        exitWriter = nullptr;
    // Whoever waited to follow the writes is being torn down too: nothing starts now.
    m_waiters.clear();
    flush();
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void LatFileWriter::submit(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        // Not started yet, so no one has seen it: the newer value takes its place.
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
            if (it->path == job.path) {
                m_queue.erase(it);
                ++m_supersededCount;
                break; // at most one queued write per file
            }
        }
        m_queue.push_back(std::move(job));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        if (m_wakePosted)
            return;
        m_wakePosted = true;
    }
    // The worker is woken once the GUI thread is back in its event loop, not here: the rest of
    // the change (every observer of the settings, the pages' refresh) runs first, without the
    // worker's encoding of thousands of rules taking its core, and every write the change
    // queues is there when the worker looks. A flush wakes it at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                std::lock_guard lock(m_mutex);
                m_wakePosted = false;
            }
            m_wake.notify_one();
        },
        Qt::QueuedConnection);
}

void LatFileWriter::holdForTests()
{
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void LatFileWriter::waitUntilWritten()
{
    std::unique_lock lock(m_mutex);
    m_held = false;
    m_wake.notify_all();
    m_finished.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void LatFileWriter::flush()
{
    waitUntilWritten();
    deliver();
}

bool LatFileWriter::isIdle() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.empty() && !m_busy;
}

int LatFileWriter::finishedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_finishedCount;
}

int LatFileWriter::supersededCount() const
{
    std::lock_guard lock(m_mutex);
    return m_supersededCount;
}

void LatFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || (!m_queue.empty() && !m_held); });
        if (m_queue.empty())
            return; // stopping, and nothing left
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();

        QString error;
        const bool attempted = writeJob(job, &error);

        lock.lock();
        m_busy = false;
        ++m_finishedCount;
        if (attempted)
            m_results.push_back({job.path, error});
        // Posted after every job, with or without a result: whenWritten() hears of the end there.
        if (!m_deliveryPosted) {
            m_deliveryPosted = true;
            QMetaObject::invokeMethod(this, &LatFileWriter::deliver, Qt::QueuedConnection);
        }
        if (m_queue.empty())
            m_finished.notify_all();
    }
}

bool LatFileWriter::writeJob(Job& job, QString* error)
{
    if (job.make) {
        auto made = job.make(error);
        if (!made) {
            if (error->isEmpty())
                return false; // nothing the file can hold: skipped quietly
            LatAtomicFile::noteFailure(job.path, *error);
            return true;
        }
        job.bytes = std::move(*made);
    }
    if (job.createFolder)
        QDir().mkpath(QFileInfo(job.path).absolutePath());
    if (job.skipWhenSame) {
        // Read only as far as tells: one byte more than the new text.
        const auto current = LatRegularFile::read(job.path, job.bytes.size() + 1);
        if (current && current->bytes == job.bytes)
            return true;
    }
    LatAtomicFile::write(job.path, job.bytes, job.options, error);
    return true;
}

void LatFileWriter::whenWritten(QObject* context, std::function<void()> done)
{
    if (isIdle()) {
        // Results still on their way are delivered first, as they would be after a write.
        deliver();
        done();
        return;
    }
    m_waiters.push_back({context, std::move(done)});
    // Someone waits for the queue: it goes now, not after the current event.
    m_wake.notify_one();
}

void LatFileWriter::deliver()
{
    std::vector<Result> results;
    bool idle = false;
    {
        std::lock_guard lock(m_mutex);
        results.swap(m_results);
        m_deliveryPosted = false;
        idle = m_queue.empty() && !m_busy;
    }
    for (const Result& result : results)
        emit written(result.path, result.error);
    if (!idle || m_waiters.empty())
        return;
    std::vector<Waiter> waiters;
    waiters.swap(m_waiters);
    for (const Waiter& waiter : waiters) {
        if (waiter.context)
            waiter.done();
    }
}
