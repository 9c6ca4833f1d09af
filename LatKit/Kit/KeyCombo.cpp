/*
 * Draws one key combination as a fixed-size row and gives it a spoken accessible name. The
 * constructor lays out the widgets for the tokens from pieces(), made by LatKeyComboRow, and names
 * the row with spokenText(). Both start from the same three arguments, and partsOf() derives those
 * arguments from a LatKeyCombo.
 */
#include "Kit/KeyCombo.h"

#include "Base/LatText.h"

#include "Kit/LatKeyComboRow.h"

#include "Core/Settings/LatKeyNames.h"

#include <QHBoxLayout>

namespace {

const QString kEllipsis = QStringLiteral("…");
const QString kShift = QStringLiteral("⇧");

} // namespace

KeyCombo::KeyCombo(const QString& mod, bool shift, const QStringList& keys, QWidget* parent) : QWidget(parent)
{
    LatKeyComboRow::registerAccessible();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QHBoxLayout* layout = LatKeyComboRow::layout(this, spacing);
    // The layout order is the token order from pieces(), so the caps appear as listed.
    for (const LatKeyComboToken& piece : pieces(mod, shift, keys))
        layout->addWidget(LatKeyComboRow::widgetFor(piece), 0, Qt::AlignVCenter);
    setAccessibleName(spokenText(mod, shift, keys));
}

QList<LatKeyComboToken> KeyCombo::pieces(const QString& mod, bool shift, const QStringList& keys)
{
    using Kind = LatKeyComboToken::Kind;
    QList<LatKeyComboToken> out;
    for (const QString& glyph : latGraphemes(mod))
        out.append({Kind::cap, glyph});
    if (shift)
        out.append({Kind::cap, kShift});
    // "+" is appended even when mod is empty and shift is false. For example, pieces("", false,
    // {"1", "…", "9"}) gives plus "+", cap "1", dash "–", cap "9".
    out.append({Kind::plus, QStringLiteral("+")});
    for (const QString& key : keys) {
        if (key == kEllipsis)
            out.append({Kind::dash, QStringLiteral("–")});
        else
            out.append({Kind::cap, key});
    }
    return out;
}

QString KeyCombo::spokenText(const QString& mod, bool shift, const QStringList& keys)
{
    QStringList words;
    for (const QString& glyph : latGraphemes(mod))
        words << LatKeyComboRow::spokenLabel(glyph);
    if (shift)
        words << LatKeyComboRow::spokenLabel(kShift);
    for (const QString& key : keys)
        words << LatKeyComboRow::spokenLabel(key);
    // The spoken text has no "+" word, and "…" goes through spokenLabel like any key.
    return words.join(u' ');
}

KeyCombo::Parts KeyCombo::partsOf(const LatKeyCombo& combo)
{
    QStringList glyphs = combo.modifierGlyphs();
    // Shift travels as the bool and pieces() adds its own ⇧ cap, so removing the glyph here keeps
    // it from being drawn twice.
    glyphs.removeAll(kShift);
    return {glyphs.join(QString()), combo.shift, {LatKeyNames::label(combo.key)}};
}
