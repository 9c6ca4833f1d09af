#pragma once

#include "Core/Settings/LatSettings.h"

#include <QObject>
#include <QPointer>
#include <optional>

// The application's appearance: the user's setting, or the desktop's preference while the
// setting is "system". Colours resolve against isDark() when they are drawn.
class LatAppearance : public QObject
{
    Q_OBJECT
public:
    static LatAppearance& shared();

    // Applies the appearance setting to the whole application; does nothing when the
    // application already has the wanted appearance.
    static void apply(LatSettings::AppearanceMode mode);

    // The forced appearance: none while following the system.
    std::optional<LatSettings::AppearanceMode> forced() const { return m_forced; }
    bool isDark() const;

signals:
    // The effective appearance changed (a new setting, or the desktop's preference).
    void changed();

private:
    LatAppearance();
    void setForced(std::optional<LatSettings::AppearanceMode> forced);
    void refresh();
    void applyPalette() const;
    // Listens to the current system-appearance service (a test may have swapped it).
    void followSystem();

    std::optional<LatSettings::AppearanceMode> m_forced;
    bool m_dark = false;
    QPointer<QObject> m_source;
};
