#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <sys/types.h>

// One Lattimo per user: exclusive locks held for the life of the process. The kernel lets go of
// them when the process ends, however it ends, so a lock is never stale, whatever its age, and
// another process that took over a dead one's id can't seem to hold it.
//
// Two locks, and a start runs only when another copy holds neither. The one in the support folder
// (`settingsLockFilePath()`) belongs to the settings: every start that would read and write
// them finds it, whatever its environment says (a desktop session's XDG_RUNTIME_DIR, an ssh
// session without one, another TMPDIR). A support folder that can't hold it (read-only, a file
// in its place) doesn't stop the app: then the other lock alone decides. That one, in the
// runtime folder (LatPaths::runtimeDir()), keeps one copy per session whatever its settings
// folder, as the engine manages the session's windows.
//
// The holder listens on a local socket in the runtime folder and writes its id and the
// socket's path into both lock files, so that a second start, which can't take a lock, hands
// over to it instead of ending unseen: it asks the running copy to show itself and exits. A
// plain socket rather than D-Bus: it works wherever the lock does, with or without a session
// bus. Nothing of another user's is trusted: a lock file, socket or listener that isn't this
// user's is passed over or refused, and the holder checks each caller's uid.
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
    // What acquire() passed over because it couldn't trust it (a folder others could write, a
    // lock file of another user), each with why, for the messages on stderr.
    QStringList untrusted() const { return m_untrusted; }

    // Once acquired: takes the hand-over of every later start, calling `show` on this thread
    // (the event loop's) for each. False when the socket can't be made; the locks still hold.
    bool listen(std::function<void()> show);
    // Once held by another: asks the holder to show itself, waiting at most `timeoutMs` for
    // its word. True when it said it did.
    bool handOver(int timeoutMs = 5000);

    // The lock in the support folder, the one in the runtime folder, and the socket beside it.
    static QString settingsLockFilePath();
    static QString lockFilePath();
    static QString socketPath();

    // The hand-over answers callers of this user only (the process's own). Tests name another
    // uid to stand for a caller of another user, which they can't always be.
    void setCallerUidForTests(uid_t uid) { m_callerUid = uid; }

    // What a second start sends, and what the holder answers once it has shown itself.
    static constexpr char showRequest[] = "show\n";
    static constexpr char shownReply[] = "shown\n";

private:
    struct Listener;
    struct Held
    {
        int fd = -1;
        QByteArray path;
    };

    void release(Held& lock);
    void takeRecord(const QByteArray& record);

    Held m_settingsLock;
    Held m_runtimeLock;
    // Where the holder listens: ours once acquired, the other copy's (from its record) when held.
    QString m_socket;
    QString m_error;
    QStringList m_untrusted;
    qint64 m_otherPid = 0;
    uid_t m_callerUid;
    std::unique_ptr<Listener> m_listener;
};
