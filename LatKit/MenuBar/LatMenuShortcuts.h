#pragma once

#include "Core/Settings/LatSettings.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class LatMenuEngine;
class LatSettingsStore;
class QAction;
class QMenu;

// The "Shortcuts" submenu of the status item's menu: the engine's window commands, each sent
// directly from its row, with the default key combination of the modifier setting shown
// beside it, and two lines about the workspace keys at the end. Its actions are made once and
// follow the engine's state and the settings as they change.
class LatShortcutsMenu : public QObject
{
    Q_OBJECT
public:
    // One row.
    struct Item
    {
        QString title;       // shown verbatim
        Qt::Key key;         // a character or an arrow key
        bool shift;          // the shortcut adds Shift
        QStringList command; // the words sent to the engine
        bool columnsOnly;    // the command does nothing in the canvas layout
    };

    // The rows in four groups (5, 3, 5 and 2 rows); built once.
    static const QList<QList<Item>>& groups();

    // Adds the submenu to `parentMenu`, which owns it.
    LatShortcutsMenu(LatMenuEngine& engine, LatSettingsStore& store, QMenu* parentMenu, QObject* parent = nullptr);

    QMenu* menu() const { return m_menu; }
    // The rows' actions, in menu order (groups flattened).
    const QList<QAction*>& rowActions() const { return m_rows; }
    QAction* switchWorkspaceLine() const { return m_switchLine; }
    QAction* moveWorkspaceLine() const { return m_moveLine; }

    // The row's key with the modifiers of `modKey` (and Shift when the row adds it). The
    // engine's "cmd" is the Super key here, as in the engine's own bindings.
    static QKeySequence keySequence(const Item& item, LatSettings::ModKey modKey);

private:
    void refresh();

    LatMenuEngine& m_engine;
    LatSettingsStore& m_store;
    QMenu* m_menu;
    QList<QAction*> m_rows;
    QAction* m_switchLine = nullptr;
    QAction* m_moveLine = nullptr;
};
