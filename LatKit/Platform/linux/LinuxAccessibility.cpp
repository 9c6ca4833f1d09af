/*
 * Linux's accessibility service: it reports the process as trusted and grants every trust request
 * at once, with no check.
 */
#include "Platform/Accessibility.h"
#include "Platform/LatService.h"

namespace {

class LinuxAccessibility final : public LatAccessibilityService
{
public:
    bool isProcessTrusted() const override { return true; }
    bool requestTrust() override { return true; }
};

} // namespace

// The instance comes from LatService's shared store, not from a fresh makeDefault() call.
LatAccessibilityService& LatAccessibilityService::shared() { return LatService<LatAccessibilityService>::get(); }

std::unique_ptr<LatAccessibilityService> LatAccessibilityService::makeDefault()
{
    return std::make_unique<LinuxAccessibility>();
}
