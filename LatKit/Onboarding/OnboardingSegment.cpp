/*
 * Implements one progress capsule. setCurrent works out the target width (26 for its own page, 14
 * otherwise) and colour, then either jumps to them or eases there with m_animation, whose 0→1
 * values interpolate from the state captured at the call. An appearance change snaps to the target
 * colour resolved for the new look. SegmentAccessible, registered once for the class, presents the
 * segment as a selectable button whose selection and description follow isCurrent; setCurrent
 * notifies screen readers when that flips.
 */
#include "Onboarding/OnboardingSegment.h"

#include "Core/App/LatOnboarding.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHoverButton.h"
#include "Onboarding/OnboardingFlow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// Used only for the "of 7" in each segment's accessible name.
constexpr int pageCount = 7;

} // namespace

namespace {

// A segment to a screen reader: a button named "<title>, page N of 7"; the one of the page shown
// is selected and described as the current page. Its tooltip (the title again) is not its
// description, as Qt would make it, so nothing is read twice.
class SegmentAccessible : public QAccessibleWidget
{
public:
    explicit SegmentAccessible(OnboardingSegment* segment) : QAccessibleWidget(segment, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return segment()->isCurrent() ? OnboardingSegment::currentDescription() : QString();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Every segment is selectable and only the current one is selected, which is how a reader
        // marks the page shown.
        s.selectable = true;
        s.selected = segment()->isCurrent();
        return s;
    }
    // Press is listed first and mapped to click(), so activating it from a screen reader navigates
    // just as a mouse click does.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            segment()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    OnboardingSegment* segment() const { return static_cast<OnboardingSegment*>(widget()); }
};

QColor segmentColor(OnboardingPage page, OnboardingPage current)
{
    if (page == current)
        return LatTheme::accent.resolve();
    // Pages behind the current one use ink at 55% of its alpha, so an opaque ink becomes alpha
    // 0.55; pages ahead use line.
    if (int(page) < int(current)) {
        QColor ink = LatTheme::ink.resolve();
        ink.setAlphaF(ink.alphaF() * 0.55f);
        return ink;
    }
    return LatTheme::line.resolve();
}

} // namespace

OnboardingSegment::OnboardingSegment(OnboardingPage page, QWidget* parent)
    : LatHoverButton(parent), m_page(page), m_animation(new QVariantAnimation(this))
{
    // As a function-local static, the accessible factory is registered once, by the first segment
    // built.
    static const LatAccessibleRegistration accessible{
        {"OnboardingSegment", latAccessible<SegmentAccessible, OnboardingSegment>},
    };
    const QString title = OnboardingFlow::progressTitle(page);
    setToolTip(title);
    setAccessibleName(title + QStringLiteral(", page ") + QString::number(int(page) + 1) + QStringLiteral(" of ")
                      + QString::number(pageCount));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        // Width and colour are interpolated from the values captured in setCurrent, and
        // updateGeometry lets the layout follow the width on each frame.
        m_width = m_fromWidth + (m_toWidth - m_fromWidth) * t;
        m_color = LatTheme::mix(m_fromColor, m_toColor, t);
        updateGeometry();
        update();
    });
    // Colours are resolved for one appearance, so an appearance change stops any ease and snaps to
    // the new look's target.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, [this] {
        m_animation->stop();
        m_width = m_toWidth;
        m_color = m_toColor = segmentColor(m_page, m_current);
        update();
    });
}

void OnboardingSegment::setCurrent(OnboardingPage current, bool animated)
{
    m_fromWidth = m_width;
    // An invalid colour means setCurrent has not yet run; transparent then serves as the start
    // colour.
    m_fromColor = m_color.isValid() ? m_color : QColor(Qt::transparent);
    const bool wasCurrent = isCurrent();
    m_current = current;
    // Only a change of isCurrent is announced, and only while an accessibility client is active:
    // first the selected state, then the description.
    if (wasCurrent != isCurrent() && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
    m_toWidth = m_page == current ? 26 : 14;
    m_toColor = segmentColor(m_page, current);
    m_animation->stop();
    // The value snaps when animation is off, and on the first call, when m_color is still invalid
    // and there is nothing to ease from.
    if (!animated || !m_color.isValid()) {
        m_width = m_toWidth;
        m_color = m_toColor;
        updateGeometry();
        update();
        return;
    }
    LatTheme::ease().applyTo(*m_animation);
    m_animation->start();
}

// The height is the 3 px capsule plus 8 px above and below, giving 19; the width rounds up, so
// 14.2 becomes 15.
QSize OnboardingSegment::sizeHint() const { return QSize(int(std::ceil(m_width)), 3 + 2 * 8); }

// The whole widget rect is clickable, not only the thin capsule.
bool OnboardingSegment::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OnboardingSegment::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The capsule sits 8 px down, matching the top margin in sizeHint.
    const QRectF capsule(0, 8, m_width, 3);
    p.fillPath(LatTheme::capsule(capsule), m_color);
    // The focus ring is inset 4 px vertically and 0.75 px at the sides, so the 1.5 px pen stays
    // inside the widget.
    if (showsFocusRing()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 4, -0.75, -4), 4, 4);
    }
}
