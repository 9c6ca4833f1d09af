#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariant>
#include <chrono>
#include <optional>

class QDBusMessage;
class QDBusVariant;

// The XDG desktop portal's Settings interface: desktop preferences such as the colour
// scheme and reduced motion, read once and followed through SettingChanged.
//
// A portal may own its name and never answer. Start-up waits for it only briefly, a
// budget shared by every reader in the process, so that the first window has the desktop's
// appearance; once the budget is spent or a call went unanswered, reads don't wait any
// more: the value is asked for asynchronously and, when it comes, arrives through
// settingChanged() like any later change.
class LatPortalSettings : public QObject
{
    Q_OBJECT
public:
    // On the session bus, as the app uses it.
    explicit LatPortalSettings(QObject* parent = nullptr);
    // On `bus` (tests pass a connection to a private bus).
    explicit LatPortalSettings(const QDBusConnection& bus, QObject* parent = nullptr);

    // The value under namespace/key, unwrapped from its variants; none when there is no
    // session bus, no portal, or no such setting, or when the portal didn't answer in time
    // (the answer then follows through settingChanged()).
    std::optional<QVariant> read(const QString& ns, const QString& key);

    // How long start-up may wait for the portal, in all, in milliseconds.
    static constexpr std::chrono::milliseconds startupBudget{300};

signals:
    void settingChanged(const QString& ns, const QString& key, const QVariant& value);

private slots:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    void readLater(const QDBusMessage& call, const QString& ns, const QString& key);

    QDBusConnection m_bus;
};
