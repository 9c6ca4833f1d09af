#include "Platform/SystemAppearance.h"

#include "Platform/linux/LatPortalSettings.h"

namespace {

const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The desktop's colour-scheme preference through the XDG desktop portal
// (0 = no preference, 1 = prefer dark, 2 = prefer light). LAT_SYSTEM_APPEARANCE
// ("dark" or "light") overrides it.
class LinuxSystemAppearance final : public LatSystemAppearanceService
{
public:
    LinuxSystemAppearance()
    {
        const QByteArray forced = qgetenv("LAT_SYSTEM_APPEARANCE").trimmed().toLower();
        if (forced == "dark" || forced == "light") {
            m_dark = forced == "dark";
            return;
        }
        auto* portal = new LatPortalSettings(this);
        if (const auto scheme = portal->read(kNamespace, kKey))
            m_dark = scheme->toUInt() == 1;
        connect(portal, &LatPortalSettings::settingChanged, this,
                [this](const QString& ns, const QString& key, const QVariant& value) {
                    if (ns != kNamespace || key != kKey)
                        return;
                    const bool dark = value.toUInt() == 1;
                    if (dark == m_dark)
                        return;
                    m_dark = dark;
                    emit changed();
                });
    }

    bool prefersDark() const override { return m_dark; }

private:
    bool m_dark = false;
};

} // namespace

std::unique_ptr<LatSystemAppearanceService> LatSystemAppearanceService::makeDefault()
{
    return std::make_unique<LinuxSystemAppearance>();
}
