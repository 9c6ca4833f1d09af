#pragma once

// Shared by the settings tests: a value with every field away from its default, file helpers,
// and a readable print of settings for failure messages.
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <ostream>

inline LatSettings settingsWithEveryFieldChanged()
{
    LatSettings s;
    s.focusFollowsMouse = true;
    s.mouseFollowsFocus = true;
    s.focusVerticalSwitchesWorkspace = false;
    s.layout = LatSettings::LayoutMode::canvas;
    s.presetColumnWidths = {0.33, 0.75, 0.1, 0.9};
    s.defaultColumnWidth = 0.66;
    s.autoCenter = true;
    s.padding = LatSettings::PaddingPreset::spacious;
    s.animation = LatSettings::AnimationSpeed::off;
    s.swipeEnabled = false;
    s.swipeFingers = 3;
    s.swipeDirection = LatSettings::SwipeDirection::reversed;
    s.swipeSensitivity = 0.1 + 0.2; // not the shortest decimal of itself
    s.scrollModifier = QStringLiteral("ctrl + cmd");
    s.virtualWorkspacesEnabled = false;
    s.virtualWorkspaceCount = 7;
    s.createWorkspacesAutomatically = true;
    s.dimInactiveWindows = true;
    s.focusBorderEnabled = true;
    s.highlight = LatSettings::ActiveHighlight::glow;
    s.highlightColorChoice = LatSettings::HighlightColor::pink;
    s.highlightWidthPoints = 4.5;
    s.appearanceMode = LatSettings::AppearanceMode::dark;
    s.screenEdgeInsets = ScreenEdges{12, 0, 400, 7};
    s.shortcutOverrides = LatSettings::ShortcutOverrides{
        {QStringLiteral("window_focus_west"), {LatKeyCombo{false, false, true, true, QStringLiteral("y")}}},
        {QStringLiteral("retile"), {}},
    };
    s.modKey = LatSettings::ModKey::cmdAlt;
    s.startAtLogin = false;
    s.appRules = {
        AppRule(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), RuleAction::width(0.66)),
        AppRule(QStringLiteral("org.gimp.GIMP"), QStringLiteral("GIMP"), RuleAction::float_(), false),
        AppRule(QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal — ünïcode"), RuleAction::width(0.5),
                true, 1.0 / 3.0),
    };
    s.useCustomConfigFile = true;
    return s;
}

// The files are written in the background: like the app's own readers, the helpers that look
// at them, or put a file in place, wait for the writes still queued first.
inline void writeSettingsFile(const QByteArray& bytes)
{
    LatSettingsStore::flushWrites();
    QDir().mkpath(LatPaths::appSupportDir());
    QFile file(LatPaths::settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    LatSettingsStore::flushWrites();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QJsonObject readSettingsObject() { return QJsonDocument::fromJson(readFile(LatPaths::settingsFile())).object(); }
