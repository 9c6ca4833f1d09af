/*
 * Gives the settings-link, appearance and information-list services their process-wide instances,
 * each made on first call unless one was installed.
 */
#include "Platform/InfoList.h"
#include "Platform/LatService.h"
#include "Platform/SettingsLink.h"
#include "Platform/SystemAppearance.h"

LatSettingsLinkService& LatSettingsLinkService::shared() { return LatService<LatSettingsLinkService>::get(); }
LatSystemAppearanceService& LatSystemAppearanceService::shared()
{
    return LatService<LatSystemAppearanceService>::get();
}
LatInfoListService& LatInfoListService::shared() { return LatService<LatInfoListService>::get(); }
