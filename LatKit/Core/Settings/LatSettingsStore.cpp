#include "Core/Settings/LatSettingsStore.h"

LatSettingsStore& LatSettingsStore::shared()
{
    // Never freed: observers may still hold it while the application shuts down.
    static LatSettingsStore* store = new LatSettingsStore(LatSettings::load());
    return *store;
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
