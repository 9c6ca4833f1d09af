#pragma once

#include <QString>

class QAction;

// What a screen reader reads for a menu item whose drawn text holds glyphs ("⌃⌥1–9  Switch
// Workspace", "⚠ Setup needs attention…"): the same line in words. Qt reads a menu item by its
// action's text, and an action has no accessible name of its own; so the words go on the action
// and the action gets an accessible interface of its own that reads them (a menu's items are
// the menu's children, and Qt asks the installed factories for each item's action first).
//
// Set before the menu is first read (when the action is made): an item read once keeps the
// interface it got. The words may change afterwards, as the drawn text does; empty words read
// the drawn text, as Qt would. Only what a screen reader reads changes: the menu draws the text,
// and a status-notifier host gets it as the item's label (Qt's D-Bus menu has no separate
// accessible text).
void latSetMenuItemSpokenText(QAction* action, const QString& words);

// The words set on `action`; empty when none.
QString latMenuItemSpokenText(const QAction* action);
