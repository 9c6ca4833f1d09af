/*
 * Builds the catalogue of bindable actions from a static table of rows, works out each action's
 * key combinations from the user's overrides or from the modifier set, and edits those overrides
 * inside a LatSettings value it is given. The rows become LatShortcutAction values once, with
 * titles and captions translated at that moment. combos() and the override editors look actions up
 * by id in that list. The editors keep the override table normalised through storeOverrides(), so
 * an empty table never stays in the settings, and workspaceBindings() derives its bindings afresh
 * from the workspace settings on every call.
 */
#include "Core/Settings/LatShortcuts.h"
#include "Base/LatSharedInstance.h"

#include <QCoreApplication>

namespace {

// The context of every text here. lupdate reads only a context written out, so the table's
// marks and the workspace titles spell it; the lookups of the table's rows use this.
constexpr const char* kContext = "LatShortcuts";

// One action as written in the source: plain C strings that actions() converts, with the title and
// caption left untranslated until then.
struct ActionRow
{
    const char* id;
    const char* title;
    const char* symbol;
    const char* group;
    // Engine key names; each key yields one default combination, so a row with two keys has two
    // defaults.
    std::initializer_list<const char*> keys;
    bool shift;
    bool columnsOnly;
    // Null for an action without an explanatory caption; actions() then leaves the optional empty.
    const char* caption;
};

// Display order. Actions that differ only by shift share their keys.
// clang-format off
const ActionRow kActions[] = {
    {"window_focus_west", QT_TRANSLATE_NOOP("LatShortcuts", "Focus left"), "arrow.left", "Focus", {"h", "leftarrow"}, false, false, nullptr},
    {"window_focus_east", QT_TRANSLATE_NOOP("LatShortcuts", "Focus right"), "arrow.right", "Focus", {"l", "rightarrow"}, false, false, nullptr},
    {"window_focus_north", QT_TRANSLATE_NOOP("LatShortcuts", "Focus up"), "arrow.up", "Focus", {"k", "uparrow"}, false, false, nullptr},
    {"window_focus_south", QT_TRANSLATE_NOOP("LatShortcuts", "Focus down"), "arrow.down", "Focus", {"j", "downarrow"}, false, false, nullptr},
    {"window_swap_west", QT_TRANSLATE_NOOP("LatShortcuts", "Move left"), "arrow.left.square", "Move", {"h", "leftarrow"}, true, false, nullptr},
    {"window_swap_east", QT_TRANSLATE_NOOP("LatShortcuts", "Move right"), "arrow.right.square", "Move", {"l", "rightarrow"}, true, false, nullptr},
    {"window_swap_north", QT_TRANSLATE_NOOP("LatShortcuts", "Move up"), "arrow.up.square", "Move", {"k", "uparrow"}, true, false, nullptr},
    {"window_swap_south", QT_TRANSLATE_NOOP("LatShortcuts", "Move down"), "arrow.down.square", "Move", {"j", "downarrow"}, true, false, nullptr},
    {"window_resize", QT_TRANSLATE_NOOP("LatShortcuts", "Cycle width"), "arrow.left.and.right", "Size", {"r"}, false, true, nullptr},
    {"window_shrink", QT_TRANSLATE_NOOP("LatShortcuts", "Shrink width"), "arrow.right.and.line.vertical.and.arrow.left", "Size", {"r"}, true, true, nullptr},
    {"window_center", QT_TRANSLATE_NOOP("LatShortcuts", "Center window"), "align.horizontal.center", "Size", {"c"}, false, true, nullptr},
    {"window_fullwidth", QT_TRANSLATE_NOOP("LatShortcuts", "Full width"), "arrow.up.left.and.arrow.down.right", "Size", {"f"}, false, true, nullptr},
    {"window_focus_mode", QT_TRANSLATE_NOOP("LatShortcuts", "Full view"), "viewfinder", "Size", {"z"}, false, false,
     QT_TRANSLATE_NOOP("LatShortcuts", "Blow the focused window up to the whole screen. Same keys again and it slides back into the row.")},
    {"window_manage", QT_TRANSLATE_NOOP("LatShortcuts", "Float / tile"), "macwindow.on.rectangle", "Windows", {"t"}, false, false, nullptr},
    {"window_tabbeddisplay", QT_TRANSLATE_NOOP("LatShortcuts", "Show column as tabs"), "menubar.rectangle", "Windows", {"t"}, true, true, nullptr},
    {"window_nextdisplay", QT_TRANSLATE_NOOP("LatShortcuts", "Send to other display"), "display.2", "Windows", {"n"}, false, false, nullptr},
    {"retile", QT_TRANSLATE_NOOP("LatShortcuts", "Snap back"), "arrow.triangle.2.circlepath", "Windows", {"e"}, false, false,
     QT_TRANSLATE_NOOP("LatShortcuts", "Pull any window that wandered off back into the row on this display.")},
    {"window_stack_west", QT_TRANSLATE_NOOP("LatShortcuts", "Stack left"), "arrow.left.to.line", "Stacks", {"leftbracket"}, false, true, nullptr},
    {"window_stack_east", QT_TRANSLATE_NOOP("LatShortcuts", "Stack right"), "arrow.right.to.line", "Stacks", {"rightbracket"}, false, true, nullptr},
    {"window_unstack_west", QT_TRANSLATE_NOOP("LatShortcuts", "Pop out left"), "rectangle.lefthalf.inset.filled", "Stacks", {"leftbracket"}, true, true, nullptr},
    {"window_unstack_east", QT_TRANSLATE_NOOP("LatShortcuts", "Pop out right"), "rectangle.righthalf.inset.filled", "Stacks", {"rightbracket"}, true, true, nullptr},
};
// clang-format on

LatKeyCombo defaultCombo(LatSettings::ModKey modKey, bool shift, const QString& key)
{
    // The second flag is set for every modifier set, the first only for ctrlAlt and the third only
    // for cmdAlt: ModKey::cmdAlt with shift and key "h" gives {false, true, true, true, "h"}.
    return LatKeyCombo{modKey == LatSettings::ModKey::ctrlAlt, true, modKey == LatSettings::ModKey::cmdAlt, shift, key};
}

// Writes the table back, with no table at all in place of an empty one.
void storeOverrides(LatSettings& settings, LatSettings::ShortcutOverrides overrides)
{
    // An absent optional is what leaves the table out of the file, so an override map emptied by
    // reset() or set() returns the settings to having no table rather than an empty one.
    if (overrides.isEmpty())
        settings.shortcutOverrides.reset();
    else
        settings.shortcutOverrides = std::move(overrides);
}

} // namespace

// Keeps the order of the keys, which set() depends on: the same combinations in another order
// don't equal the defaults and so count as an override.
QList<LatKeyCombo> LatShortcutAction::defaultCombos(LatSettings::ModKey modKey) const
{
    QList<LatKeyCombo> combos;
    combos.reserve(keys.size());
    for (const QString& key : keys)
        combos.append(defaultCombo(modKey, shift, key));
    return combos;
}

// Built once on first call; these are the untranslated group strings the rows carry, so they
// compare equal to LatShortcutAction::group.
const QStringList& LatShortcuts::groups()
{
    static const QStringList names{QStringLiteral("Focus"), QStringLiteral("Move"), QStringLiteral("Size"),
                                   QStringLiteral("Windows"), QStringLiteral("Stacks")};
    return names;
}

const QList<LatShortcutAction>& LatShortcuts::actions()
{
    // Translated once, when first built.
    return LatSharedInstance<QList<LatShortcutAction>>::get([] {
        auto* built = new QList<LatShortcutAction>;
        for (const ActionRow& row : kActions) {
            LatShortcutAction action;
            action.id = QString::fromLatin1(row.id);
            // QT_TRANSLATE_NOOP left the source text in the row unchanged; looking it up here
            // under the same context yields the translation installed when the list is first
            // built.
            action.title = QCoreApplication::translate(kContext, row.title);
            action.symbol = QString::fromLatin1(row.symbol);
            action.group = QString::fromLatin1(row.group);
            for (const char* key : row.keys)
                action.keys.append(QString::fromLatin1(key));
            action.shift = row.shift;
            action.columnsOnly = row.columnsOnly;
            if (row.caption)
                action.caption = QCoreApplication::translate(kContext, row.caption);
            built->append(action);
        }
        return built;
    });
}

// A linear search of the catalogue that returns a copy; an unknown id gives nullopt.
std::optional<LatShortcutAction> LatShortcuts::action(const QString& id)
{
    for (const LatShortcutAction& action : actions()) {
        if (action.id == id)
            return action;
    }
    return std::nullopt;
}

QList<LatKeyCombo> LatShortcuts::combos(const LatShortcutAction& action, const LatSettings& settings)
{
    // A table that exists but lacks this id falls through to the defaults, just as having no table
    // does.
    if (settings.shortcutOverrides) {
        const auto it = settings.shortcutOverrides->constFind(action.id);
        if (it != settings.shortcutOverrides->constEnd())
            return *it;
    }
    return action.defaultCombos(settings.modKey);
}

bool LatShortcuts::isCustomized(const QString& id, const LatSettings& settings)
{
    return settings.shortcutOverrides && settings.shortcutOverrides->contains(id);
}

// Example: setting window_resize to exactly the one combination that defaultCombos() gives for the
// current modKey removes its entry, and if it was the last entry the table goes away.
void LatShortcuts::set(const QList<LatKeyCombo>& combos, const QString& id, LatSettings& settings)
{
    const auto found = action(id);
    if (!found)
        return;
    // Works on a copy, so the settings only change through the assignment in storeOverrides(), and
    // not at all for an id outside the catalogue.
    LatSettings::ShortcutOverrides overrides = settings.shortcutOverrides.value_or(LatSettings::ShortcutOverrides());
    // Compared with the defaults of the modifier set in force now: a later change of the
    // modifier set leaves this override as it is.
    if (combos == found->defaultCombos(settings.modKey))
        overrides.remove(id);
    else
        overrides.insert(id, combos);
    storeOverrides(settings, std::move(overrides));
}

void LatShortcuts::turnOff(const QString& id, LatSettings& settings)
{
    // Takes the id as given, without the catalogue check of set(). The stored empty list means
    // off, and because the map then has at least one entry it is assigned directly, not through
    // storeOverrides().
    LatSettings::ShortcutOverrides overrides = settings.shortcutOverrides.value_or(LatSettings::ShortcutOverrides());
    overrides.insert(id, {});
    settings.shortcutOverrides = std::move(overrides);
}

void LatShortcuts::reset(const QString& id, LatSettings& settings)
{
    // With no table there is nothing to reset, and the settings are left untouched.
    if (!settings.shortcutOverrides)
        return;
    LatSettings::ShortcutOverrides overrides = *settings.shortcutOverrides;
    overrides.remove(id);
    storeOverrides(settings, std::move(overrides));
}

void LatShortcuts::resetAll(LatSettings& settings) { settings.shortcutOverrides.reset(); }

QList<LatShortcuts::WorkspaceBinding> LatShortcuts::workspaceBindings(const LatSettings& settings)
{
    QList<WorkspaceBinding> bindings;
    // A count of zero or below gives no bindings, even with workspaces enabled.
    if (!settings.virtualWorkspacesEnabled || settings.virtualWorkspaceCount <= 0)
        return bindings;
    // Capped at nine because the keys are single digits: a count of 12 still yields workspaces 1
    // to 9.
    const qint64 count = std::min<qint64>(settings.virtualWorkspaceCount, 9);
    // Looked up with the placeholder in place, so a translation can move the number.
    const QString goTo = QCoreApplication::translate("LatShortcuts", "Go to workspace %lld");
    const QString moveTo = QCoreApplication::translate("LatShortcuts", "Move to workspace %lld");
    // Each number adds two bindings, go-to first: a count of 3 gives window_virtualnum_1,
    // window_virtualmovenum_1, then the pairs for 2 and 3, six in all.
    for (qint64 n = 1; n <= count; ++n) {
        const QString number = QString::number(n);
        // The digit is both the id's suffix and the key name passed to defaultCombo(); only the
        // move binding adds shift.
        bindings.append({QStringLiteral("window_virtualnum_") + number,
                         QString(goTo).replace(QLatin1String("%lld"), number),
                         defaultCombo(settings.modKey, false, number)});
        bindings.append({QStringLiteral("window_virtualmovenum_") + number,
                         QString(moveTo).replace(QLatin1String("%lld"), number),
                         defaultCombo(settings.modKey, true, number)});
    }
    return bindings;
}
