#pragma once

#include "Base/LatAtomicFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// The one background writer of the files that follow the settings (settings.json, engine.toml),
// so the GUI thread never waits for the disk. Writes run one at a time, in the order they were
// queued, each through LatAtomicFile, so every file only ever holds a whole value. A queued
// write that a newer one of the same file supersedes before it starts is dropped (the newer
// one takes its turn at the end of the queue): a burst of changes writes few times, and the
// last value always lands.
//
// Results come back on the thread that owns the writer (the GUI thread) through written().
// flush() waits for everything queued; whoever is about to read a file back, or to end the
// process, flushes first, and exit() waits for what was queued after that.
class LatFileWriter : public QObject
{
    Q_OBJECT
public:
    static LatFileWriter& shared();

    LatFileWriter();
    // Finishes every queued write first.
    ~LatFileWriter() override;

    struct Job
    {
        QString path;
        QByteArray bytes;
        LatAtomicFile::Options options;
        // The folder the file goes in is made first.
        bool createFolder = true;
        // A file that holds these very bytes already is left alone (no write, no rename).
        bool skipWhenSame = false;
    };

    void submit(Job job);

    // Waits until every write queued so far has ended and delivers their results before
    // returning. Cheap when nothing is queued.
    void flush();
    // The same without delivering the results: the end of the process (exit() waits so for
    // the newest writer, whatever queued last).
    void waitUntilWritten();

    // Tests and benchmarks: nothing queued or being written.
    bool isIdle() const;
    // Tests: queued writes wait (as behind a slow disk) until the next flush(), which lets
    // them go and waits for them as always.
    void holdForTests();
    // Tests: how many writes ran to the end (written or failed), and how many a newer value
    // superseded before they started.
    int finishedCount() const;
    int supersededCount() const;

signals:
    // One finished write of `path`: `error` is empty when the file now holds the bytes.
    void written(const QString& path, const QString& error);

private:
    struct Result
    {
        QString path;
        QString error;
    };

    void run();
    void deliver();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;     // the worker: a job or the stop
    std::condition_variable m_finished; // flush(): the queue ran dry
    std::deque<Job> m_queue;
    std::vector<Result> m_results;
    bool m_busy = false;
    bool m_held = false;
    bool m_stop = false;
    bool m_deliveryPosted = false;
    int m_finishedCount = 0;
    int m_supersededCount = 0;
    std::thread m_thread;
};
