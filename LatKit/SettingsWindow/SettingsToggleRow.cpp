/*
 * Keeps a switch row in step with a bool setting: a user click writes through the binding and
 * emits toggledByUser, and each store change reads the value back into the switch with its signals
 * blocked.
 */
#include "SettingsWindow/SettingsToggleRow.h"

#include <QAbstractButton>

SettingsToggleRow::SettingsToggleRow(const QString& title, const QString& caption, const QString& symbol,
                                     const QString& badge, QWidget* parent)
    : SettingsRow(title, caption, symbol, badge, nullptr, parent), m_switch(new SettingsSwitch)
{
    setTrailing(m_switch);
    connect(m_switch.data(), &QAbstractButton::clicked, this, [this](bool on) {
        if (m_binding)
            m_binding->set(on);
        emit toggledByUser(on);
    });
}

void SettingsToggleRow::bind(LatSettingsBinding<bool> binding)
{
    const bool first = !m_binding;
    m_binding.emplace(std::move(binding));
    // Only the first bind connects to settingsChanged, so binding again swaps the value without
    // adding a second refresh per change.
    if (first)
        connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, &SettingsToggleRow::refresh);
    refresh();
}

void SettingsToggleRow::refresh()
{
    if (!m_binding || !m_switch)
        return;
    // Showing the stored value is no user action: nothing may be emitted or written back.
    const QSignalBlocker blocker(m_switch.data());
    m_switch->setChecked(m_binding->get());
}
