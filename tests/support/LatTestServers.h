#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QString>
#include <QThread>
#include <QVariantList>
#include <memory>

// Servers of a test's own, so that a test can stand up the surroundings the app meets on a
// desktop: a session bus with services that answer as the test says, and an X display.
// Each ends with its object (and dies with the test process).

// A private D-Bus session bus: its own dbus-daemon. address() is empty when dbus-daemon
// isn't installed or didn't start.
class LatPrivateBus
{
public:
    LatPrivateBus();
    ~LatPrivateBus();
    QString address() const { return m_address; }

    // This process's own connection to the bus, made on first use and disconnected with the
    // bus: what a service under test is given in place of the session bus.
    QDBusConnection connection();

private:
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
};

// A service that owns `service` on a bus and takes every message to `path` (and below),
// introspection included, on its own connection and thread (so that a call from the test's
// own thread, which blocks that thread, is still answered). It records the calls and
// answers them as told; answering "never" holds them, so the caller waits until its own
// timeout.
class LatFakeBusService
{
public:
    enum class Answer { never, reply, error };

    LatFakeBusService(const QString& busAddress, const QString& service, const QString& path);
    ~LatFakeBusService();

    // True once the name is owned and the path registered.
    bool isReady() const { return m_ready; }

    // How calls are answered from now on; `reply` answers with these arguments. Calls held
    // so far are answered the same way.
    void setAnswer(Answer answer, const QVariantList& arguments = {});

    QList<QDBusMessage> calls() const;
    qsizetype callCount(const QString& member) const;

    struct State;

private:
    QString m_connectionName;
    QString m_path;
    QDBusConnection m_connection;
    std::unique_ptr<State> m_state;
    std::unique_ptr<QDBusVirtualObject> m_object;
    QThread m_thread;
    bool m_ready = false;
};

// An X server (Xvfb) on a display number it picks itself. display() is empty when Xvfb
// isn't installed or didn't start.
class LatXvfb
{
public:
    LatXvfb();
    ~LatXvfb();
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// A display name ":N" that no X server on this machine answers to now, for a test of what
// happens when the display can't be opened: no socket of that number is listening (abstract or
// in /tmp/.X11-unix) and no server holds its lock file. Servers started with -displayfd take the
// lowest free numbers, so the search counts down from the top.
QString latAbsentDisplay();
