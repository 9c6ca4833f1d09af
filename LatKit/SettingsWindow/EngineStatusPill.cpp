/*
 * Draws the engine's state as a capsule and keeps it in step with the state it is given. setState
 * recolours the dot and turns its ping on or off, and when the word changes it starts a
 * cross-fade: m_animation runs from 0 to 1 into m_transition and repaints each step. While the
 * fade runs, paintEvent draws the old and new words at opposite opacities; at rest it draws one
 * cached pixmap, rebuilt only when size, scale, word or theme colours differ. The dot is a child
 * widget, placed again on each resize.
 */
#include "SettingsWindow/EngineStatusPill.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatStatusDot.h"
#include "Kit/LatSurface.h"
#include "Kit/LatTextPicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {

QFont pillFont() { return LatTheme::sans(11.5, QFont::Medium); }

// Stopped falls out of the switch, so it and any value outside the three kinds get `muted`.
const LatColor& dotColor(EngineController::StateKind kind)
{
    switch (kind) {
    case EngineController::StateKind::running: return LatTheme::success;
    case EngineController::StateKind::crashed: return LatTheme::accent;
    case EngineController::StateKind::stopped: break;
    }
    return LatTheme::muted;
}

// The pill to a screen reader: a static text saying the state.
class EngineStatusPillAccessible : public LatAccessibleLeaf
{
public:
    explicit EngineStatusPillAccessible(EngineStatusPill* pill) : LatAccessibleLeaf(pill, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        // The word is the name only when no accessible name was set on the widget.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<EngineStatusPill*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    // The dot inside has nothing to say of its own.
};

void installPillAccessibleFactory()
{
    // A function-local static, so the factory is registered once, by the first pill built.
    static const LatAccessibleRegistration registration{
        {"EngineStatusPill", latAccessible<EngineStatusPillAccessible, EngineStatusPill>},
    };
}

} // namespace

EngineStatusPill::EngineStatusPill(const EngineController::State& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_dot(new LatStatusDot(dotColor(state.kind), state.kind == EngineController::StateKind::running, dotSize, this))
    , m_animation(new QVariantAnimation(this))
{
    installPillAccessibleFactory();
    setFont(pillFont());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // Each step of the fade writes the progress that paintEvent reads as the new word's opacity.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_transition = value.toReal();
        update();
    });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    placeDot();
}

QString EngineStatusPill::text(EngineController::StateKind kind)
{
    switch (kind) {
    case EngineController::StateKind::running: return tr("Running");
    case EngineController::StateKind::crashed: return tr("Crashed");
    case EngineController::StateKind::stopped: break;
    }
    return tr("Stopped");
}

QString EngineStatusPill::text() const { return text(m_state.kind); }

void EngineStatusPill::setState(const EngineController::State& state)
{
    // An equal state does nothing: no repaint, no fade and no name change.
    if (state == m_state)
        return;
    // Taken before m_state changes, so the comparison below sees the old word against the new one.
    const QString before = text();
    m_state = state;
    m_dot->setColor(dotColor(state.kind));
    m_dot->setPings(state.kind == EngineController::StateKind::running);
    // A new state with the same word only recolours the dot and repaints.
    if (before != text()) {
        m_previousText = before;
        m_animation->stop();
        LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
        m_transition = 0;
        // A hidden pill or a zero-length animation skips the fade: m_transition goes straight to 1
        // and the new word is drawn alone.
        if (isVisible() && m_animation->duration() > 0) {
            m_animation->start();
        } else {
            m_transition = 1;
        }
        // The width depends on the word, so the layout must ask for sizeHint again.
        updateGeometry();
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    update();
}

QSize EngineStatusPill::sizeHint() const
{
    const qreal textWidth = latTextAdvance(font(), text());
    // With a word 50 wide: 2·10 + 7 + 7 + 50 = 84, rounded up, by 26 high.
    return {int(std::ceil(2 * horizontalPadding + dotSize + spacing + textWidth)), pillHeight};
}

void EngineStatusPill::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeDot();
}

void EngineStatusPill::placeDot()
{
    const int side = m_dot->width();
    // Centred vertically: at height 26 with a 7-point dot, y = (26 − 7) / 2 = 9 by integer
    // division.
    m_dot->move(horizontalPadding, (height() - side) / 2);
}

void EngineStatusPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF bounds(rect());
    // The text starts 10 + 7 + 7 = 24 in, and its width never drops below zero.
    const QRectF textRect(horizontalPadding + dotSize + spacing, 0,
                          std::max(0.0, bounds.width() - horizontalPadding * 2 - dotSize - spacing), bounds.height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const auto paintOutline
        = [&](QPainter& painter) { LatSurface::strokeBorder(painter, bounds, bounds.height() / 2, LatTheme::line); };
    // The fade draws straight to the widget each frame, leaving the cached picture alone.
    if (m_transition < 1 && !m_previousText.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing);
        paintOutline(p);
        p.setFont(font());
        p.setPen(LatTheme::ink.resolve());
        p.setOpacity(1 - m_transition);
        p.drawText(textRect, flags, m_previousText);
        p.setOpacity(m_transition);
        p.drawText(textRect, flags, text());
        return;
    }
    // At rest the pill is one picture: the dot's ping repaints the pill under its ring every
    // frame, and shaping the word and filling the outline each time cost more than the ring.
    // The scale the painter draws at, not the widget's ratio: a grab may render larger.
    const QTransform toDevice = p.deviceTransform();
    const qreal dpr
        = toDevice.isScaling() && !toDevice.isRotating() && toDevice.m11() > 0 ? toDevice.m11() : devicePixelRatioF();
    const QRgb ink = LatTheme::ink.resolve().rgba(), line = LatTheme::line.resolve().rgba();
    // The cache key is everything the picture depends on; a change of theme colours shows up here
    // as new ink or line values.
    if (m_picture.isNull() || m_picture.deviceIndependentSize() != bounds.size() || m_picture.devicePixelRatio() != dpr
        || m_pictureText != text() || m_pictureInk != ink || m_pictureLine != line) {
        // Sized in device pixels: an 84×26 pill at a scale of 2 gets a 168×52 pixmap.
        m_picture = QPixmap((bounds.size() * dpr).toSize());
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        picture.setRenderHint(QPainter::Antialiasing);
        paintOutline(picture);
        picture.setFont(font());
        picture.setPen(QColor::fromRgba(ink));
        picture.drawText(textRect, flags, text());
        m_pictureText = text();
        m_pictureInk = ink;
        m_pictureLine = line;
    }
    p.drawPixmap(QPointF(0, 0), m_picture);
}
