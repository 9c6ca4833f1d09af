#include "Core/LatFirstLaunch.h"

#include "Core/LatPaths.h"
#include "Core/LatSettingsStore.h"

void LatFirstLaunch::run()
{
    LatPaths::ensureDirs();
    // The first reader of the settings creates the store.
    (void)LatSettingsStore::shared();
}
