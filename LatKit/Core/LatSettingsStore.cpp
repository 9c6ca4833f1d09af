/*
 * Holds the one shared settings value and emits settingsDidChange only when a stored value really
 * changes.
 */
#include "Core/LatSettingsStore.h"

LatSettingsStore& LatSettingsStore::shared()
{
    static LatSettingsStore* store = new LatSettingsStore;
    return *store;
}

void LatSettingsStore::setSettings(const LatSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsDidChange();
}
