#pragma once

#include "Core/LatSettings.h"

#include <QObject>

// Name of the change notification; here it is the settingsDidChange() signal.
inline constexpr const char* latSettingsDidChange = "app.lattimo.settingsDidChange";

// The one shared holder of the current settings; every change goes through it.
class LatSettingsStore : public QObject
{
    Q_OBJECT
public:
    static LatSettingsStore& shared();

    const LatSettings& settings() const { return m_settings; }
    void setSettings(const LatSettings& settings);

signals:
    void settingsDidChange();

private:
    LatSettingsStore() = default;
    LatSettings m_settings;
};
