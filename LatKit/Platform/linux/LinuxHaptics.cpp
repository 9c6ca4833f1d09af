#include "Platform/Haptics.h"

#include "Platform/LatService.h"

namespace {

class LinuxHaptics final : public LatHapticService
{
public:
    void performLevelChange() override {}
};

} // namespace

LatHapticService& LatHapticService::shared() { return LatService<LatHapticService>::get(); }

std::unique_ptr<LatHapticService> LatHapticService::makeDefault() { return std::make_unique<LinuxHaptics>(); }
