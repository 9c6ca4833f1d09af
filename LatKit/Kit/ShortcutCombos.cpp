/*
 * Shows one action's key combinations as a row of widgets, and gives the same row as tokens and as
 * spoken text. items() is the one model of the row; pieces() flattens it into tokens and rebuild()
 * turns it into child widgets, so both keep its order. The constructor and setCombos() each end in
 * rebuild(), which also resets the accessible name.
 */
#include "Kit/ShortcutCombos.h"

#include "Kit/LatKeyComboRow.h"

#include "Core/Settings/LatKeyNames.h"

#include <QHBoxLayout>

// The layout is made in the initializer, before rebuild() fills it; m_combos is declared before
// m_layout, so it is already set by then.
ShortcutCombos::ShortcutCombos(const QList<LatKeyCombo>& combos, QWidget* parent)
    : QWidget(parent), m_combos(combos), m_layout(LatKeyComboRow::layout(this, spacing))
{
    LatKeyComboRow::registerAccessible();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
}

void ShortcutCombos::setCombos(const QList<LatKeyCombo>& combos)
{
    // An equal list returns early, so the widgets aren't torn down and made again and the
    // accessible name isn't set again.
    if (combos == m_combos)
        return;
    m_combos = combos;
    rebuild();
}

QList<ShortcutCombos::Item> ShortcutCombos::items(const QList<LatKeyCombo>& combos)
{
    if (combos.isEmpty())
        return {{Item::Kind::off, {}, {}}};
    QList<Item> out{{Item::Kind::combo, KeyCombo::partsOf(combos.first()), {}}};
    const LatKeyCombo& first = combos.first();
    // Each later combination is compared with the first, not with the one before it: [Ctrl+H,
    // Alt+J, Ctrl+K] gives combo H, or, combo Alt+J, or, cap K. n combinations give 2n − 1 items.
    auto sameModifiers = [&](const LatKeyCombo& c) {
        return c.ctrl == first.ctrl && c.alt == first.alt && c.cmd == first.cmd && c.shift == first.shift;
    };
    for (qsizetype i = 1; i < combos.size(); ++i) {
        out.append({Item::Kind::or_, {}, {}});
        if (sameModifiers(combos[i]))
            out.append({Item::Kind::cap, {}, LatKeyNames::label(combos[i].key)});
        else
            out.append({Item::Kind::combo, KeyCombo::partsOf(combos[i]), {}});
    }
    return out;
}

QList<LatKeyComboToken> ShortcutCombos::pieces(const QList<LatKeyCombo>& combos)
{
    using Kind = LatKeyComboToken::Kind;
    QList<LatKeyComboToken> out;
    for (const Item& item : items(combos)) {
        switch (item.kind) {
        case Item::Kind::combo: out += KeyCombo::pieces(item.combo.mod, item.combo.shift, item.combo.keys); break;
        case Item::Kind::or_: out.append({Kind::or_, QStringLiteral("or")}); break;
        case Item::Kind::cap: out.append({Kind::cap, item.label}); break;
        case Item::Kind::off: out.append({Kind::off, QStringLiteral("Off")}); break;
        }
    }
    return out;
}

QString ShortcutCombos::spokenText(const QList<LatKeyCombo>& combos)
{
    if (combos.isEmpty())
        return QStringLiteral("Off");
    // Every combination in full: a lone cap stands for the first combination's modifiers,
    // which a listener can't see.
    QStringList parts;
    for (const LatKeyCombo& combo : combos) {
        const KeyCombo::Parts p = KeyCombo::partsOf(combo);
        parts << KeyCombo::spokenText(p.mod, p.shift, p.keys);
    }
    return parts.join(QStringLiteral(" or "));
}

void ShortcutCombos::rebuild()
{
    // Each taken item and its widget are deleted; takeAt() returns null once the layout is empty,
    // which ends the loop.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    using Kind = LatKeyComboToken::Kind;
    for (const Item& item : items(m_combos)) {
        QWidget* widget = nullptr;
        switch (item.kind) {
        case Item::Kind::combo: widget = new KeyCombo(item.combo.mod, item.combo.shift, item.combo.keys); break;
        case Item::Kind::or_: widget = LatKeyComboRow::widgetFor({Kind::or_, QStringLiteral("or")}); break;
        case Item::Kind::cap: widget = LatKeyComboRow::widgetFor({Kind::cap, item.label}); break;
        case Item::Kind::off: widget = LatKeyComboRow::widgetFor({Kind::off, QStringLiteral("Off")}); break;
        }
        m_layout->addWidget(widget, 0, Qt::AlignVCenter);
    }
    // Tells a screen reader of the new name too.
    setAccessibleName(spokenText(m_combos));
}
