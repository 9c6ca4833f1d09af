/*
 * Builds the Shortcuts submenu from a fixed table of rows, with one action per row, a separator
 * between groups, and two disabled text lines about the workspace keys. refresh runs once at
 * construction and again on every engine state or settings change. It rewrites each row's text,
 * shortcut and enabled state, and relies on m_rows holding the actions in the same flattened order
 * as groups().
 */
#include "MenuBar/LatMenuShortcuts.h"

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/KeyCombo.h"
#include "MenuBar/LatMenuAccessibility.h"
#include "MenuBar/LatMenuEngine.h"

#include <QAction>
#include <QMenu>

const QList<QList<LatShortcutsMenu::Item>>& LatShortcutsMenu::groups()
{
    // A function-local static, built on the first call and shared afterwards. Each entry is title,
    // key, shift, command words and columnsOnly. The order here sets both the menu order and the
    // index refresh uses into m_rows.
    static const QList<QList<Item>> table = {
        {
            {QStringLiteral("Focus Left"), Qt::Key_Left, false, {"window", "focus", "west"}, false},
            {QStringLiteral("Focus Right"), Qt::Key_Right, false, {"window", "focus", "east"}, false},
            {QStringLiteral("Move Left"), Qt::Key_Left, true, {"window", "swap", "west"}, false},
            {QStringLiteral("Move Right"), Qt::Key_Right, true, {"window", "swap", "east"}, false},
            {QStringLiteral("Centre"), Qt::Key_C, false, {"window", "center"}, true},
        },
        {
            {QStringLiteral("Cycle Width"), Qt::Key_R, false, {"window", "resize"}, true},
            {QStringLiteral("Narrower"), Qt::Key_R, true, {"window", "shrink"}, true},
            {QStringLiteral("Full Width"), Qt::Key_F, false, {"window", "fullwidth"}, true},
        },
        {
            {QStringLiteral("Stack Left"), Qt::Key_BracketLeft, false, {"window", "stack", "west"}, true},
            {QStringLiteral("Stack Right"), Qt::Key_BracketRight, false, {"window", "stack", "east"}, true},
            {QStringLiteral("Pop Out Left"), Qt::Key_BracketLeft, true, {"window", "unstack", "west"}, true},
            {QStringLiteral("Pop Out Right"), Qt::Key_BracketRight, true, {"window", "unstack", "east"}, true},
            {QStringLiteral("Tabs"), Qt::Key_T, true, {"window", "tabbeddisplay"}, true},
        },
        {
            {QStringLiteral("Float"), Qt::Key_T, false, {"window", "manage"}, false},
            {QStringLiteral("Other Display"), Qt::Key_N, false, {"window", "nextdisplay"}, false},
        },
    };
    return table;
}

QKeySequence LatShortcutsMenu::keySequence(const Item& item, LatSettings::ModKey modKey)
{
    // Alt is always present. ctrlAlt adds Control, cmdAlt adds Meta, and any other setting leaves
    // Alt alone. For example, "Move Left" under ctrlAlt becomes Ctrl+Alt+Shift+Left.
    Qt::KeyboardModifiers modifiers = Qt::AltModifier;
    if (modKey == LatSettings::ModKey::ctrlAlt)
        modifiers |= Qt::ControlModifier;
    else if (modKey == LatSettings::ModKey::cmdAlt)
        modifiers |= Qt::MetaModifier;
    if (item.shift)
        modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, item.key));
}

LatShortcutsMenu::LatShortcutsMenu(LatMenuEngine& engine, LatSettingsStore& store, QMenu* parentMenu, QObject* parent)
    : QObject(parent), m_engine(engine), m_store(store), m_menu(parentMenu->addMenu(tr("Shortcuts")))
{
    // A separator goes before every group but the first, so the four groups get three separators.
    bool first = true;
    for (const auto& group : groups()) {
        if (!first)
            m_menu->addSeparator();
        first = false;
        for (const Item& item : group) {
            QAction* row = m_menu->addAction(item.title);
            // The slot captures its own copy of the row's words and sends them unchanged on each
            // trigger.
            const QStringList command = item.command;
            connect(row, &QAction::triggered, this, [this, command] { m_engine.send(command); });
            m_rows.append(row);
        }
    }
    // This separator parts the command rows from the two workspace text lines below.
    m_menu->addSeparator();
    // Text lines: shown, never chosen.
    m_switchLine = m_menu->addAction(QString());
    m_moveLine = m_menu->addAction(QString());
    m_switchLine->setEnabled(false);
    m_moveLine->setEnabled(false);
    // Read in words ("Control Option 1 to 9, Switch Workspace"); set before the menu is read.
    latSetMenuItemSpokenText(m_switchLine, QString());
    latSetMenuItemSpokenText(m_moveLine, QString());

    // Both signals rerun refresh. The direct call gives the rows their text, shortcuts and enabled
    // state before the menu is first shown.
    connect(&engine, &LatMenuEngine::stateChanged, this, &LatShortcutsMenu::refresh);
    connect(&store, &LatSettingsStore::settingsChanged, this, &LatShortcutsMenu::refresh);
    refresh();
}

void LatShortcutsMenu::refresh()
{
    const LatSettings& settings = m_store.settings();
    const bool canvas = settings.layoutMode() == LatSettings::LayoutMode::canvas;
    const bool running = m_engine.isRunning();

    // The index walks m_rows in the same nested order the constructor appended to it. The table is
    // constant, so the counts always match.
    int index = 0;
    for (const auto& group : groups()) {
        for (const Item& item : group) {
            QAction* row = m_rows[index++];
            // A columns-only command in the canvas layout gets a suffix and is disabled. When the
            // engine isn't running, every row is disabled. For example, "Centre" in canvas while
            // running reads "Centre (not used in Canvas)" and is disabled.
            const bool unused = item.columnsOnly && canvas;
            row->setText(unused ? item.title + tr(" (not used in Canvas)") : item.title);
            row->setShortcut(keySequence(item, settings.modKey));
            row->setEnabled(running && !unused);
        }
    }

    // The symbol goes in front of a translated text rather than into it as "%1": followed by
    // the digit of "1–9", it would read as the placeholder "%11".
    const QString g = settings.modKey.symbol();
    m_switchLine->setText(g + tr("1–9  Switch Workspace"));
    m_moveLine->setText(g + tr("⇧1–9  Move to Workspace"));
    // The digits are given as a first, an ellipsis and a last, so the spoken text names the range
    // rather than nine keys. The move line passes shift as true.
    const QStringList digits = {QStringLiteral("1"), QStringLiteral("…"), QStringLiteral("9")};
    latSetMenuItemSpokenText(m_switchLine,
                             KeyCombo::spokenText(g, false, digits) + QStringLiteral(", ") + tr("Switch Workspace"));
    latSetMenuItemSpokenText(m_moveLine,
                             KeyCombo::spokenText(g, true, digits) + QStringLiteral(", ") + tr("Move to Workspace"));
}
