/*
 * Draws a disclosure header and presents it to screen readers. The button is checkable, and its
 * checked state is the open state: paintEvent turns the chevron down while checked, and the
 * accessible wrapper reports expanded and collapsed from the same flag. Each toggle posts a
 * screen-reader state change for both flags, and an appearance change repaints. The size hint
 * leaves room for the chevron box, the gap and the title.
 */
#include "Kit/LatDisclosureButton.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
// Width of the chevron's square. The chevron is centred across it, and the title starts
// kChevronBox + kChevronGap, 15 px, from the left.
constexpr qreal kChevronBox = 10;
constexpr int kChevronGap = 5;
QFont disclosureFont() { return LatTheme::sans(12, QFont::Normal); }
} // namespace

namespace {

// The disclosure header to a screen reader: a toggle button named after its title that is
// expanded or collapsed (not a check box, which a checkable button would otherwise be).
class DisclosureAccessible : public QAccessibleWidget
{
public:
    explicit DisclosureAccessible(LatDisclosureButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        // An empty accessible name falls back to the title, so the header is named after what it
        // shows.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const bool open = button()->isChecked();
        s.expandable = true;
        s.expanded = open;
        s.collapsed = !open;
        // A toggle that is on while open, as other toolkits' disclosure headers are; the
        // button's own announcement of a check change then says the truth.
        s.checkable = true;
        s.checked = open;
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        // Both press and toggle click the button, which flips the checked state and so the open
        // state. A disabled button ignores both.
        if (action == pressAction() || action == toggleAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    LatDisclosureButton* button() const { return static_cast<LatDisclosureButton*>(widget()); }
};

} // namespace

LatDisclosureButton::LatDisclosureButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    // The function-local static registers the factory once, on the first construction.
    static const LatAccessibleRegistration registration{
        {"LatDisclosureButton", latAccessible<DisclosureAccessible, LatDisclosureButton>},
    };
    setText(text);
    setCheckable(true);
    setFont(disclosureFont());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, [this] {
        // No event is built when no assistive technology is listening. Both flags are marked as
        // changed, because one turns on as the other turns off.
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    });
}

QSize LatDisclosureButton::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Example: 80.2 px of text gives ceil(10 + 5 + 80.2) + 1 = 97 wide. A 15.3 px font height
    // gives ceil(max(10, 15.3)) = 16 tall.
    return {int(std::ceil(kChevronBox + kChevronGap + fm.horizontalAdvance(text()))) + 1,
            int(std::ceil(std::max(kChevronBox, fm.height())))};
}

void LatDisclosureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    const QColor color = LatTheme::muted;
    // The chevron's centre sits mid-box across and mid-widget down. The down shape spans ±3.5 px
    // across and ±1.75 px down around it; the right shape swaps the two.
    const QPointF c(kChevronBox / 2, height() / 2.0);
    QPainterPath chevron;
    if (isChecked()) { // pointing down
        chevron.moveTo(c.x() - 3.5, c.y() - 1.75);
        chevron.lineTo(c.x(), c.y() + 1.75);
        chevron.lineTo(c.x() + 3.5, c.y() - 1.75);
    } else { // pointing right
        chevron.moveTo(c.x() - 1.75, c.y() - 3.5);
        chevron.lineTo(c.x() + 1.75, c.y());
        chevron.lineTo(c.x() - 1.75, c.y() + 3.5);
    }
    p.strokePath(chevron, QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Focus is shown as an underlined title rather than a ring.
    if (hasFocus()) {
        QFont f = font();
        f.setUnderline(true);
        p.setFont(f);
    } else {
        p.setFont(font());
    }
    p.setPen(color);
    // The text starts after the chevron and the gap, vertically centred and left-aligned.
    p.drawText(QRectF(kChevronBox + kChevronGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
