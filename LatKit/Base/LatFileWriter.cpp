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
    }
    m_wake.notify_one();
}

void LatFileWriter::holdForTests()
{
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void LatFileWriter::waitUntilWritten()
{
    std::unique_lock lock(m_mutex);
    if (m_held) {
        m_held = false;
        m_wake.notify_all();
    }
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
        if (job.createFolder)
            QDir().mkpath(QFileInfo(job.path).absolutePath());
        bool same = false;
        if (job.skipWhenSame) {
            // Read only as far as tells: one byte more than the new text.
            const auto current = LatRegularFile::read(job.path, job.bytes.size() + 1);
            same = current && current->bytes == job.bytes;
        }
        if (!same)
            LatAtomicFile::write(job.path, job.bytes, job.options, &error);

        lock.lock();
        m_busy = false;
        ++m_finishedCount;
        m_results.push_back({job.path, error});
        if (!m_deliveryPosted) {
            m_deliveryPosted = true;
            QMetaObject::invokeMethod(this, &LatFileWriter::deliver, Qt::QueuedConnection);
        }
        if (m_queue.empty())
            m_finished.notify_all();
    }
}

void LatFileWriter::deliver()
{
    std::vector<Result> results;
    {
        std::lock_guard lock(m_mutex);
        results.swap(m_results);
        m_deliveryPosted = false;
    }
    for (const Result& result : results)
        emit written(result.path, result.error);
}
