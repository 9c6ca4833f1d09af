#include "Platform/linux/LinuxReduceMotion.h"

#include "Platform/linux/LatPortalSettings.h"

#include <QVariant>

namespace {

// The portal's own key (0 = no preference, 1 = reduce), and GNOME's older switch, which
// the GNOME portal backend passes through and which is all that many desktops still offer.
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kReducedMotion = QStringLiteral("reduced-motion");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kEnableAnimations = QStringLiteral("enable-animations");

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

} // namespace

LinuxReduceMotion::LinuxReduceMotion(const QDBusConnection& bus)
{
    if (const auto forced = parseOverride(qgetenv("LAT_REDUCE_MOTION"))) {
        m_on = *forced;
        return;
    }
    auto* portal = new LatPortalSettings(bus, this);
    if (const auto reduced = portal->read(kAppearance, kReducedMotion))
        m_portalKey = reduced->toUInt() == 1;
    else if (const auto animations = portal->read(kGnomeInterface, kEnableAnimations))
        m_gnomeAnimationsOff = !animations->toBool();
    m_on = effective();
    connect(portal, &LatPortalSettings::settingChanged, this, &LinuxReduceMotion::onSettingChanged);
}

void LinuxReduceMotion::onSettingChanged(const QString& ns, const QString& key, const QVariant& v)
{
    if (ns == kAppearance && key == kReducedMotion)
        m_portalKey = v.toUInt() == 1;
    else if (ns == kGnomeInterface && key == kEnableAnimations)
        m_gnomeAnimationsOff = !v.toBool();
    else
        return;
    const bool on = effective();
    if (on == m_on)
        return;
    m_on = on;
    emit changed();
}

// The portal's own key wins once the desktop has sent it.
bool LinuxReduceMotion::effective() const
{
    if (m_portalKey)
        return *m_portalKey;
    return m_gnomeAnimationsOff.value_or(false);
}

std::unique_ptr<LatReduceMotionService> LatReduceMotionService::makeDefault()
{
    return std::make_unique<LinuxReduceMotion>(QDBusConnection::sessionBus());
}
