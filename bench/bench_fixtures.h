#pragma once

// Settings as a heavy user has them: 50 app rules and an override for each of the 21
// actions, every optional field set. The settings and configuration benchmarks share them.
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatShortcuts.h"

inline LatSettings latLargeSettings()
{
    LatSettings s;
    s.layout = LatSettings::LayoutMode::canvas;
    s.highlight = LatSettings::ActiveHighlight::border;
    s.highlightWidthPoints = 2.5;
    s.dimInactiveWindows = true;
    s.screenEdgeInsets = ScreenEdges{10, 20, 30, 40};
    s.virtualWorkspaceCount = 9;
    for (int i = 0; i < 50; ++i) {
        const QString id = QStringLiteral("org.example.app%1").arg(i);
        const QString name = QStringLiteral("Application %1").arg(i);
        if (i % 3 == 0)
            s.appRules.append(AppRule(id, name, RuleAction::float_()));
        else
            s.appRules.append(AppRule(id, name, RuleAction::width(0.25 + (i % 7) * 0.1), i % 2 == 0, 0.5));
    }
    for (const LatShortcutAction& action : LatShortcuts::actions()) {
        QList<LatKeyCombo> combos = action.defaultCombos(LatSettings::ModKey::cmdAlt);
        combos.append(LatKeyCombo{true, false, false, action.shift, action.keys.front()});
        LatShortcuts::set(combos, action.id, s);
    }
    return s;
}

// What the app starts before a settings change can happen: its folders, the first launch's
// files, the configuration's observer and the set-up checker. Once per process.
inline void startLikeTheApp()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    LatPaths::ensureDirs();
    LatFirstLaunch::run();
    LatConfigWriter::shared().startObserving();
    LatSetupChecker::shared().start();
}
