#pragma once

#include <QString>

#include <functional>
#include <memory>

// One Lattimo per user: an exclusive lock on a file in the runtime folder
// (LatPaths::runtimeDir(), never the support folder, which may be read-only), held for the life
// of the process. The kernel lets go of it when the process ends, however it ends, so a lock is
// never stale, whatever its age, and another process that took over a dead one's id can't
// seem to hold it.
//
// Beside the lock the holder listens on a local socket, so that a second start, which can't
// take the lock, hands over to it instead of ending unseen: it asks the running copy to show
// itself and exits. A plain socket rather than D-Bus: it works wherever the lock does, with
// or without a session bus, and only this user can reach it (the folder is 0700 and the
// holder checks the caller's uid).
class LatInstanceLock
{
public:
    enum class Result { acquired, heldByOther, failed };

    LatInstanceLock();
    ~LatInstanceLock();
    LatInstanceLock(const LatInstanceLock&) = delete;
    LatInstanceLock& operator=(const LatInstanceLock&) = delete;

    Result acquire();
    // Why acquire(), listen() or handOver() failed, for the message on stderr.
    QString errorText() const { return m_error; }
    // The holder's process id, as it wrote it into the file (0 when it can't be read).
    qint64 otherPid() const { return m_otherPid; }

    // Once acquired: takes the hand-over of every later start, calling `show` on this thread
    // (the event loop's) for each. False when the socket can't be made; the lock still holds.
    bool listen(std::function<void()> show);
    // Once held by another: asks the holder to show itself, waiting at most `timeoutMs` for
    // its word. True when it said it did.
    bool handOver(int timeoutMs = 5000);

    static QString lockFilePath();
    static QString socketPath();

    // What a second start sends, and what the holder answers once it has shown itself.
    static constexpr char showRequest[] = "show\n";
    static constexpr char shownReply[] = "shown\n";

private:
    struct Listener;

    int m_fd = -1;
    QString m_dir;
    QString m_error;
    qint64 m_otherPid = 0;
    std::unique_ptr<Listener> m_listener;
};
