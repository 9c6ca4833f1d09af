/*
 * Offers a single choice among equal-width chips on a capsule track, with a highlight capsule that
 * slides between them. The choice is kept as the option value, m_selection, and its index,
 * m_selected. m_highlight is a fractional chip index that the slide animation drives and
 * highlightRect turns into a position. Clicks, arrow keys and accessible actions all go through
 * choose, which emits selectionChanged; setSelection places the highlight without sliding or
 * emitting. Each change of index posts checked events for the old and new chip, plus a focus event
 * while focused.
 */
#include "Onboarding/OnboardingChipPicker.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleGroup.h"
#include "Kit/LatAccessibleRadioItem.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatPaint.h"
#include "Onboarding/OnboardingMotion.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QString>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

namespace {

bool keyboardFocus(const QWidget* widget)
{
    // The window attribute is set when focus last moved by keyboard, so a focus gained by clicking
    // shows no ring.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace

// One chip to a screen reader: a radio button named after its label (or its spoken form).
class OnboardingChipAccessible : public LatAccessibleRadioItem
{
public:
    OnboardingChipAccessible(OnboardingChipPicker* picker, int index) : LatAccessibleRadioItem(picker, index) {}

protected:
    int itemCount() const override { return picker()->count(); }
    QString name() const override
    {
        const OnboardingChipPicker::Option& option = picker()->options().at(index());
        // A spoken form is used when one is given; otherwise the visible label.
        return option.spoken.isEmpty() ? option.label : option.spoken;
    }
    QRectF itemRect() const override { return picker()->chipRect(index()); }
    bool isChosen() const override { return picker()->selectedIndex() == index(); }
    // With no selection, the first chip stands for the focus, matching focusedItem below.
    bool holdsFocus() const override { return std::max(picker()->selectedIndex(), 0) == index(); }
    void choose() override { picker()->choose(index()); }

private:
    OnboardingChipPicker* picker() const { return static_cast<OnboardingChipPicker*>(owner()); }
};

namespace {

// The picker: a group of its chips; the focus, to a screen reader, is on the selected chip.
class ChipPickerAccessible : public LatAccessibleGroup
{
public:
    explicit ChipPickerAccessible(OnboardingChipPicker* picker) : LatAccessibleGroup(picker, QAccessible::Grouping) {}

protected:
    int itemCount() const override { return picker()->count(); }
    QRectF itemRect(int index) const override { return picker()->chipRect(index); }
    QAccessibleInterface* makeItem(int index) const override { return new OnboardingChipAccessible(picker(), index); }
    // With no chips, no item holds the focus.
    int focusedItem() const override { return picker()->count() > 0 ? std::max(picker()->selectedIndex(), 0) : -1; }

private:
    OnboardingChipPicker* picker() const { return static_cast<OnboardingChipPicker*>(widget()); }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingChipPicker", latAccessible<ChipPickerAccessible, OnboardingChipPicker>},
    };
}

// A child of −1 posts the event for the picker itself rather than for one chip.
void notifyChecked(QWidget* widget, int child = -1)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent change(widget, checked);
    if (child >= 0)
        change.setChild(child);
    QAccessible::updateAccessibility(&change);
}

} // namespace

OnboardingChipPicker::OnboardingChipPicker(const QList<Option>& options, const QVariant& selection, QWidget* parent)
    : QWidget(parent), m_options(options), m_slide(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(labelFont());
    m_slide->setObjectName(QStringLiteral("slide"));
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_highlight = value.toReal();
        update();
    });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    // Called last, once the animation is wired, so the first highlight is placed without a slide
    // and without a signal.
    setSelection(selection);
}

QFont OnboardingChipPicker::labelFont() { return LatTheme::sans(12, QFont::Medium); }

void OnboardingChipPicker::setSelection(const QVariant& value)
{
    // The value is stored even if no option matches. The index then stays −1 and no highlight is
    // drawn.
    m_selection = value;
    int index = -1;
    for (int i = 0; i < count(); ++i) {
        // When several options share a value, the first one wins.
        if (m_options[i].value == value) {
            index = i;
            break;
        }
    }
    placeHighlight(index, false);
}

void OnboardingChipPicker::choose(int index)
{
    // An index out of range, or a repeat of the current choice, does nothing and emits nothing.
    if (index < 0 || index >= count() || index == m_selected)
        return;
    m_selection = m_options[index].value;
    placeHighlight(index, true);
    emit selectionChanged(m_selection);
}

void OnboardingChipPicker::placeHighlight(int index, bool slide)
{
    const int previous = m_selected;
    m_selected = index;
    m_slide->stop();
    // A slide needs a highlight to slide from; one that appears does so in place.
    if (index >= 0 && slide && previous >= 0 && isVisible() && !OnboardingMotion::reduceMotion()) {
        LatTheme::spring().applyTo(*m_slide, LatMotion::ReduceMotion::honour);
        m_slide->setStartValue(m_highlight);
        m_slide->setEndValue(qreal(index));
        m_slide->start();
    } else if (index >= 0) {
        // With index −1, m_highlight keeps its old value, but highlightRect returns an empty rect
        // so nothing is drawn.
        m_highlight = index;
    }
    update();
    // An unchanged index posts no accessibility events.
    if (previous == index)
        return;
    // Both the chip that lost the choice and the one that gained it changed checked state.
    for (const int chip : {previous, index})
        if (chip >= 0)
            notifyChecked(this, chip);
    // While the picker has focus, a screen reader's focus moves to the newly chosen chip.
    if (hasFocus() && index >= 0 && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

bool OnboardingChipPicker::isSliding() const { return m_slide->state() == QAbstractAnimation::Running; }

int OnboardingChipPicker::widestLabel() const
{
    const QFontMetricsF fm(labelFont());
    qreal widest = 0;
    for (const Option& option : m_options)
        widest = std::max(widest, fm.horizontalAdvance(option.label));
    return int(std::ceil(widest));
}

QSize OnboardingChipPicker::sizeHint() const
{
    const int n = count();
    // Each chip wants its widest label plus 24 pixels. For example, 3 options with a widest label
    // of 50 give 222 pixels plus two gaps and the padding.
    const int chips = n * (widestLabel() + 24) + std::max(n - 1, 0) * spacing;
    return {chips + 2 * padding, chipHeight + 2 * padding};
}

QSize OnboardingChipPicker::minimumSizeHint() const
{
    const int n = count();
    // The minimum keeps only 8 pixels of room per chip, so labels may elide.
    const int chips = n * (widestLabel() + 8) + std::max(n - 1, 0) * spacing;
    return {chips + 2 * padding, chipHeight + 2 * padding};
}

QRectF OnboardingChipPicker::chipRect(int index) const
{
    // Counting at least one chip avoids dividing by zero when there are no options.
    const int n = std::max(count(), 1);
    // Example with padding 2 and spacing 4: a width of 300 and 3 chips give an inner width of 288,
    // so each chip is 96 wide and chip 1 starts at 102.
    const qreal inner = width() - 2 * padding - (n - 1) * spacing;
    // The width is clamped at zero when the widget is narrower than its padding and gaps.
    const qreal w = std::max(inner / n, 0.0);
    return {padding + index * (w + spacing), qreal(padding), w, qreal(chipHeight)};
}

QRectF OnboardingChipPicker::highlightRect() const
{
    if (m_selected < 0)
        return {};
    // Chips are equal, so a place between two of them is the same step of the way.
    const QRectF first = chipRect(0);
    // The step is the chip width plus the spacing. chipRect(1) is computed even with a single
    // chip.
    const qreal step = chipRect(1).left() - first.left();
    // A highlight of 1.5 sits halfway between chips 1 and 2 while it slides.
    return first.translated(m_highlight * step, 0);
}

int OnboardingChipPicker::chipAt(const QPointF& pos) const
{
    for (int i = 0; i < count(); ++i)
        if (LatTheme::capsule(chipRect(i)).contains(pos))
            return i;
    return -1;
}

bool OnboardingChipPicker::showsFocusRing() const { return keyboardFocus(this); }

void OnboardingChipPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    const QRectF track(rect());
    p.fillPath(LatTheme::capsule(track), LatTheme::fillStrong.resolve());

    if (m_selected >= 0) {
        const QRectF highlight = highlightRect();
        p.fillPath(LatTheme::capsule(highlight), LatTheme::raised.resolve());
        latStrokeCapsuleInside(p, highlight, LatTheme::line, 1);
    }

    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    const QFontMetricsF fm(font());
    for (int i = 0; i < count(); ++i) {
        const QRectF chip = chipRect(i);
        p.setPen(i == m_selected ? LatTheme::ink.resolve() : LatTheme::muted.resolve());
        // Labels wider than their chip are cut with an ellipsis at the right.
        const QString label = fm.elidedText(m_options[i].label, Qt::ElideRight, chip.width());
        p.drawText(chip, Qt::AlignCenter | Qt::TextSingleLine, label);
    }

    if (showsFocusRing()) {
        // The ring returns to full opacity so it stays clear even when disabled.
        p.setOpacity(1);
        latStrokeCapsuleInside(p, track, palette().color(QPalette::Active, QPalette::Highlight),
                               LatTheme::focusRingWidth);
    }
}

void OnboardingChipPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The chip under the press is remembered, or −1 if the press missed every chip.
    m_pressed = chipAt(event->position());
}

void OnboardingChipPicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The press is cleared in every case. A chip is chosen only if the release lands on the same
    // chip as the press.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && chipAt(event->position()) == pressed)
        choose(pressed);
}

void OnboardingChipPicker::keyPressEvent(QKeyEvent* event)
{
    if (count() == 0)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
    // With no selection, Left goes to the last chip. From chip 0 it asks for −1, which choose
    // ignores, so there is no wrap.
    case Qt::Key_Up: choose(m_selected < 0 ? count() - 1 : m_selected - 1); break;
    case Qt::Key_Right:
    // From no selection this picks chip 0. From the last chip it asks for count(), which choose
    // ignores.
    case Qt::Key_Down: choose(m_selected + 1); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Space and Return only pick a first choice; once a chip is selected they do nothing.
        if (m_selected < 0)
            choose(0);
        break;
    // Other keys go to the base class so they can propagate.
    default: QWidget::keyPressEvent(event);
    }
}

void OnboardingChipPicker::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A screen reader announces the selected chip, not only the group. The application tells
    // it that the group has the focus after this handler, so the chip follows from the event
    // loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // These checks are repeated when the call runs, because focus or accessibility may
            // have changed in between.
            if (!hasFocus() || !QAccessible::isActive() || count() == 0)
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            // With no selection, the first chip takes the focus.
            focus.setChild(std::max(m_selected, 0));
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

void OnboardingChipPicker::changeEvent(QEvent* event)
{
    // Disabled pickers paint at lower opacity, so a change in enabled state must repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
