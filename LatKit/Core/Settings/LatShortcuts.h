#pragma once

#include "Core/Settings/LatKeyCombo.h"
#include "Core/Settings/LatSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct SystemHotkey;

// One engine action that a shortcut can be bound to.
struct LatShortcutAction
{
    QString id;                     // the engine's command name; also its key in the overrides
    QString title;                  // localised
    QString symbol;                 // the symbol shown beside the title
    QString group;                  // one of LatShortcuts::groups()
    QStringList keys;               // the default keys, as engine key names
    bool shift = false;             // the default combinations add shift
    bool columnsOnly = false;       // only has an effect in the columns layout
    std::optional<QString> caption; // localised

    // One combination per default key: option always, control for ctrlAlt, command for
    // cmdAlt, shift as the action says.
    QList<LatKeyCombo> defaultCombos(LatSettings::ModKey modKey) const;

    bool operator==(const LatShortcutAction&) const = default;
};

// The catalogue of bindable actions, the user's overrides of their key combinations, and the
// workspace bindings. Pure value logic over LatSettings; the operations that change settings
// change the value they are given, which the caller then assigns to the store.
struct LatShortcuts
{
    // A binding that follows the workspace settings; never stored, never edited.
    struct WorkspaceBinding
    {
        QString id;
        QString title;
        LatKeyCombo combo;

        bool operator==(const WorkspaceBinding&) const = default;
    };

    // "Focus", "Move", "Size", "Windows", "Stacks": the display order of the groups.
    static const QStringList& groups();
    // The 21 actions in display order; titles and captions are translated when it is first
    // built.
    static const QList<LatShortcutAction>& actions();
    static std::optional<LatShortcutAction> action(const QString& id);

    // The combinations in force: the override when there is one (even an empty one, which
    // switches the action off), else the defaults for the settings' modifier set.
    static QList<LatKeyCombo> combos(const LatShortcutAction& action, const LatSettings& settings);
    // Has an override, empty or not.
    static bool isCustomized(const QString& id, const LatSettings& settings);

    // Overrides, kept normalised: a list equal to the defaults (same order) removes the entry,
    // and no entries at all is stored as no table. set() ignores ids outside the catalogue.
    static void set(const QList<LatKeyCombo>& combos, const QString& id, LatSettings& settings);
    static void turnOff(const QString& id, LatSettings& settings);
    static void reset(const QString& id, LatSettings& settings);
    static void resetAll(LatSettings& settings);

    // Go to and move to workspaces 1 to min(count, 9), in that order, with the default
    // modifiers (shift added for moving); none while workspaces are off or the count is 0.
    static QList<WorkspaceBinding> workspaceBindings(const LatSettings& settings);

    // The bindings that a recorded combination would clash with: other actions, then workspace
    // bindings, then the system's hotkeys. Defined with the system hotkeys
    // (Core/LatSystemHotkeys.h).
    class Conflict;
    static QList<Conflict> conflicts(const LatKeyCombo& combo, const QString& actionId, const LatSettings& settings,
                                     const QList<SystemHotkey>& systemHotkeys);
};
