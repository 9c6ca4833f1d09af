/*
 * Follows the portal's colour-scheme setting and emits changed() when dark and light swap, unless
 * the environment forces one.
 */
#include "Platform/linux/LinuxSystemAppearance.h"

#include "Platform/linux/LatPortalSettings.h"

namespace {

const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

} // namespace

LinuxSystemAppearance::LinuxSystemAppearance(const QDBusConnection& bus)
{
    // A forced value skips the portal entirely, so it never changes later.
    const QByteArray forced = qgetenv("LAT_SYSTEM_APPEARANCE").trimmed().toLower();
    if (forced == "dark" || forced == "light") {
        m_dark = forced == "dark";
        return;
    }
    auto* portal = new LatPortalSettings(bus, this);
    // Only 1 means dark; no answer keeps the default, light.
    if (const auto scheme = portal->read(kNamespace, kKey))
        m_dark = scheme->toUInt() == 1;
    connect(portal, &LatPortalSettings::settingChanged, this,
            [this](const QString& ns, const QString& key, const QVariant& value) {
                if (ns != kNamespace || key != kKey)
                    return;
                const bool dark = value.toUInt() == 1;
                // Moving between 0 and 2 changes nothing seen, so no signal.
                if (dark == m_dark)
                    return;
                m_dark = dark;
                emit changed();
            });
}

std::unique_ptr<LatSystemAppearanceService> LatSystemAppearanceService::makeDefault()
{
    return std::make_unique<LinuxSystemAppearance>(QDBusConnection::sessionBus());
}
