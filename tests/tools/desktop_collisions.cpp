// Lists which of the app's default shortcuts collide with the desktop's own, as the shortcut
// editor would say it: each default combination (catalogue actions and workspace bindings, with
// the default settings) run through the same conflict check. The desktop and its files come from
// the environment, so scripts/desktop-collisions.sh can point it at each desktop's packaged data.
#include "Core/Settings/LatDesktopHotkeys.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatShortcuts.h"
#include "Core/Settings/LatSystemHotkeys.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const LatSettings settings;
    const QList<SystemHotkey> desktop = LatDesktopHotkeys::current();
    out << "# " << desktop.size() << " desktop shortcuts read\n";

    auto report = [&](const LatKeyCombo& combo, const QString& id, const QString& title) {
        for (const LatShortcuts::Conflict& conflict : LatShortcuts::conflicts(combo, id, settings, desktop)) {
            if (conflict.kind() != LatShortcuts::Conflict::Kind::system)
                continue;
            out << combo.displayString() << "\t" << title << "\t"
                << SystemHotkeys::conflictText(conflict.name(), conflict.place()) << "\n";
        }
    };
    for (const LatShortcutAction& action : LatShortcuts::actions()) {
        for (const LatKeyCombo& combo : LatShortcuts::combos(action, settings))
            report(combo, action.id, action.title);
    }
    for (const LatShortcuts::WorkspaceBinding& binding : LatShortcuts::workspaceBindings(settings))
        report(binding.combo, binding.id, binding.title);
    return 0;
}
