/*
 * Builds the small controls of the settings pages: a capsule chip that fades between resting and
 * selected, a pill button in the settings style, a status dot that can pulse a ring, and labels
 * for width fractions. The chip and the dot install their accessible interfaces on construction,
 * so a screen reader sees the chip as one choice of a set and the dot as a picture. The dot's ring
 * is a separate widget in the dot's parent. The dot follows parent changes, show, hide, move and
 * resize to rebuild, place, start or stop the ring. The ring reads the dot's progress, size, pulse
 * and colour each time it paints.
 */
#include "Settings/SettingsComponents.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Kit/LatAccessibility.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVariantAnimation>
#include <cmath>

QFont settingsSystemFont(qreal size, QFont::Weight weight)
{
    // Starts from the platform's general UI font rather than a named family, then forces the
    // weight, upright style and size.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(weight);
    font.setItalic(false);
    LatFonts::setSize(font, size);
    return font;
}

namespace {

// The number of characters as a reader counts them: "½" and "é" (even when composed of two
// code points) are one.
int characterCount(const QString& text)
{
    // Each call that returns a positive position ends one grapheme: "e" plus a combining accent
    // returns 2 and then -1, so it counts 1; an empty string returns -1 at once and counts 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// The chip to a screen reader: one of a set of choices, checked while selected. The chip
// isn't checkable itself, since a click must not select it: the page does.
class ChipAccessible : public QAccessibleWidget
{
public:
    explicit ChipAccessible(SettingsChip* chip) : QAccessibleWidget(chip, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override
    {
        // The chip's label is kept outside QAbstractButton's text, so it is used as the name
        // unless an explicit accessible name is set.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return chip()->label();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Reported as checkable so that the checked flag is read out, even though the button
        // itself is not checkable.
        s.checkable = true;
        s.checked = chip()->isSelected();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            // A disabled chip swallows the press action without clicking, and the base class never
            // sees it.
            if (chip()->isEnabled())
                chip()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because this interface is only registered for SettingsChip.
    SettingsChip* chip() const { return static_cast<SettingsChip*>(widget()); }
};

// The status dot is a picture; unnamed (and the ring always) it is left out for a screen
// reader.
class StatusDotAccessible : public QAccessibleWidget
{
public:
    explicit StatusDotAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        // Hidden from the accessibility tree only while it has no accessible name.
        if (widget()->accessibleName().isEmpty())
            s.invisible = true;
        return s;
    }
};

void installAccessibleFactory()
{
    // A function-local static, so the registration is built for the first chip or dot and not
    // rebuilt after that.
    static const LatAccessibleRegistration registration{
        {"SettingsChip", latAccessible<ChipAccessible, SettingsChip>},
        {"SettingsStatusDot", latAccessible<StatusDotAccessible>},
        {"SettingsStatusDotRing", latAccessible<StatusDotAccessible>},
    };
}

QEasingCurve cubic(const QPointF& control1, const QPointF& control2)
{
    // One segment from (0, 0) to (1, 1) shaped by the two control points.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(control1, control2, QPointF(1, 1));
    return curve;
}

// Read on every call, so a change to the setting takes effect at the next ring restart.
bool motionAllowed() { return !LatReduceMotionService::shared().isOn(); }

void animateTo(QVariantAnimation& animation, qreal from, qreal to)
{
    // Stopping first lets a fade that reverses halfway start again from the current value.
    animation.stop();
    LatTheme::ease().applyTo(animation);
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.start();
}

} // namespace

// MARK: - Chip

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
    // The width is fixed to sizeHint, so the label always fits without being squeezed.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_selectionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Every step stores the progress and repaints; paintEvent blends all its colours by this
        // value.
        m_selectionProgress = v.toReal();
        update();
    });
}

QFont SettingsChip::fontFor(const QString& label)
{
    // A single-grapheme label such as "½" takes the 13-point system font, while longer ones such
    // as "90%" or "Full" take 12-point Geist Mono.
    if (characterCount(label) == 1)
        return settingsSystemFont(13, QFont::Medium);
    return LatFonts::font(QStringLiteral("Geist Mono"), 12, QFont::Medium);
}

void SettingsChip::setSelected(bool selected)
{
    // Setting the same value starts no fade and sends no accessibility event.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Colour fades keep running under reduce motion, as the hover fade does.
    if (isVisible()) {
        // Fades from wherever the progress now stands, so a quick reselect continues the fade
        // instead of jumping.
        animateTo(*m_selectionAnimation, m_selectionProgress, selected ? 1.0 : 0.0);
    } else {
        m_selectionAnimation->stop();
        // A hidden chip jumps straight to its end state, so it looks settled when it is shown.
        m_selectionProgress = selected ? 1 : 0;
        update();
    }
    QAccessible::State changed;
    // Only the checked flag is marked as changed; the screen reader then asks ChipAccessible,
    // which reads isSelected.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QSize SettingsChip::sizeHint() const
{
    const qreal text = QFontMetricsF(font()).horizontalAdvance(m_label);
    // A 17.2-pixel advance rounds up to 18 and is raised to minimumLabelWidth if smaller; padding
    // is then added on both sides.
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
    // Hover moves the fill from clear toward fillStrong, and selection moves that toward buttonBg,
    // so at full selection hover has no visible effect.
    const QColor fill = LatTheme::mix(resting, LatTheme::buttonBg, m_selectionProgress);
    // An unhovered, unselected chip has a fully clear fill and skips the fill entirely.
    if (fill.alpha() > 0)
        p.fillPath(capsule, fill);
    // The border is the reverse of the fill: the full line at progress 0, gone at 1.
    const QColor border = LatTheme::mix(LatTheme::line, clear, m_selectionProgress);
    if (border.alpha() > 0) {
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-pixel stroke on pixel centres inside the widget.
        p.drawPath(LatTheme::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
    }

    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::mix(LatTheme::ink, LatTheme::buttonInk, m_selectionProgress));
    // Uses the same padding as sizeHint, so the text is centred in the space measured for it.
    p.drawText(r.adjusted(padding, 0, -padding, 0), Qt::AlignCenter | Qt::TextSingleLine, m_label);

    if (showsFocusRing()) {
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), focusRingWidth));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width so the whole focus stroke stays inside the widget.
        const qreal inset = focusRingWidth / 2;
        p.drawPath(LatTheme::capsule(r.adjusted(inset, inset, -inset, -inset)));
    }
}

// MARK: - Pill

SettingsPillButton::SettingsPillButton(SettingsPillButtonStyle::Kind kind, const QString& text, QWidget* parent)
    : LatPillButton(SettingsPillButtonStyle(kind), text, parent)
{}

// MARK: - Status dot

// The ring, laid over the dot in the dot's parent so that it can grow past the dot's frame.
// It draws only outside the dot's own circle: to the eye it lies behind the dot.
class SettingsStatusDotRing : public QWidget
{
    Q_OBJECT
public:
    SettingsStatusDotRing(SettingsStatusDot* dot, QWidget* parent) : QWidget(parent), m_dot(dot)
    {
        // Lets clicks pass to whatever lies below, and stays hidden until restartRing shows it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The QPointer is null once the dot is gone, and then nothing is drawn.
        if (!m_dot)
            return;
        const qreal t = m_dot->m_ringProgress;
        const qreal size = m_dot->m_size;
        // The dot and the ring share a parent, so subtracting the ring's position maps the dot's
        // centre into ring coordinates.
        const QPointF centre = QRectF(m_dot->geometry()).center() - QPointF(pos());
        // The radius grows from half the dot size at t 0 to scale times that at t 1: size 8, scale
        // 2.5 and t 0.5 give 8 × 1.75 / 2 = 7.
        const qreal radius = size * (1 + (m_dot->m_pulse.scale - 1) * t) / 2;
        QPainterPath ring;
        ring.addEllipse(centre, radius, radius);
        QPainterPath dot;
        dot.addEllipse(centre, size / 2, size / 2);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Fades as it grows, from the pulse opacity at t 0 down to nothing at t 1.
        p.setOpacity(m_dot->m_pulse.opacity * (1 - t));
        p.fillPath(ring.subtracted(dot), m_dot->m_color.resolve());
    }

private:
    QPointer<SettingsStatusDot> m_dot;
};

// The ease-out (0, 0)(0.58, 1) of the settings pages.
const SettingsStatusDot::Pulse SettingsStatusDot::settingsPulse{
    ringScale, ringOpacity, ringDurationMs, QPointF(0, 0), QPointF(0.58, 1), motionAllowed,
};

SettingsStatusDot::SettingsStatusDot(const LatColor& color, bool pings, qreal size, QWidget* parent)
    : SettingsStatusDot(settingsPulse, color, pings, size, parent)
{}

SettingsStatusDot::SettingsStatusDot(const Pulse& pulse, const LatColor& color, bool pings, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_pulse(pulse)
    , m_color(color)
    , m_pings(pings)
    , m_size(size)
    , m_ringAnimation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    // A fractional size rounds up, so 7.5 gives an 8-pixel square.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    m_ringAnimation->setStartValue(0.0);
    m_ringAnimation->setEndValue(1.0);
    m_ringAnimation->setDuration(pulse.durationMs);
    m_ringAnimation->setEasingCurve(cubic(pulse.control1, pulse.control2));
    // A loop count of -1 repeats until stopRing stops it.
    m_ringAnimation->setLoopCount(-1);
    connect(m_ringAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Only the ring repaints each frame, because the dot itself does not change.
        m_ringProgress = v.toReal();
        if (m_ring)
            m_ring->update();
    });
    connect(&LatReduceMotionService::shared(), &LatReduceMotionService::changed, this, &SettingsStatusDot::restartRing);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, [this] {
        // The colour resolves differently under the new appearance, so both the dot and the ring
        // repaint.
        update();
        if (m_ring)
            m_ring->update();
    });
    // Builds the ring at once when the dot is created with a parent already set.
    adoptParent();
}

SettingsStatusDot::~SettingsStatusDot()
{
    m_ringAnimation->stop();
    // The ring is a child of the parent, not of the dot, so it would outlive the dot unless it is
    // deleted here.
    delete m_ring.data();
}

QSize SettingsStatusDot::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void SettingsStatusDot::setColor(const LatColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    if (m_ring)
        m_ring->update();
}

void SettingsStatusDot::setPings(bool pings)
{
    if (pings == m_pings)
        return;
    m_pings = pings;
    // Restarting both hides the ring when pings are turned off and starts it when they are turned
    // on.
    restartRing();
}

bool SettingsStatusDot::isRingShown() const
{
    return m_ring && m_ring->isVisible() && m_ringAnimation->state() == QAbstractAnimation::Running;
}

void SettingsStatusDot::stopRing()
{
    m_ringAnimation->stop();
    // Resetting the progress makes the next start grow from the dot's own size.
    m_ringProgress = 0;
    if (m_ring)
        m_ring->hide();
}

void SettingsStatusDot::restartRing()
{
    stopRing();
    // The ring plays only while pinging, with a parent to hold it, with the dot visible and with
    // the pulse allowing it.
    if (!m_pings || !m_ring || !isVisible() || !m_pulse.plays())
        return;
    placeRing();
    m_ring->show();
    // Raised so that siblings placed after it do not cover it.
    m_ring->raise();
    m_ringAnimation->start();
}

void SettingsStatusDot::placeRing()
{
    if (!m_ring)
        return;
    // Room for the ring at its largest and its antialiased edge.
    const int side = int(std::ceil(m_size * m_pulse.scale)) + 2;
    // geometry() is in parent coordinates, the same space the ring lives in.
    const QPointF centre = QRectF(geometry()).center();
    // Size 8 and scale 2.5 give a side of 20 + 2 = 22, centred on the dot; flooring keeps
    // half-pixel centres from drifting right.
    m_ring->setGeometry(int(std::floor(centre.x() - side / 2.0)), int(std::floor(centre.y() - side / 2.0)), side, side);
}

void SettingsStatusDot::adoptParent()
{
    QWidget* parent = parentWidget();
    // Leaves things as they are when the parent is unchanged and either a ring exists or there is
    // still no parent; the same parent without a ring rebuilds it.
    if (parent == m_watchedParent && (m_ring || !parent))
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    stopRing();
    // The old ring belongs to the old parent and would be left behind there otherwise.
    delete m_ring.data();
    m_watchedParent = parent;
    if (!parent)
        return;
    m_ring = new SettingsStatusDotRing(this, parent);
    // The filter lets eventFilter raise the ring above children added to the parent later.
    parent->installEventFilter(this);
    placeRing();
    restartRing();
}

bool SettingsStatusDot::event(QEvent* event)
{
    switch (event->type()) {
    // Re-homes the ring whenever the dot is moved to another parent.
    case QEvent::ParentChange: adoptParent(); break;
    case QEvent::Show: restartRing(); break;
    case QEvent::Hide: stopRing(); break;
    case QEvent::Move:
    // The ring is not part of the dot's geometry, so every move or resize re-centres it.
    case QEvent::Resize: placeRing(); break;
    default: break;
    }
    // Always passes the event on, so the dot's own handling is unchanged.
    return QWidget::event(event);
}

bool SettingsStatusDot::eventFilter(QObject* watched, QEvent* event)
{
    // A sibling added later would be stacked above the ring.
    if (watched == m_watchedParent && event->type() == QEvent::ChildAdded && m_ring
        && static_cast<QChildEvent*>(event)->child() != m_ring)
        m_ring->raise();
    // Never consumes the parent's events.
    return QWidget::eventFilter(watched, event);
}

void SettingsStatusDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    p.setPen(Qt::NoPen);
    // The colour is resolved at paint time, so it follows the current appearance.
    p.setBrush(m_color.resolve());
    // A circle of diameter m_size is centred in the rounded-up square.
    p.drawEllipse(centre, m_size / 2, m_size / 2);
}

// MARK: - Width labels

const QList<double>& WidthLabel::all()
{
    // The widths offered, in ascending order; each maps to a distinct label below.
    static const QList<double> widths{0.25, 0.33, 0.5, 0.66, 0.75, 0.9, 1.0};
    return widths;
}

QString WidthLabel::label(double fraction)
{
    struct Bound
    {
        double below;
        const char16_t* label;
    };
    // Each bound lies between neighbouring widths, so 0.33 falls below 0.42 to give ⅓, and 0.66
    // falls below 0.7 to give ⅔.
    static constexpr Bound bounds[] = {
        {0.29, u"¼"}, {0.42, u"⅓"}, {0.58, u"½"}, {0.7, u"⅔"}, {0.82, u"¾"}, {0.95, u"90%"},
    };
    // NaN fails every comparison, so it is sent straight to "Full", as is any value of 0.95 or
    // more; negative values give ¼.
    if (!std::isnan(fraction))
        for (const Bound& bound : bounds)
            if (fraction < bound.below)
                return QString::fromUtf16(bound.label);
    return QStringLiteral("Full");
}

#include "SettingsComponents.moc"
