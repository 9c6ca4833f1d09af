/*
 * Builds the rows that show key combinations. KeyCombo turns a modifier string, a shift flag and
 * key labels into tokens (pieces()) and a spoken name (spokenText()), and lays out one widget per
 * token in a fixed-size row. ShortcutCombos turns an action's LatKeyCombo list into items
 * (items()). An empty list gives Off. Otherwise the first combination is shown in full and each
 * later one follows an or, shortened to a lone cap when its modifiers match the first's. rebuild()
 * replaces the row's widgets from those items and renames the row. Each constructor first
 * registers the accessible factories.
 */
#include "Kit/LatKeyCombos.h"

#include "Base/LatText.h"

#include "Kit/LatAccessibility.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatKeyNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <cmath>

namespace {

// The key label that stands for a range. pieces() draws it as an en dash, and spokenLabel() reads
// it as "to".
const QString kEllipsis = QStringLiteral("…");
// The shift glyph. partsOf() removes it from the modifier string and the shift flag adds it back,
// so in a row made from a LatKeyCombo it comes after the other modifier caps.
const QString kShift = QStringLiteral("⇧");

// A glyph as a screen reader should say it; any other label is said as shown.
QString spokenLabel(const QString& label)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("⌃"), QStringLiteral("Control")},    {QStringLiteral("⌥"), QStringLiteral("Option")},
        {QStringLiteral("⌘"), QStringLiteral("Command")},    {QStringLiteral("⇧"), QStringLiteral("Shift")},
        {QStringLiteral("←"), QStringLiteral("Left Arrow")}, {QStringLiteral("→"), QStringLiteral("Right Arrow")},
        {QStringLiteral("↑"), QStringLiteral("Up Arrow")},   {QStringLiteral("↓"), QStringLiteral("Down Arrow")},
        {QStringLiteral("↩"), QStringLiteral("Return")},     {QStringLiteral("⇥"), QStringLiteral("Tab")},
        {QStringLiteral("⌫"), QStringLiteral("Delete")},     {QStringLiteral("⌦"), QStringLiteral("Forward Delete")},
        {QStringLiteral("↖"), QStringLiteral("Home")},       {QStringLiteral("↘"), QStringLiteral("End")},
        {QStringLiteral("⇞"), QStringLiteral("Page Up")},    {QStringLiteral("⇟"), QStringLiteral("Page Down")},
        {QStringLiteral("…"), QStringLiteral("to")},
    };
    // Ordinary keys, such as letters, fall back to the label itself.
    return words.value(label, label);
}

QFont smallMono() { return LatTheme::mono(10.5, QFont::Normal); }

// A one-line text in a token colour with some room on each side.
class ComboText : public QWidget
{
public:
    ComboText(const QString& text, const QFont& font, const LatColor& color, int padding, QWidget* parent = nullptr)
        : QWidget(parent), m_text(text), m_color(color), m_padding(padding)
    {
        setFont(font);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        // The padding is added on both sides: padding 1 widens the box by 2 px.
        return {int(std::ceil(fm.horizontalAdvance(m_text))) + 2 * m_padding, int(std::ceil(fm.height()))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(m_color.resolve());
        p.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
    LatColor m_color;
    int m_padding;
};

// "Off" in a capsule outline: an action without shortcuts.
class OffCapsule : public QWidget
{
public:
    explicit OffCapsule(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFont(LatTheme::mono(11.5, QFont::Medium));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    }
    static QString text() { return QStringLiteral("Off"); }
    QSize sizeHint() const override
    {
        // The height is 22 px whatever the font. The 16 is 8 px of room on each side of the text.
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 2 * 8, 22};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        p.setPen(QPen(LatTheme::line.resolve(), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1 px pen inside the widget.
        p.drawPath(LatTheme::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(LatTheme::muted.resolve());
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

// Returns a widget without a parent. Adding it to a layout reparents it to the row, which then
// owns it.
QWidget* widgetFor(const LatKeyComboToken& piece)
{
    switch (piece.kind) {
    case LatKeyComboToken::Kind::cap: return new LatComboKeycap(piece.text);
    case LatKeyComboToken::Kind::plus: return new ComboText(piece.text, smallMono(), LatTheme::muted, 1);
    case LatKeyComboToken::Kind::dash: return new ComboText(piece.text, LatTheme::keycapFont(), LatTheme::muted, 0);
    case LatKeyComboToken::Kind::or_: return new ComboText(piece.text, smallMono(), LatTheme::muted, 0);
    case LatKeyComboToken::Kind::off: return new OffCapsule;
    }
    return nullptr;
}

// A row read as one text: its name is what it shows, said in words, and its pieces are not
// reached one by one.
class ComboRowAccessible : public LatAccessibleLeaf
{
public:
    explicit ComboRowAccessible(QWidget* widget) : LatAccessibleLeaf(widget, QAccessible::StaticText) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The row is reported as not focusable, which matches the NoFocus policy its constructors
        // set.
        s.focusable = false;
        return s;
    }
};

// A lone key cap: said as its key's name.
class KeycapAccessible : public QAccessibleWidget
{
public:
    explicit KeycapAccessible(LatComboKeycap* cap) : QAccessibleWidget(cap, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        // Only the default name, which is the label itself, is swapped for the spoken word.
        if (t == QAccessible::Name && widget()->accessibleName() == cap()->label())
            return spokenLabel(cap()->label());
        return QAccessibleWidget::text(t);
    }

private:
    LatComboKeycap* cap() const { return static_cast<LatComboKeycap*>(widget()); }
};

void installAccessibleFactory()
{
    // Because it is static, the three factories are registered once, on the first construction of
    // any of these widgets.
    static const LatAccessibleRegistration registration{
        {"KeyCombo", latAccessible<ComboRowAccessible>},
        {"ShortcutCombos", latAccessible<ComboRowAccessible>},
        {"LatComboKeycap", latAccessible<KeycapAccessible, LatComboKeycap>},
    };
}

QHBoxLayout* rowLayout(QWidget* widget, int spacing)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // With a fixed size, the row is always exactly as large as its pieces and spacing need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

} // namespace

// Key cap

LatComboKeycap::LatComboKeycap(const QString& label, QWidget* parent) : LatKeycap(label, parent)
{
    // Installs the accessible factories on the first construction; later calls do nothing.
    installAccessibleFactory();
    setFont(fontFor(label));
}

const QSet<QString>& LatComboKeycap::symbols()
{
    static const QSet<QString> set{
        QStringLiteral("⌃"), QStringLiteral("⌥"), QStringLiteral("⌘"), QStringLiteral("⇧"),
        QStringLiteral("←"), QStringLiteral("→"), QStringLiteral("↑"), QStringLiteral("↓"),
    };
    return set;
}

QFont LatComboKeycap::fontFor(const QString& label)
{
    // Example: ⌘ gets the system font at 12.5 medium, while A gets the key cap font.
    return symbols().contains(label) ? LatTheme::systemFont(12.5, QFont::Medium) : LatTheme::keycapFont();
}

// One combination

KeyCombo::KeyCombo(const QString& mod, bool shift, const QStringList& keys, QWidget* parent) : QWidget(parent)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QHBoxLayout* layout = rowLayout(this, spacing);
    // Example: mod ⌘⌥, shift true and keys {K} give the caps ⌘ and ⌥, then ⇧, a plus sign, and cap
    // K.
    for (const LatKeyComboToken& piece : pieces(mod, shift, keys))
        layout->addWidget(widgetFor(piece), 0, Qt::AlignVCenter);
    // Example: the same input is named "Command Option Shift K".
    setAccessibleName(spokenText(mod, shift, keys));
}

QList<LatKeyComboToken> KeyCombo::pieces(const QString& mod, bool shift, const QStringList& keys)
{
    using Kind = LatKeyComboToken::Kind;
    QList<LatKeyComboToken> out;
    // Each element that latGraphemes() returns from mod becomes a cap. The plus sign is appended
    // even when there are no modifiers.
    for (const QString& glyph : latGraphemes(mod))
        out.append({Kind::cap, glyph});
    if (shift)
        out.append({Kind::cap, kShift});
    out.append({Kind::plus, QStringLiteral("+")});
    for (const QString& key : keys) {
        // The ellipsis key is drawn as an en dash rather than a cap; every other key is a cap.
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
        words << spokenLabel(glyph);
    if (shift)
        words << spokenLabel(kShift);
    for (const QString& key : keys)
        words << spokenLabel(key);
    // The plus sign and any dash are not spoken, and an ellipsis key is read as "to".
    return words.join(u' ');
}

KeyCombo::Parts KeyCombo::partsOf(const LatKeyCombo& combo)
{
    QStringList glyphs = combo.modifierGlyphs();
    // Shift travels in the flag, so its glyph is taken out of the string; otherwise pieces() would
    // draw a second ⇧ cap.
    glyphs.removeAll(kShift);
    return {glyphs.join(QString()), combo.shift, {LatKeyNames::label(combo.key)}};
}

// The combinations of an action

ShortcutCombos::ShortcutCombos(const QList<LatKeyCombo>& combos, QWidget* parent)
    : QWidget(parent), m_combos(combos), m_layout(rowLayout(this, spacing))
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // rebuild() fills the row and sets its accessible name from m_combos.
    rebuild();
}

void ShortcutCombos::setCombos(const QList<LatKeyCombo>& combos)
{
    // An equal list skips the rebuild, so the widgets are not torn down when nothing changed.
    if (combos == m_combos)
        return;
    m_combos = combos;
    rebuild();
}

QList<ShortcutCombos::Item> ShortcutCombos::items(const QList<LatKeyCombo>& combos)
{
    // An empty list becomes a single off item.
    if (combos.isEmpty())
        return {{Item::Kind::off, {}, {}}};
    QList<Item> out{{Item::Kind::combo, KeyCombo::partsOf(combos.first()), {}}};
    const LatKeyCombo& first = combos.first();
    // All four modifier flags must match the first combination's for the lone-cap form.
    auto sameModifiers = [&](const LatKeyCombo& c) {
        return c.ctrl == first.ctrl && c.alt == first.alt && c.cmd == first.cmd && c.shift == first.shift;
    };
    for (qsizetype i = 1; i < combos.size(); ++i) {
        out.append({Item::Kind::or_, {}, {}});
        // Example: ⌘K, ⌘L and ⌥M give combo ⌘K, or, cap L, or, combo ⌥M. Modifiers are compared
        // with the first combination only, not with the one before.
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
    // Gives the flat token sequence for the same items that rebuild() draws, with each combo item
    // expanded through KeyCombo::pieces.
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
    // Example: ⌘K and ⌘L are read "Command K or Command L", although the row shows the second as a
    // lone L.
    for (const LatKeyCombo& combo : combos) {
        const KeyCombo::Parts p = KeyCombo::partsOf(combo);
        parts << KeyCombo::spokenText(p.mod, p.shift, p.keys);
    }
    return parts.join(QStringLiteral(" or "));
}

void ShortcutCombos::rebuild()
{
    // Empties the row, deleting each old widget and its layout item. takeAt(0) returns null once
    // none are left.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    using Kind = LatKeyComboToken::Kind;
    for (const Item& item : items(m_combos)) {
        QWidget* widget = nullptr;
        switch (item.kind) {
        // A combo item becomes a nested KeyCombo row with its own name; or, cap and off items are
        // single pieces.
        case Item::Kind::combo: widget = new KeyCombo(item.combo.mod, item.combo.shift, item.combo.keys); break;
        case Item::Kind::or_: widget = widgetFor({Kind::or_, QStringLiteral("or")}); break;
        case Item::Kind::cap: widget = widgetFor({Kind::cap, item.label}); break;
        case Item::Kind::off: widget = widgetFor({Kind::off, QStringLiteral("Off")}); break;
        }
        // Pieces of different heights share a vertical centre line.
        m_layout->addWidget(widget, 0, Qt::AlignVCenter);
    }
    // Tells a screen reader of the new name too.
    setAccessibleName(spokenText(m_combos));
}
