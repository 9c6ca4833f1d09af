/*
 * Implements the How it works demos. In the open-window demo a row grows by one window per tick
 * and then resets; in the focus demo the focus bounces along five windows. The swipe demo draws
 * fingers landing and sliding on a trackpad while the row's focus moves, and in the workspaces
 * demo three rows take turns as the emphasised one. Each demo owns a loop ticker that calls its
 * step. The swipe and workspace demos also run 0 to 1 animations whose progress the paint code
 * blends between stored from and to values. The trackpad reads its demo's finger count, shift and
 * touch amount on every paint, so the demo calls update() on it whenever one of them changes.
 */
#include "Onboarding/HowItWorksDemos.h"

#include "Kit/LatAccessibleRegistration.h"
#include "Onboarding/OnboardingDecorations.h"

#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// The mock-panel colours are fixed: the same in both appearances.
const QColor panelAccent = LatTheme::panelAccent.resolve(false);
const QColor panelRaised = OnboardingPanel::raised.resolve(false);

const QColor badgeInk = QColor::fromRgb(0x141413);

QColor white(qreal alpha)
{
    QColor c(Qt::white);
    // The alpha is clamped to 0 to 1, so callers can pass products such as 0.7 * touch without
    // checking the range.
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

// t is not clamped; callers clamp the result where they need to, as touchAmount and rowOpacity do.
qreal lerp(qreal from, qreal to, qreal t) { return from + (to - from) * t; }

QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // One segment from the implied (0, 0) to (1, 1); only the two control points vary between the
    // curves below.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

const QEasingCurve& easeIn()
{
    // A function-local static: each curve is built once, on first use.
    static const QEasingCurve curve = bezier(0.42, 0, 1, 1);
    return curve;
}

const QEasingCurve& easeOut()
{
    static const QEasingCurve curve = bezier(0, 0, 0.58, 1);
    return curve;
}

const QEasingCurve& easeInOut()
{
    static const QEasingCurve curve = bezier(0.42, 0, 0.58, 1);
    return curve;
}

QVariantAnimation* progressAnimation(QObject* owner)
{
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    return animation;
}

StripIllustration* demoStrip(QWidget* parent, qreal viewportRatio)
{
    StripIllustration::Params params;
    params.padding = 6;
    params.viewportRatio = viewportRatio;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = false;
    auto* strip = new StripIllustration(params, parent);
    strip->setAnimation(&OnboardingMotion::demo());
    strip->setBackdrop(&LatTheme::panel);
    return strip;
}

// A picture to a screen reader, named by its widget: the trackpad.

void installAccessibility()
{
    // A static local is initialised only once, so only the first trackpad registers; later calls
    // do nothing.
    static const LatAccessibleRegistration registration{
        {"SwipeTrackpad", latAccessibleRole<QAccessible::Graphic>},
    };
}

} // namespace

// Shared steps

std::pair<int, int> HowItWorksDemo::bounce(int focus, int direction, int count)
{
    if (focus + direction < 0 || focus + direction > count - 1)
        direction = -direction;
    return {focus + direction, direction};
}

QList<StripItem> HowItWorksDemo::items(const QList<double>& widths)
{
    QList<StripItem> result;
    result.reserve(widths.size());
    for (int i = 0; i < widths.size(); ++i)
        result.append({i, widths[i], i});
    return result;
}

// Opening a window

OpenWindowDemo::OpenWindowDemo(QWidget* parent)
    : QWidget(parent)
    , m_windows{{0, 0.5, 0}, {1, 0.5, 1}}
    , m_strip(demoStrip(this, 0.62))
    , m_ticker(new OnboardingLoopTicker(this, stepInterval, [this] { step(); }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip);
    // The demo starts from two half-width windows, with ids 0 and 1 and focus m_focus.
    m_strip->setWindows(m_windows, m_focus);
}

void OpenWindowDemo::step()
{
    const int count = int(m_windows.size());
    // Once the row holds five windows it is replaced; below that, one window is added per tick.
    if (count >= 5) {
        // Two fresh windows: new ids, so the old tiles fade out and new ones come in.
        m_windows = {{m_nextId, 0.5, 0}, {m_nextId + 1, 0.5, 1}};
        m_nextId += 2;
        // The focus goes to the second of the two fresh windows.
        m_focus = 1;
    } else {
        // The slot cycles through addedWidths by row length: count 2 gives 0, 3 gives 1, 4 gives
        // 2. The + 3 and second % keep it non-negative even for a count below 2.
        const int slot = ((count - 2) % 3 + 3) % 3;
        // The new window's tint is its position, count.
        m_windows.append({m_nextId, addedWidths[size_t(slot)], count});
        m_nextId += 1;
        // The focus lands on the window just added, at index count.
        m_focus = count;
    }
    m_strip->setWindows(m_windows, m_focus);
}

// Focus

const QList<double>& FocusDemo::widths()
{
    static const QList<double> values{0.5, 0.5, 0.66, 0.33, 0.5};
    return values;
}

FocusDemo::FocusDemo(QWidget* parent)
    : QWidget(parent)
    , m_strip(demoStrip(this, 0.62))
    , m_ticker(new OnboardingLoopTicker(this, stepInterval, [this] { step(); }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip);
    m_strip->setWindows(HowItWorksDemo::items(widths()), m_focus);
}

void FocusDemo::step()
{
    std::tie(m_focus, m_direction) = HowItWorksDemo::bounce(m_focus, m_direction, int(widths().size()));
    m_strip->setFocusedIndex(m_focus);
}

// Swipe

const QList<double>& SwipeDemo::widths()
{
    // Five windows, which the swipe walks across and back like the focus demo.
    static const QList<double> values{0.5, 0.66, 0.5, 0.5, 0.33};
    return values;
}

SwipeDemo::SwipeDemo(int fingers, QWidget* parent)
    : QWidget(parent)
    , m_fingers(fingers)
    , m_shiftAnimation(progressAnimation(this))
    , m_touchAnimation(progressAnimation(this))
    , m_strip(demoStrip(this, 0.7))
    , m_trackpad(new SwipeTrackpad(this))
    , m_ticker(new OnboardingLoopTicker(this, stepInterval, [this] { swipe(); }))
{
    auto* layout = new QHBoxLayout(this);
    // A right margin of 14 keeps the trackpad off the edge; the strip takes the rest of the width
    // with stretch 1.
    layout->setContentsMargins(0, 0, 14, 0);
    layout->setSpacing(12);
    layout->addWidget(m_strip, 1);
    layout->addWidget(m_trackpad, 0, Qt::AlignVCenter);
    m_strip->setWindows(HowItWorksDemo::items(widths()), m_focus);

    // Each progress change repaints only the trackpad, the one part that reads these values while
    // painting.
    connect(m_shiftAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shiftProgress = v.toReal();
        m_trackpad->update();
    });
    connect(m_touchAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_touchProgress = v.toReal();
        m_trackpad->update();
    });
}

void SwipeDemo::setFingers(int fingers)
{
    // The same count needs no repaint.
    if (fingers == m_fingers)
        return;
    m_fingers = fingers;
    m_trackpad->update();
}

// The pad draws 2 to 5 dots: 1 finger still shows 2 dots, and 7 show 5.
int SwipeDemo::dotCount(int fingers) { return std::clamp(fingers, 2, 5); }

// With progress 1 this is m_fingerShift itself; with progress 0 it is m_shiftFrom.
qreal SwipeDemo::shownFingerShift() const { return lerp(m_shiftFrom, m_fingerShift, m_shiftProgress); }

// Clamped, so an easing curve that overshoots can't give a touch amount outside 0 to 1.
qreal SwipeDemo::touchAmount() const { return std::clamp(lerp(m_touchFrom, m_touchTo, m_touchProgress), 0.0, 1.0); }

void SwipeDemo::swipe()
{
    const int count = int(widths().size());
    // The direction turns before the move, as in bounce, so at either end the step heads back
    // inward.
    if (m_focus + m_direction < 0 || m_focus + m_direction > count - 1)
        m_direction = -m_direction;
    // Under reduce motion the focus moves at once and the trackpad shows no touch or slide.
    if (OnboardingMotion::reduceMotion()) {
        m_focus = std::clamp(m_focus + m_direction, 0, count - 1);
        m_strip->setFocusedIndex(m_focus);
        return;
    }
    // The fingers land on the far side and slide against the way the row moves.
    const qreal shift = m_direction > 0 ? -travel : travel;
    m_shiftAnimation->stop();
    m_fingerShift = -shift;
    m_shiftFrom = m_fingerShift;
    // Stopping the animation and setting progress to 1 puts the fingers at -shift at once, with no
    // slide, ready for the touch.
    m_shiftProgress = 1;
    m_trackpad->update();
    // The demo is the context: a demo closed meanwhile takes both steps with it.
    QTimer::singleShot(touchDelay, this, [this, shift] {
        touchDown();
        m_shiftAnimation->stop();
        // The slide starts from where the fingers are shown now, so an interrupted slide carries
        // on without a jump.
        m_shiftFrom = shownFingerShift();
        m_fingerShift = shift;
        m_shiftProgress = 0;
        m_shiftAnimation->setEasingCurve(easeInOut());
        // A 550 ms ease-in-out slide.
        m_shiftAnimation->setDuration(550);
        m_shiftAnimation->start();
        // Two swipes closer together than the touch delay still keep the focus on the row.
        m_focus = std::clamp(m_focus + m_direction, 0, int(widths().size()) - 1);
        m_strip->setFocusedIndex(m_focus);
    });
    // Both delays count from this call, so liftDelay is measured from the same moment as
    // touchDelay, not from the touch.
    QTimer::singleShot(liftDelay, this, [this] { lift(); });
}

void SwipeDemo::touchDown()
{
    m_touching = true;
    // The press eases in over 150 ms; lift() releases over 200 ms with ease-in.
    animateTouch(1, easeOut(), 150);
}

void SwipeDemo::lift()
{
    m_touching = false;
    animateTouch(0, easeIn(), 200);
}

void SwipeDemo::animateTouch(qreal to, const QEasingCurve& curve, int ms)
{
    m_touchAnimation->stop();
    // Starting from the amount shown now means a lift during the press reverses from midway
    // instead of jumping.
    m_touchFrom = touchAmount();
    m_touchTo = to;
    m_touchProgress = 0;
    m_touchAnimation->setEasingCurve(curve);
    m_touchAnimation->setDuration(ms);
    m_touchAnimation->start();
}

// Trackpad

SwipeTrackpad::SwipeTrackpad(SwipeDemo* demo) : QWidget(demo), m_demo(demo)
{
    // Registers the Graphic role for this widget's class, so a screen reader presents the pad as a
    // picture named "Trackpad".
    installAccessibility();
    setAccessibleName(QStringLiteral("Trackpad"));
    setFixedSize(padSize);
    // It never takes keyboard focus; it is only a picture.
    setFocusPolicy(Qt::NoFocus);
}

QList<QRectF> SwipeTrackpad::dotRects() const
{
    const int n = SwipeDemo::dotCount(m_demo->fingers());
    // The dots form one row centred on the pad: n dots and n - 1 gaps wide, starting half that
    // width left of the centre.
    const qreal total = n * dotSize + (n - 1) * dotSpacing;
    const QPointF centre = QRectF(QPointF(0, 0), QSizeF(padSize)).center();
    QList<QRectF> rects;
    for (int k = 0; k < n; ++k) {
        // The first dot and the dot at fingers - 1 sit 4 lower; with 3 fingers, dots 0 and 2 drop
        // below the middle one.
        const bool lowered = k == 0 || k == m_demo->fingers() - 1;
        rects.append(QRectF(centre.x() - total / 2 + k * (dotSize + dotSpacing),
                            centre.y() - dotSize / 2 + (lowered ? 4 : 0), dotSize, dotSize));
    }
    return rects;
}

void SwipeTrackpad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pad(QPointF(0, 0), QSizeF(padSize));
    // The fill and the border share the 12 radius, so the border follows the rounded edge.
    LatSurface::fill(painter, pad, 12, panelRaised);
    LatSurface::strokeBorder(painter, pad, 12, LatTheme::panelLine, 1);

    // The dots are there only while the fingers touch.
    const qreal touch = m_demo->touchAmount();
    if (touch > 0) {
        painter.save();
        const QPointF centre = pad.center();
        // The dots start 1.25 times larger at touch 0 and settle to full size at touch 1.
        const qreal scale = lerp(1.25, 1.0, touch);
        // Translate, scale, translate back: the scale happens about the pad centre, and the whole
        // group moves sideways by the finger shift.
        painter.translate(centre.x() + m_demo->shownFingerShift(), centre.y());
        painter.scale(scale, scale);
        painter.translate(-centre);
        for (const QRectF& dot : dotRects()) {
            painter.setPen(Qt::NoPen);
            // The fill and ring alphas both follow touch, 0.7 and 0.2 at a full press, so the dots
            // fade in and out with it.
            painter.setBrush(white(0.7 * touch));
            painter.drawEllipse(dot);
            // The ring: a circle 4 larger on every side, stroked 4 wide inside its edge.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(white(0.2 * touch), 4));
            painter.drawEllipse(dot.adjusted(-2, -2, 2, 2));
        }
        painter.restore();
    }

    // A static font, built once on the first paint.
    static const QFont labelFont = LatTheme::sans(9.5, QFont::Medium);
    painter.setFont(labelFont);
    painter.setPen(QColor(LatTheme::panelMuted));
    // The text box is 7 short of the bottom, so bottom-aligned text sits 7 above the pad's lower
    // edge.
    painter.drawText(QRectF(0, 0, pad.width(), pad.height() - 7), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("Trackpad"));
}

// Workspaces

namespace {

// The workspace number: Geist Mono 11 on a rounded square, accent for the current row. A
// label, so a screen reader reads the number.
class WorkspaceBadge : public QLabel
{
public:
    // The number shown is WorkspaceRow's index + 1, so the rows read 1, 2, 3.
    WorkspaceBadge(int number, QWidget* parent) : QLabel(QString::asprintf("%lld", qlonglong(number)), parent)
    {
        setFixedSize(22, 22);
        setFont(LatTheme::mono(11, QFont::Medium));
    }

    // 0 for a background row and 1 for the current one; WorkspaceRow sets it and repaints.
    qreal emphasis = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF rect(0, 0, 22, 22);
        // Clamped, so any emphasis value still mixes between the two colours.
        const qreal e = std::clamp(emphasis, 0.0, 1.0);
        LatSurface::fill(painter, rect, 6, LatTheme::mix(white(0.08), panelAccent, e));
        painter.setFont(font());
        painter.setPen(LatTheme::mix(LatTheme::panelMuted, badgeInk, e));
        painter.drawText(rect, Qt::AlignCenter, text());
    }
};

// Draws its row faded and shrunk about the centre while it isn't the current one.
class RowEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void set(qreal opacity, qreal scale)
    {
        // Equal values skip the update, so repeated setEmphasis calls with the same numbers cause
        // no repaint.
        if (opacity == m_opacity && scale == m_scale)
            return;
        m_opacity = opacity;
        m_scale = scale;
        // The current row paints as it is. (Drawing the source straight through also lands
        // in the wrong place when the window is rendered into a picture.)
        setEnabled(m_opacity < 1 || m_scale != 1);
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        // Without padding the pixmap is the source at its own size, and offset says where it
        // belongs.
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        // A null pixmap leaves the row blank for this paint.
        if (pixmap.isNull())
            return;
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        painter->save();
        // This multiplies the painter's current opacity rather than replacing it.
        painter->setOpacity(painter->opacity() * std::clamp(m_opacity, 0.0, 1.0));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_opacity = 1;
    qreal m_scale = 1;
};

} // namespace

class WorkspaceRow : public QWidget
{
public:
    WorkspaceRow(int index, const QList<double>& widths, QWidget* parent)
        : QWidget(parent), badge(new WorkspaceBadge(index + 1, this)), effect(new RowEffect(this))
    {
        StripIllustration::Params params;
        for (int j = 0; j < widths.size(); ++j)
            params.windows.append({j, widths[j], 2 * index + j});
        // No window is focused until showRow marks this row as current.
        params.focusedIndex = -1;
        params.padding = 4;
        params.viewportRatio = 0.72;
        params.detailed = false;
        params.showsViewport = false;
        params.centersFocus = false;
        strip = new StripIllustration(params, this);
        strip->setFixedHeight(int(WorkspacesDemo::rowHeight));

        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(badge, 0, Qt::AlignVCenter);
        layout->addWidget(strip, 1);
        setFixedHeight(int(WorkspacesDemo::rowHeight));
        setGraphicsEffect(effect);
    }

    void setEmphasis(qreal e)
    {
        badge->emphasis = e;
        badge->update();
        // Emphasis 0 gives opacity 0.4 and scale 0.96; emphasis 1 gives 1 and 1, which switches
        // the effect off.
        effect->set(lerp(0.4, 1.0, e), lerp(0.96, 1.0, e));
    }

    WorkspaceBadge* badge;
    RowEffect* effect;
    StripIllustration* strip = nullptr;
};

const QList<QList<double>>& WorkspacesDemo::rows()
{
    // Three rows of three, three and two windows.
    static const QList<QList<double>> values{{0.5, 0.5, 0.66}, {0.66, 0.33, 0.5}, {1.0, 0.5}};
    return values;
}

WorkspacesDemo::WorkspacesDemo(QWidget* parent)
    : QWidget(parent)
    , m_animation(progressAnimation(this))
    , m_ticker(new OnboardingLoopTicker(this, stepInterval, [this] { step(); }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(int(spacing));
    // The stretches above and below centre the rows vertically.
    layout->addStretch(1);
    for (int i = 0; i < rows().size(); ++i) {
        auto* row = new WorkspaceRow(i, rows()[i], this);
        m_rows.append(row);
        layout->addWidget(row);
    }
    layout->addStretch(1);
    // from and to start at 0 for every row, so the first showRow starts from no emphasis.
    m_from = m_to = QList<qreal>(m_rows.size(), 0);

    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toReal();
        // Each animation frame applies the blended emphasis to every row.
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i]->setEmphasis(emphasis(i));
    });
    // The constructor shows row 0 at once, without animation.
    showRow(false);
}

StripIllustration* WorkspacesDemo::strip(int row) const
{
    // An index out of range gives nullptr.
    return row >= 0 && row < m_rows.size() ? m_rows[row]->strip : nullptr;
}

qreal WorkspacesDemo::emphasis(int row) const
{
    // An index out of range gives 0.
    if (row < 0 || row >= m_rows.size())
        return 0;
    return lerp(m_from[row], m_to[row], m_progress);
}

// The same opacity that setEmphasis hands to the row's effect, clamped to 0 to 1.
qreal WorkspacesDemo::rowOpacity(int row) const { return std::clamp(lerp(0.4, 1.0, emphasis(row)), 0.0, 1.0); }

qreal WorkspacesDemo::rowScale(int row) const { return lerp(0.96, 1.0, emphasis(row)); }

bool WorkspacesDemo::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void WorkspacesDemo::step()
{
    // The index wraps after the last row.
    m_row = (m_row + 1) % rowCount();
    // The change animates only while the demo is visible and motion is allowed; otherwise the rows
    // jump straight to their final look.
    showRow(isVisible() && !OnboardingMotion::reduceMotion());
}

void WorkspacesDemo::showRow(bool animate)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool current = i == m_row;
        // from is read before m_progress is reset, so a step during a running change continues
        // from the value shown midway.
        m_from[i] = emphasis(i);
        m_to[i] = current ? 1 : 0;
        StripIllustration* s = m_rows[i]->strip;
        StripIllustration::Params params = s->params();
        // Only the current row focuses its first window and shows its viewport.
        params.focusedIndex = current ? 0 : -1;
        params.showsViewport = current;
        s->setParams(params);
    }
    m_animation->stop();
    if (animate) {
        m_progress = 0;
        // The duration and easing come from the demo motion, which is told to honour reduce
        // motion.
        OnboardingMotion::demo().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
        m_animation->start();
    } else {
        // Progress 1 puts every row at its target at once.
        m_progress = 1;
    }
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setEmphasis(emphasis(i));
}
