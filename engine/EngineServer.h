#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QList>
#include <QLocalServer>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>

class QLocalSocket;

// "launch": the running engine. It keeps a current virtual workspace and a focused
// application, answers queries, takes commands and streams events to its subscribers over a
// local socket in its state folder, and follows its configuration file.
class EngineServer : public QObject
{
    Q_OBJECT
public:
    // Runs until told to quit; returns the process's exit status.
    int run();

private:
    struct ConfigStamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 modified = -1;
        quint64 inode = 0;
        bool operator==(const ConfigStamp&) const = default;
    };

    bool loadConfig(bool atLaunch);
    void configMayHaveChanged();
    ConfigStamp stampOf(const QString& path) const;
    void watchConfig();

    bool listen();
    void acceptConnections();
    void handleRequest(QLocalSocket* socket, const QByteArray& line);
    // Runs one command; returns an error text, or an empty text when it was done.
    QString runCommand(const QStringList& words, bool& quitAfterReply);

    QJsonObject activeObject() const;
    void emitEvent(const QJsonObject& event);
    void broadcast(const QByteArray& bytes);

    void installSignalPipe();
    void onSignal();
    void quit(int status);

    QString m_configPath;
    ConfigStamp m_configStamp;
    QFileSystemWatcher m_watcher;

    int m_workspaceCount = 1;
    int m_workspace = 1;
    QString m_appName;
    QString m_bundleId;
    bool m_hasFocus = false;

    QLocalServer m_server;
    QList<QPointer<QLocalSocket>> m_subscribers;
    QSocketNotifier* m_signalNotifier = nullptr;
};
