#pragma once

#include "Core/Settings/LatSettings.h"

#include <QObject>
#include <functional>
#include <utility>

// The change notification's name. Here the notification is the store's settingsChanged()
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
// window or service, is an assignment to it. A real change queues the save of settings.json
// and then emits settingsChanged() once; an assignment of an equal value does neither. The
// value is in memory and announced at once; the file is written by the background writer
// (LatFileWriter), which keeps the order of the writes and drops one that a newer value
// supersedes before it starts, so a slider's burst never waits for the disk and the last value
// always lands. Main thread only.
//
// A failed save (a read-only folder, a full disk, a value too large to read back) keeps the
// user's value in memory; the next change tries again. The reason is saveError() until a save
// succeeds, so the settings window can say that the change isn't kept. A settings.json left
// alone (a link to a file that didn't decode, LatSettings::leftAloneReason()) is said so from
// the start, and no save is queued while it is.
class LatSettingsStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LatSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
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

    // Assigns the settings as the file holds them now; a file repaired since it was left alone
    // is saved to again.
    void reload();

    // Why the last save of settings.json, or the last write of engine.toml that followed the
    // settings, failed; empty when both succeeded (or nothing was saved yet).
    QString saveError() const;
    // The outcome of one write of a file that follows the settings (settings.json or
    // engine.toml): an empty `error` is a success. The background writer's results come here;
    // so does the configuration writer when custom mode leaves engine.toml to the user.
    void noteSaveResult(const QString& path, const QString& error);

    // Waits until every queued write of the settings and the configuration has landed.
    static void flushWrites();

signals:
    void settingsChanged();
    // saveError() changed.
    void saveErrorChanged();

private:
    explicit LatSettingsStore(LatSettings settings);
    void save();

    LatSettings m_settings;
    QString m_settingsError;
    QString m_configError;
};
