/*
 * Holds what the key combination rows share. spokenLabel() maps glyphs to words, widgetFor()
 * builds the widget for one token, layout() makes a fixed-size row without margins, and
 * registerAccessible() installs a leaf accessible for the KeyCombo and ShortcutCombos class names.
 * ComboText and OffCapsule are the pieces that are not caps; they size themselves from their font
 * and repaint when the appearance changes. widgetFor() returns widgets without a parent, so the
 * layout they are added to must take them.
 */
#include "Kit/LatKeyComboRow.h"

#include "Kit/KeyCombo.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatComboKeycap.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <cmath>

namespace {

QFont smallMono() { return LatTheme::mono(10.5, QFont::Normal); }

// A one-line text in a token colour with some room on each side.
class ComboText : public QWidget
{
public:
    // The padding is added on each side of the text's advance in sizeHint. The text is drawn
    // centred, so padding only widens the box.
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
        // Example: a 6.3 px advance with padding 1 gives ceil(6.3) + 2 = 9 px wide, and the font's
        // height rounded up tall.
        return {int(std::ceil(fm.horizontalAdvance(m_text))) + 2 * m_padding, int(std::ceil(fm.height()))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        // The token colour is resolved at paint time, so the current appearance applies.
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
        // The width is the text plus 8 px on each side; the height is 22 px whatever the font.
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
        // The half-pixel inset keeps the 1 px outline on pixel centres inside the rectangle.
        p.drawPath(LatTheme::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(LatTheme::muted.resolve());
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

// A row read as one text: its name is what it shows, said in words, and its pieces are not
// reached one by one.
class ComboRowAccessible : public LatAccessibleLeaf
{
public:
    explicit ComboRowAccessible(QWidget* widget) : LatAccessibleLeaf(widget, QAccessible::StaticText) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The row is reported as not focusable, whatever the base state says.
        s.focusable = false;
        return s;
    }
};

} // namespace

QString LatKeyComboRow::spokenLabel(const QString& label)
{
    // The ellipsis is read as "to", for a key range. A label not in the table is returned
    // unchanged.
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
    return words.value(label, label);
}

QWidget* LatKeyComboRow::widgetFor(const LatKeyComboToken& piece)
{
    // Each token kind has its own widget: a cap as LatComboKeycap, plus in small mono with 1 px
    // padding, dash in the key cap font, or in small mono, and off as the capsule.
    switch (piece.kind) {
    case LatKeyComboToken::Kind::cap: return new LatComboKeycap(piece.text);
    case LatKeyComboToken::Kind::plus: return new ComboText(piece.text, smallMono(), LatTheme::muted, 1);
    case LatKeyComboToken::Kind::dash: return new ComboText(piece.text, LatTheme::keycapFont(), LatTheme::muted, 0);
    case LatKeyComboToken::Kind::or_: return new ComboText(piece.text, smallMono(), LatTheme::muted, 0);
    case LatKeyComboToken::Kind::off: return new OffCapsule;
    }
    // Reached only for a kind value outside the enumerators.
    return nullptr;
}

void LatKeyComboRow::registerAccessible()
{
    // Because it is a function-local static, the two class names are registered once however many
    // rows call this.
    static const LatAccessibleRegistration registration{
        {"KeyCombo", latAccessible<ComboRowAccessible>},
        {"ShortcutCombos", latAccessible<ComboRowAccessible>},
    };
}

QHBoxLayout* LatKeyComboRow::layout(QWidget* widget, int spacing)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // SetFixedSize makes the widget exactly its layout's size hint, so the row is always as large
    // as its pieces.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}
