#include "Platform/SettingsLink.h"

#include <QDebug>

namespace {

// Linux has no System Settings panes to link to: the request is noted in the log only.
class LinuxSettingsLink final : public LatSettingsLinkService
{
public:
    void open(const QUrl& url) override
    {
        qInfo().noquote() << "Lattimo: no system settings pane on this desktop for" << url.toString();
    }
};

} // namespace

std::unique_ptr<LatSettingsLinkService> LatSettingsLinkService::makeDefault()
{
    return std::make_unique<LinuxSettingsLink>();
}
