#include "Platform/linux/LatPortalSettings.h"

#include "Base/LatSharedInstance.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kPortalInterface = "org.freedesktop.portal.Settings";

// An answer that comes later than this is given up; the desktop's next change still
// arrives through SettingChanged.
constexpr std::chrono::milliseconds kLateAnswerTimeout{20000};

// What is left of the start-up wait, for every reader in the process. Zero for good once
// the portal left a call unanswered.
std::atomic<int>& waitBudgetMs()
{
    return LatSharedInstance<std::atomic<int>, struct PortalWaitBudgetTag>::get(
        [] { return new std::atomic<int>(int(LatPortalSettings::startupBudget.count())); });
}

// The portal wraps a value in one or two variants; unwrap down to the plain value.
QVariant unwrap(QVariant v)
{
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

bool unanswered(const QDBusMessage& reply)
{
    const QDBusError::ErrorType error = QDBusError(reply).type();
    return error == QDBusError::NoReply || error == QDBusError::Timeout;
}

} // namespace

LatPortalSettings::LatPortalSettings(QObject* parent) : LatPortalSettings(QDBusConnection::sessionBus(), parent) {}

LatPortalSettings::LatPortalSettings(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

std::optional<QVariant> LatPortalSettings::read(const QString& ns, const QString& key)
{
    if (!m_bus.isConnected())
        return std::nullopt;
    // A plain method call: an interface object would first introspect the portal, with the
    // bus's default timeout of 25 s.
    QDBusMessage call
        = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("Read"));
    call << ns << key;

    std::atomic<int>& budgetLeft = waitBudgetMs();
    const int budget = budgetLeft.load();
    if (budget <= 0) {
        readLater(call, ns, key);
        return std::nullopt;
    }
    QElapsedTimer waited;
    waited.start();
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, budget);
    budgetLeft = std::max(0, budget - int(waited.elapsed()));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.arguments().isEmpty() ? std::nullopt : std::optional(unwrap(reply.arguments().constFirst()));
    if (unanswered(reply)) {
        // Don't wait on this portal again; its answer may still come.
        budgetLeft = 0;
        readLater(call, ns, key);
    }
    // Any other error is an answer: no portal on the bus, or no such setting.
    return std::nullopt;
}

void LatPortalSettings::readLater(const QDBusMessage& call, const QString& ns, const QString& key)
{
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, int(kLateAnswerTimeout.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, ns, key](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            emit settingChanged(ns, key, unwrap(reply.arguments().constFirst()));
    });
}

void LatPortalSettings::onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
{
    emit settingChanged(ns, key, unwrap(value.variant()));
}
