#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <thread>

class QFile;

// The engine's standard output and error on their way to the output log. The engine writes
// into a pipe and a thread of the log's own appends what arrives to the file: the GUI thread
// never touches the stream, and a chatty engine costs one read and one write per 64 KiB,
// nothing per line. A full pipe holds the engine back until the disk has taken the bytes
// before, as a slow file would.
//
// The log is bounded: before a write would take the file past `limit`, the lines that still
// fit go in, the file is renamed to "<name>.1" (replacing the previous one) and a fresh file
// takes its place. The two files hold the end of the stream, never more than twice the limit
// together, and each begins with a whole line unless one line is longer than the limit. A log
// already past the limit when a run starts (left by a version that kept none) keeps only its
// last lines, as the previous file. A log that isn't a regular file (linked to /dev/null to
// switch it off) is never renamed. When the rename fails the file is emptied instead, so the
// limit holds whatever the folder allows.
class LatEngineOutputLog
{
public:
    // A few minutes of a talkative engine, and far below anything worth a thought on a disk.
    static constexpr qint64 defaultLimit = 4 * 1024 * 1024;

    explicit LatEngineOutputLog(qint64 limit = defaultLimit);
    // Stops the thread; whatever is still in the pipe stays there.
    ~LatEngineOutputLog();

    LatEngineOutputLog(const LatEngineOutputLog&) = delete;
    LatEngineOutputLog& operator=(const LatEngineOutputLog&) = delete;

    // The file a log is renamed to when it reaches its limit.
    static QString previousFile(const QString& logFile);

    qint64 limit() const { return m_limit; }

    // Starts a run: what is written into the returned descriptor (a pipe's write end,
    // close-on-exec) is appended to `log`, a file open for appending. The caller makes it the
    // child's standard output and error and closes its own copy once the child has started.
    // The run before ends here: output its strays still write goes nowhere. -1 when no pipe
    // can be made.
    int beginRun(std::unique_ptr<QFile> log);

    // Once this returns, everything the run's processes wrote into the pipe so far is in the
    // file: what the thread was appending, and what was still in the pipe (at most its
    // capacity, 64 KiB, read here). The number of bytes the run has put into the file.
    quint64 settle();

private:
    void endRun();
    void relay();
    // These three run under the mutex.
    ssize_t pump(size_t most);
    void append(const char* data, qint64 size);
    void rotate();

    const qint64 m_limit;
    std::mutex m_mutex;
    std::unique_ptr<QFile> m_file;
    qint64 m_size = 0;      // of the file being written, as this log has seen it grow
    bool m_rotates = false; // a regular file: renamed at the limit
    quint64 m_written = 0;  // by this run
    bool m_saidFailure = false;
    int m_input = -1; // the pipe's read end, non-blocking
    int m_wake = -1;  // an eventfd: the thread stops when it is written
    std::unique_ptr<char[]> m_buffer;
    std::thread m_thread;
};
