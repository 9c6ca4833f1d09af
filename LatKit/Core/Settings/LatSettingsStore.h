#pragma once

#include "Core/Settings/LatSettings.h"

#include <QObject>
#include <functional>
#include <utility>

// The change notification's name. Here the notification is the store's settingsDidChange()
// signal, delivered directly (synchronously) to every observer.
inline constexpr const char* latSettingsDidChange = "app.lattimo.settingsDidChange";

// A two-way link between a control and one settings value: reading gives the store's current
// value, writing assigns a changed copy of the settings back to the store.
template <typename T>
class LatSettingsBinding
{
public:
    LatSettingsBinding(std::function<T()> get, std::function<void(const T&)> set)
        : m_get(std::move(get)), m_set(std::move(set))
    {}

    T get() const { return m_get(); }
    void set(const T& value) const { m_set(value); }

private:
    std::function<T()> m_get;
    std::function<void(const T&)> m_set;
};

// The one shared holder of the current settings for the whole run; every change, from any
// window or service, is an assignment to it. A real change saves settings.json and then
// emits settingsDidChange() once; an assignment of an equal value does neither. Main thread
// only.
class LatSettingsStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LatSettings settings READ settings WRITE setSettings NOTIFY settingsDidChange)
public:
    // Created on first use, with the settings read from the file; creating it saves nothing
    // and emits nothing.
    static LatSettingsStore& shared();

    const LatSettings& settings() const { return m_settings; }
    void setSettings(const LatSettings& settings);

    // Copies the settings, lets `change` edit the copy, and assigns it back.
    template <typename Change>
    void update(Change&& change)
    {
        LatSettings copy = m_settings;
        std::forward<Change>(change)(copy);
        setSettings(copy);
    }

    // A binding to a stored field: store.binding(&LatSettings::swipeEnabled).
    template <typename T>
    LatSettingsBinding<T> binding(T LatSettings::*field)
    {
        return {[this, field] { return m_settings.*field; },
                [this, field](const T& value) { update([&](LatSettings& s) { s.*field = value; }); }};
    }

    // A binding to a derived value: store.binding(&LatSettings::layoutMode, &LatSettings::setLayoutMode).
    template <typename T, typename Arg>
    LatSettingsBinding<T> binding(T (LatSettings::*getter)() const, void (LatSettings::*setter)(Arg))
    {
        return {[this, getter] { return (m_settings.*getter)(); },
                [this, setter](const T& value) { update([&](LatSettings& s) { (s.*setter)(value); }); }};
    }

    // Assigns the settings as the file holds them now.
    void reload();

signals:
    void settingsDidChange();

private:
    explicit LatSettingsStore(LatSettings settings) : m_settings(std::move(settings)) {}
    LatSettings m_settings;
};
