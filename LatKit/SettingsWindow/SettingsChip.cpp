/*
 * Implements the selectable chip: a hover button that draws a capsule whose fill, border and label
 * colours blend by hover and selection progress, plus the accessible interface that shows it as a
 * radio button or check box. A click only emits clicked(); the page answers with setSelected(),
 * which fades the progress while visible or jumps when hidden, then tells screen readers that the
 * checked state changed. The factory is registered once through a function-local static, by the
 * first chip built.
 */
#include "SettingsWindow/SettingsChip.h"

#include "Base/LatText.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// The chip to a screen reader: one of a set of choices (a radio button), or of a set where
// several are chosen together (a check box), checked while selected. The chip isn't checkable
// itself, since a click must not select it: the page does.
class ChipAccessible : public QAccessibleWidget
{
public:
    // The role given here is only a start; role() picks radio button or check box each time it is
    // asked.
    explicit ChipAccessible(SettingsChip* chip) : QAccessibleWidget(chip, QAccessible::RadioButton) {}

    QAccessible::Role role() const override
    {
        return chip()->selectsMany() ? QAccessible::CheckBox : QAccessible::RadioButton;
    }
    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins; without one the label is read.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return chip()->label();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Always reported as checkable, though the button isn't, so a reader announces checked or
        // unchecked.
        s.checkable = true;
        s.checked = chip()->isSelected();
        return s;
    }
    QStringList actionNames() const override
    {
        // A many-select chip offers toggle before press; both lead to the same click.
        return (chip()->selectsMany() ? QStringList{toggleAction(), pressAction()} : QStringList{pressAction()})
               + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() || (action == toggleAction() && chip()->selectsMany())) {
            // A disabled chip ignores the action; an enabled one goes through click(), so
            // clicked() is emitted as for a mouse click.
            if (chip()->isEnabled())
                chip()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    SettingsChip* chip() const { return static_cast<SettingsChip*>(widget()); }
};

void animateTo(QVariantAnimation& animation, qreal from, qreal to)
{
    // Starting from the current progress lets a fade reversed midway go back from where it stands,
    // for example from 0.4 down to 0, without a jump.
    animation.stop();
    LatTheme::ease().applyTo(animation);
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.start();
}

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SettingsChip", latAccessible<ChipAccessible, SettingsChip>},
    };
}

} // namespace

SettingsChip::SettingsChip(const QString& label, bool isSelected, QWidget* parent)
    : LatHoverButton(parent)
    , m_label(label)
    , m_selected(isSelected)
    , m_selectionProgress(isSelected ? 1 : 0)
    , m_selectionAnimation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    // The label is kept apart from QAbstractButton's text, which would read "&" as a mnemonic.
    setFont(fontFor(label));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_selectionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_selectionProgress = v.toReal();
        update();
    });
}

QFont SettingsChip::fontFor(const QString& label)
{
    // Exactly one grapheme, such as a single key glyph, takes the system font; an empty label or
    // any longer one takes the mono font.
    if (latGraphemes(label).size() == 1)
        return LatTheme::systemFont(13, QFont::Medium);
    return LatTheme::mono(12, QFont::Medium);
}

void SettingsChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Colour fades keep running under reduce motion, as the hover fade does.
    if (isVisible()) {
        animateTo(*m_selectionAnimation, m_selectionProgress, selected ? 1.0 : 0.0);
    } else {
        m_selectionAnimation->stop();
        m_selectionProgress = selected ? 1 : 0;
        update();
    }
    // Only the checked flag is marked as changed; a reader then asks state() for the new value.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QSize SettingsChip::sizeHint() const
{
    const qreal text = QFontMetricsF(font()).horizontalAdvance(m_label);
    // Example: a label 20 wide is raised to 34, giving 54 × 28; one 50.2 wide gives 51 + 20 = 71.
    const int labelWidth = std::max(minimumLabelWidth, int(std::ceil(text)));
    return {labelWidth + 2 * padding, chipHeight};
}

void SettingsChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QPainterPath capsule = LatTheme::capsule(r);

    const QColor clear(0, 0, 0, 0);
    const QColor resting = LatTheme::mix(clear, LatTheme::fillStrong, hoverProgress());
    const QColor fill = LatTheme::mix(resting, LatTheme::buttonBg, m_selectionProgress);
    // At rest, unhovered and unselected, the fill stays clear with alpha 0 and nothing is filled.
    if (fill.alpha() > 0)
        p.fillPath(capsule, fill);
    // The border fades out as the selection fades in, so a fully selected chip has none.
    const QColor border = LatTheme::mix(LatTheme::line, clear, m_selectionProgress);
    if (border.alpha() > 0) {
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-wide stroke on whole pixels inside the rect.
        p.drawPath(LatTheme::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
    }

    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::mix(LatTheme::ink, LatTheme::buttonInk, m_selectionProgress));
    p.drawText(r.adjusted(padding, 0, -padding, 0), Qt::AlignCenter | Qt::TextSingleLine, m_label);

    if (showsFocusRing()) {
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        // An inset of half the pen width keeps the whole ring inside the widget.
        const qreal inset = LatTheme::focusRingWidth / 2;
        p.drawPath(LatTheme::capsule(r.adjusted(inset, inset, -inset, -inset)));
    }
}
