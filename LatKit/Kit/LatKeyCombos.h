#pragma once

// Key combinations shown as rows of key caps: one cap (LatComboKeycap), one combination given
// as glyphs and key labels (KeyCombo), and the list of combinations of one action
// (ShortcutCombos). They only draw, take no focus, and read to a screen reader as one text.

#include "Core/Settings/LatKeyCombo.h"
#include "Kit/LatKeycap.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;

// One element of a drawn row, in the order it is drawn.
struct LatKeyComboToken
{
    enum class Kind {
        cap,  // a key cap with `text`
        plus, // "+" between the modifiers and the keys
        dash, // "–" for a range of keys ("1 – 9")
        or_,  // "or" between two combinations
        off,  // the "Off" capsule of an action without combinations
    };
    Kind kind;
    QString text;

    bool operator==(const LatKeyComboToken&) const = default;
};

// A key cap. The eight modifier and arrow glyphs are drawn in the system font 12.5 medium;
// every other label as the kit's key cap draws it (Geist Mono 12 medium), in the same box.
class LatComboKeycap : public LatKeycap
{
    Q_OBJECT
public:
    explicit LatComboKeycap(const QString& label, QWidget* parent = nullptr);

    // "⌃", "⌥", "⌘", "⇧", "←", "→", "↑", "↓".
    static const QSet<QString>& symbols();
    static QFont fontFor(const QString& label);
};

// One combination: a cap per glyph of `mod`, a "⇧" cap when `shift`, "+", then a cap per key
// ("…" shows as an en dash between two keys). The "+" stands also without modifiers. Spoken
// as the modifiers' and keys' names: "Control Option Shift H", "Option 1 to 9".
class KeyCombo : public QWidget
{
    Q_OBJECT
public:
    KeyCombo(const QString& mod, bool shift, const QStringList& keys, QWidget* parent = nullptr);

    static QList<LatKeyComboToken> pieces(const QString& mod, bool shift, const QStringList& keys);
    // What a screen reader says for the combination.
    static QString spokenText(const QString& mod, bool shift, const QStringList& keys);

    // The arguments of a combination as the row draws it: the modifiers in the order ⌃ ⌥ ⌘
    // with shift apart, and the key's label.
    struct Parts
    {
        QString mod;
        bool shift = false;
        QStringList keys;
    };
    static Parts partsOf(const LatKeyCombo& combo);

    static constexpr int spacing = 4;
};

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
