#pragma once

#include "Kit/KeyCombo.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;

// The combinations of one action: the first in full, then for each further one "or" and
// either a lone cap (same modifiers as the first) or the combination in full; "Off" when there
// are none. Spoken as "Control Option H or Control Option Left Arrow", "Off" for none: a lone
// cap is read with the modifiers it shares with the first combination.
class ShortcutCombos : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutCombos(const QList<LatKeyCombo>& combos, QWidget* parent = nullptr);

    QList<LatKeyCombo> combos() const { return m_combos; }
    void setCombos(const QList<LatKeyCombo>& combos);

    // One entry of the row: a whole combination, "or", a lone cap, or "Off".
    struct Item
    {
        enum class Kind { combo, or_, cap, off };
        Kind kind;
        KeyCombo::Parts combo; // for `combo`
        QString label;         // for `cap`
    };
    static QList<Item> items(const QList<LatKeyCombo>& combos);
    // The row flattened into its pieces, combinations expanded.
    static QList<LatKeyComboToken> pieces(const QList<LatKeyCombo>& combos);
    static QString spokenText(const QList<LatKeyCombo>& combos);

    static constexpr int spacing = 8;

private:
    void rebuild();

    QList<LatKeyCombo> m_combos;
    QHBoxLayout* m_layout;
};
