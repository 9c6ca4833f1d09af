#pragma once

#include "Platform/ReduceMotion.h"

#include <QDBusConnection>
#include <optional>

// LAT_REDUCE_MOTION, else the desktop's animation setting through the XDG desktop portal,
// followed while the application runs.
class LinuxReduceMotion final : public LatReduceMotionService
{
public:
    // Asks the portal on `bus`; makeDefault() passes the session bus.
    explicit LinuxReduceMotion(const QDBusConnection& bus);

    bool isOn() const override { return m_on; }

private:
    void onSettingChanged(const QString& ns, const QString& key, const QVariant& v);
    bool effective() const;

    bool m_on = false;
    std::optional<bool> m_portalKey;
    std::optional<bool> m_gnomeAnimationsOff;
};
