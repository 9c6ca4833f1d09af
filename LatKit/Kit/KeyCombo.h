#pragma once

#include "Core/Settings/LatKeyCombo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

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
