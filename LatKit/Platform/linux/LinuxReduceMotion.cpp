#include "Platform/ReduceMotion.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>
#include <optional>

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kPortalInterface = "org.freedesktop.portal.Settings";
// The portal's own key (0 = no preference, 1 = reduce), and GNOME's older switch, which
// the GNOME portal backend passes through and which is all that many desktops still offer.
constexpr auto kAppearance = "org.freedesktop.appearance";
constexpr auto kReducedMotion = "reduced-motion";
constexpr auto kGnomeInterface = "org.gnome.desktop.interface";
constexpr auto kEnableAnimations = "enable-animations";

// The portal wraps the value in one or two variants; unwrap down to the plain value.
QVariant unwrap(QVariant v)
{
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

// "1", "true", "yes", "on" switch reduce motion on; "0", "false", "no", "off" off; anything
// else leaves the choice to the desktop.
std::optional<bool> parseOverride(QByteArray value)
{
    value = value.trimmed().toLower();
    if (value == "1" || value == "true" || value == "yes" || value == "on")
        return true;
    if (value == "0" || value == "false" || value == "no" || value == "off")
        return false;
    return std::nullopt;
}

// LAT_REDUCE_MOTION, else the desktop's animation setting through the XDG desktop portal,
// followed while the application runs.
class LinuxReduceMotion final : public LatReduceMotionService
{
    Q_OBJECT
public:
    LinuxReduceMotion()
    {
        if (const auto forced = parseOverride(qgetenv("LAT_REDUCE_MOTION"))) {
            m_on = *forced;
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusInterface portal(kPortalService, kPortalPath, kPortalInterface, bus);
        portal.setTimeout(1000);
        if (!portal.isValid())
            return;
        if (const auto reduced = read(portal, kAppearance, kReducedMotion)) {
            m_portalKey = *reduced;
        } else if (const auto animations = read(portal, kGnomeInterface, kEnableAnimations)) {
            m_gnomeAnimationsOff = *animations;
        }
        m_on = effective();
        bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    }

    bool isOn() const override { return m_on; }

private slots:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
    {
        const QVariant v = unwrap(value.variant());
        if (ns == QLatin1String(kAppearance) && key == QLatin1String(kReducedMotion))
            m_portalKey = v.toUInt() == 1;
        else if (ns == QLatin1String(kGnomeInterface) && key == QLatin1String(kEnableAnimations))
            m_gnomeAnimationsOff = !v.toBool();
        else
            return;
        const bool on = effective();
        if (on == m_on)
            return;
        m_on = on;
        emit changed();
    }

private:
    // The value of ns/key turned into "reduce motion", or none when the portal lacks it.
    static std::optional<bool> read(QDBusInterface& portal, const char* ns, const char* key)
    {
        const QDBusMessage reply =
            portal.call(QStringLiteral("Read"), QString::fromLatin1(ns), QString::fromLatin1(key));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        const QVariant v = unwrap(reply.arguments().constFirst());
        if (QLatin1String(key) == QLatin1String(kEnableAnimations))
            return !v.toBool();
        return v.toUInt() == 1;
    }

    // The portal's own key wins once the desktop has sent it.
    bool effective() const
    {
        if (m_portalKey)
            return *m_portalKey;
        return m_gnomeAnimationsOff.value_or(false);
    }

    bool m_on = false;
    std::optional<bool> m_portalKey;
    std::optional<bool> m_gnomeAnimationsOff;
};

} // namespace

std::unique_ptr<LatReduceMotionService> LatReduceMotionService::makeDefault()
{
    return std::make_unique<LinuxReduceMotion>();
}

#include "LinuxReduceMotion.moc"
