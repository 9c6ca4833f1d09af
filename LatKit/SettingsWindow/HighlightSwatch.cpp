/*
 * Paints and drives one selectable colour swatch: a filled dot, a white mark on the accent case, a
 * selection ring whose opacity follows m_ringProgress, and a keyboard focus ring. setSelected
 * animates m_ringProgress through the swatch's QVariantAnimation only while the swatch is visible,
 * then announces the checked change. The LayoutChoice helpers supply the accessible interface,
 * Return-key clicking and the focus-ring rules, so swatches behave like layout choices. Repaints
 * follow appearance and palette changes, because colours are read at paint time.
 */
#include "SettingsWindow/HighlightSwatch.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "SettingsWindow/HighlightColorPicker.h"
#include "SettingsWindow/LayoutChoice.h"

#include <QKeyEvent>
#include <QPainter>
#include <QString>
#include <QVariantAnimation>
#include <cmath>

namespace {

QString swatchName(const HighlightSwatch* swatch) { return HighlightColorPicker::name(swatch->highlightColor()); }

// Registered once, when the first swatch is built; the interface names each swatch through
// HighlightColorPicker::name.
void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"HighlightSwatch",
         [](QWidget* widget) -> QAccessibleInterface* {
             return new LayoutChoice::ChoiceAccessible<HighlightSwatch>(static_cast<HighlightSwatch*>(widget),
                                                                        swatchName);
         }},
    };
}

} // namespace

HighlightSwatch::HighlightSwatch(LatSettings::HighlightColor color, bool isSelected, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_selected(isSelected)
    , m_ringProgress(isSelected ? 1 : 0)
    , m_animation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    // Tab focus only, so a mouse click selects the swatch without moving focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(HighlightColorPicker::name(color));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_ringProgress = v.toReal();
        update();
    });
    // Theme colours are resolved while painting, so a change of appearance only needs a repaint.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void HighlightSwatch::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Stopping first lets a reversal in mid-fade start from the current progress instead of
    // jumping.
    m_animation->stop();
    const qreal target = selected ? 1 : 0;
    // A hidden swatch skips the fade and lands on its end state at once.
    if (isVisible()) {
        LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
        m_animation->setStartValue(m_ringProgress);
        m_animation->setEndValue(target);
        m_animation->start();
    } else {
        m_ringProgress = target;
        update();
    }
    LayoutChoice::announceChecked(this);
}

bool HighlightSwatch::showsFocusRing() const { return LayoutChoice::keyboardFocused(this); }

void HighlightSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With side 26, frame is the 22-wide circle inside the focus-ring room, and dot is the 16-wide
    // circle inside the ring room.
    const QRectF frame = QRectF(rect()).adjusted(focusRingRoom, focusRingRoom, -focusRingRoom, -focusRingRoom);
    const QRectF dot = frame.adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
    p.setPen(Qt::NoPen);
    p.setBrush(HighlightColorPicker::color(m_color));
    p.drawEllipse(dot);
    if (m_color == LatSettings::HighlightColor::accent) {
        // Follows the desktop: a small white ring stands for "whatever the system's accent is".
        const qreal r = 2.5;
        p.setPen(QPen(Qt::white, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot.center(), r, r);
    }
    if (m_ringProgress > 0) {
        QColor ring = LatTheme::ink;
        // Capped at 1, so the ring never gets more opaque than ink itself.
        ring.setAlphaF(ring.alphaF() * float(std::min<qreal>(m_ringProgress, 1)));
        const qreal w = 1.5;
        p.setPen(QPen(ring, w));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the 1.5-wide stroke stays within frame instead of
        // spilling into the focus-ring room.
        p.drawEllipse(frame.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
    if (showsFocusRing()) {
        p.setPen(QPen(LayoutChoice::focusRingColor(this), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        const qreal inset = LatTheme::focusRingWidth / 2;
        // The focus ring spans the whole 26-wide rect, with its stroke inset by half its width so
        // it isn't clipped.
        p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void HighlightSwatch::keyPressEvent(QKeyEvent* event)
{
    // Return clicks the swatch; any other key gets the button's own handling.
    if (!LayoutChoice::clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

bool HighlightSwatch::hitButton(const QPoint& pos) const
{
    const QRectF frame = QRectF(rect()).adjusted(focusRingRoom, focusRingRoom, -focusRingRoom, -focusRingRoom);
    // Adding half a pixel measures from the pixel's centre. Only points inside the 22-wide circle
    // count, so the square's corners miss.
    const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - frame.center();
    return std::hypot(d.x(), d.y()) <= frame.width() / 2;
}

void HighlightSwatch::changeEvent(QEvent* event)
{
    // The accent swatch shows the desktop's accent, which arrives with the palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}
