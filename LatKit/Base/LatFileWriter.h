#pragma once

#include "Base/LatAtomicFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QPointer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The one background writer of the files that follow the settings (settings.json, engine.toml),
// so the GUI thread never waits for the disk. Writes run one at a time, in the order they were
// queued, each through LatAtomicFile, so every file only ever holds a whole value. A queued
// write that a newer one of the same file supersedes before it starts is dropped (the newer
// one takes its turn at the end of the queue): a burst of changes writes few times, and the
// last value always lands.
//
// A job may bring a function that makes its bytes instead of the bytes themselves: it runs on
// the writer's thread when the job's turn comes, so what grows with the settings (encoding
// thousands of rules) costs the GUI thread nothing, and a superseded job never makes its
// bytes at all. It gets its own copy of whatever it needs (Qt's shared values copy cheaply).
//
// The worker is woken once the GUI thread is back in its event loop (or at a flush), so the
// rest of the change that queued a write runs before the write competes with it for a core.
//
// Results come back on the thread that owns the writer (the GUI thread) through written().
// flush() waits for everything queued; whoever is about to read a file back, or to end the
// process, flushes first, and exit() waits for what was queued after that. Whoever must only
// follow the writes (the engine reads engine.toml as it starts) asks whenWritten() instead,
// which never blocks.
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
        // When set, makes the bytes on the writer's thread (`bytes` is then ignored). Nothing
        // with `error` set is a failure of the write; nothing without is written and said
        // nowhere (a value the file format can't hold).
        std::function<std::optional<QByteArray>(QString* error)> make;
    };

    void submit(Job job);

    // Waits until every write queued so far has ended and delivers their results before
    // returning. Cheap when nothing is queued.
    void flush();
    // The same without delivering the results: the end of the process (exit() waits so for
    // the newest writer, whatever queued last).
    void waitUntilWritten();

    // Calls `done` on the GUI thread once every write queued so far (and any queued before
    // it runs) has ended and its result was delivered; at once when nothing is queued. Never
    // waits. Nothing is called once `context` is gone.
    void whenWritten(QObject* context, std::function<void()> done);

    // Nothing queued or being written.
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
    // One job on the writer's thread; false when it made nothing to write and nothing to say.
    static bool writeJob(Job& job, QString* error);
    void deliver();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;     // the worker: a job or the stop
    std::condition_variable m_finished; // flush(): the queue ran dry
    std::deque<Job> m_queue;
    std::vector<Result> m_results;
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void()> done;
    };
    std::vector<Waiter> m_waiters; // GUI thread only
    bool m_busy = false;
    bool m_held = false;
    bool m_stop = false;
    bool m_deliveryPosted = false;
    bool m_wakePosted = false;
    int m_finishedCount = 0;
    int m_supersededCount = 0;
    std::thread m_thread;
};
