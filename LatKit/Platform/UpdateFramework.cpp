#include "Platform/UpdateFramework.h"

#include "Platform/LatService.h"

namespace {

std::function<LatUpdateUserInterface*()>& provider()
{
    static std::function<LatUpdateUserInterface*()> instance;
    return instance;
}

} // namespace

LatUpdateFrameworkService& LatUpdateFrameworkService::shared() { return LatService<LatUpdateFrameworkService>::get(); }

void LatUpdateUserInterface::setProvider(std::function<LatUpdateUserInterface*()> make)
{
    provider() = std::move(make);
}

LatUpdateUserInterface* LatUpdateUserInterface::current() { return provider() ? provider()() : nullptr; }
