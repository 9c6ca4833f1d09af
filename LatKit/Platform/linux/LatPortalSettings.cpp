#include "Platform/linux/LatPortalSettings.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kPortalInterface = "org.freedesktop.portal.Settings";

// The portal wraps a value in one or two variants; unwrap down to the plain value.
QVariant unwrap(QVariant v)
{
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

} // namespace

LatPortalSettings::LatPortalSettings(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    m_connected = true;
    bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

std::optional<QVariant> LatPortalSettings::read(const QString& ns, const QString& key) const
{
    if (!m_connected)
        return std::nullopt;
    QDBusInterface portal(kPortalService, kPortalPath, kPortalInterface, QDBusConnection::sessionBus());
    // A missing portal answers at once; a hung one must not hold up start-up for long.
    portal.setTimeout(1000);
    if (!portal.isValid())
        return std::nullopt;
    const QDBusMessage reply = portal.call(QStringLiteral("Read"), ns, key);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return unwrap(reply.arguments().constFirst());
}

void LatPortalSettings::onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
{
    emit settingChanged(ns, key, unwrap(value.variant()));
}
