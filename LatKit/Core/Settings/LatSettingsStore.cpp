#include "Core/Settings/LatSettingsStore.h"
#include "Base/LatSharedInstance.h"

LatSettingsStore& LatSettingsStore::shared()
{
    return LatSharedInstance<LatSettingsStore>::get([] { return new LatSettingsStore(LatSettings::load()); });
}

void LatSettingsStore::setSettings(const LatSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    // Saved before anyone hears of the change, so an observer that reads the file finds it.
    // A failed save is silent: the change still holds in memory and is still announced, so
    // the engine configuration and the appearance follow it.
    m_settings.save();
    emit settingsDidChange();
}

void LatSettingsStore::reload() { setSettings(LatSettings::load()); }
