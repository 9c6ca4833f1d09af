#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// The settings window's sections, in sidebar order. Here rather than with the window, since
// other windows open it at a section (the menu's set-up item).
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
