#pragma once

#include "Core/Design/LatTheme.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// The settings window's sections, in sidebar order.
class SettingsSection
{
public:
    enum Value { general, layout, gestures, shortcuts, workspaces, appRules, setup, about };

    constexpr SettingsSection(Value value = general) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // The section with this raw value; none for any other text.
    static std::optional<SettingsSection> fromRawValue(const QString& rawValue);
    static QList<SettingsSection> allCases();

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;
    QString symbol() const;
    QString subtitle() const;

private:
    Value m_value;
};

// The settings window's current section; one shared instance, never saved.
class LatSettingsNavigation : public QObject
{
    Q_OBJECT
public:
    static LatSettingsNavigation& shared();

    SettingsSection selection() const { return m_selection; }
    void setSelection(SettingsSection section);

signals:
    void selectionChanged(SettingsSection section);

private:
    LatSettingsNavigation() = default;
    SettingsSection m_selection = SettingsSection::general;
};

// The colours that belong to the settings window alone.
namespace SettingsColors {
// The Layout preview's accent and the Workspaces picture's, the same in both appearances.
inline constexpr LatColor panelAccent{0xE07A4A, 1, 0xE07A4A, 1};
// The Layout preview's "live" light.
inline constexpr LatColor live{0x28C840, 1, 0x28C840, 1};
// The window's background, light or dark with the appearance.
inline constexpr LatColor windowBackground{0xF5F4F2, 1, 0x121110, 1};
} // namespace SettingsColors
