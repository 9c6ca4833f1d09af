#pragma once

#include "Platform/SystemAppearance.h"

#include <QDBusConnection>

// The desktop's colour-scheme preference through the XDG desktop portal
// (0 = no preference, 1 = prefer dark, 2 = prefer light). LAT_SYSTEM_APPEARANCE
// ("dark" or "light") overrides it.
class LinuxSystemAppearance final : public LatSystemAppearanceService
{
public:
    // Asks the portal on `bus`; makeDefault() passes the session bus.
    explicit LinuxSystemAppearance(const QDBusConnection& bus);

    bool prefersDark() const override { return m_dark; }

private:
    bool m_dark = false;
};
