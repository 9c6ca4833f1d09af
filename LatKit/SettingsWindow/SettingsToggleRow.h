#pragma once

#include "Core/Settings/LatSettingsStore.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsSwitch.h"

#include <QPointer>
#include <QWidget>
#include <optional>

// A row whose trailing control is a switch.
class SettingsToggleRow : public SettingsRow
{
    Q_OBJECT
public:
    SettingsToggleRow(const QString& title, const QString& caption = {}, const QString& symbol = {},
                      const QString& badge = {}, QWidget* parent = nullptr);

    SettingsSwitch* toggle() const { return m_switch; }

    // Follows a settings value: the switch shows it now and again after every change of the
    // shared store (without emitting anything or writing back), and a toggle by the user
    // writes the new value through the binding.
    void bind(LatSettingsBinding<bool> binding);

signals:
    // The user turned the switch (click or key); never sent when the row follows the store.
    void toggledByUser(bool on);

private:
    void refresh();

    QPointer<SettingsSwitch> m_switch; // a later setTrailing() may replace it
    std::optional<LatSettingsBinding<bool>> m_binding;
};
