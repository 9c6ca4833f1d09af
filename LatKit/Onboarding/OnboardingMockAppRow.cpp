/*
 * A mock application row with a switch. setOn records the state and either sets the knob position
 * at once or runs m_slide from the current position; each animation step writes m_knob and
 * repaints. The rect helpers work from the current size, and paintEvent draws the tile, the elided
 * name and a track whose colour follows m_knob, so the blend tracks the slide. The accessible
 * value reports the state, and setOn announces a change.
 */
#include "Onboarding/OnboardingMockAppRow.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatPaint.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingLogoMark.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Linear per channel, alpha included, with t clamped to 0..1: from white at 0.12 to white at 0.35,
// t = 0.5 gives alpha 0.235.
QColor mix(const QColor& from, const QColor& to, qreal t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    QColor c;
    c.setRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()), lerp(from.blueF(), to.blueF()),
              lerp(from.alphaF(), to.alphaF()));
    return c;
}

class MockAppRowAccessible : public QAccessibleWidget
{
public:
    explicit MockAppRowAccessible(OnboardingMockAppRow* row) : QAccessibleWidget(row, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        // Name is the application, Value the on state; other texts fall back to the widget's.
        auto* row = static_cast<OnboardingMockAppRow*>(widget());
        if (t == QAccessible::Name)
            return row->name();
        if (t == QAccessible::Value)
            return row->isOn() ? QStringLiteral("On") : QStringLiteral("Off");
        return QAccessibleWidget::text(t);
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingMockAppRow", latAccessible<MockAppRowAccessible, OnboardingMockAppRow>},
    };
}

} // namespace

OnboardingMockAppRow::OnboardingMockAppRow(const QString& name, bool isOn, bool highlighted, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_on(isOn)
    , m_highlighted(highlighted)
    , m_knob(isOn ? 1 : 0)
    , m_slide(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(nameFont(highlighted));
    // Each animation value becomes the knob position and triggers a repaint.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_knob = value.toReal();
        update();
    });
}

QFont OnboardingMockAppRow::nameFont(bool highlighted)
{
    return LatTheme::sans(12, highlighted ? QFont::Medium : QFont::Normal);
}

bool OnboardingMockAppRow::isSliding() const { return m_slide->state() == QAbstractAnimation::Running; }

void OnboardingMockAppRow::setOn(bool on, bool animated)
{
    // No change: no animation and no accessibility event.
    if (on == m_on)
        return;
    m_on = on;
    // Stopped before anything, so a reversal mid-slide starts from where the knob is now rather
    // than from an end.
    m_slide->stop();
    const qreal target = on ? 1 : 0;
    // Jumps when not animated, under reduce motion, or while hidden, where a slide would not be
    // seen.
    if (!animated || OnboardingMotion::reduceMotion() || !isVisible()) {
        m_knob = target;
        update();
    } else {
        m_slide->setStartValue(m_knob);
        m_slide->setEndValue(target);
        LatTheme::spring().applyTo(*m_slide, LatMotion::ReduceMotion::honour);
        m_slide->start();
    }
    // The value change is only sent while accessibility is active.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, on ? QStringLiteral("On") : QStringLiteral("Off"));
        QAccessible::updateAccessibility(&event);
    }
}

QRectF OnboardingMockAppRow::iconRect() const
{
    return QRectF(QPointF(padding, (height() - iconSize.height()) / 2.0), QSizeF(iconSize));
}

QRectF OnboardingMockAppRow::switchRect() const
{
    return QRectF(QPointF(width() - padding - switchSize.width(), (height() - switchSize.height()) / 2.0),
                  QSizeF(switchSize));
}

QRectF OnboardingMockAppRow::knobRect() const
{
    const QRectF track = switchRect();
    const qreal side = track.height() - 4;
    const qreal travel = track.width() - 4 - side;
    // The 30 × 18 track gives a knob of side 14 and a travel of 12: at position 0.5 the knob's
    // left is the track's left + 8.
    return QRectF(track.left() + 2 + travel * std::clamp(m_knob, 0.0, 1.0), track.top() + 2, side, side);
}

QColor OnboardingMockAppRow::trackColor(qreal position) const
{
    const QColor on = m_highlighted ? OnboardingPanel::success.resolve() : latWhite(0.35);
    return mix(latWhite(0.12), on, position);
}

// Full white while highlighted or on, else white at 0.6.
QColor OnboardingMockAppRow::knobColor() const { return latWhite(m_highlighted || m_on ? 1 : 0.6); }

QSize OnboardingMockAppRow::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Padding on both sides, the icon, 10, the name, 10, the switch: 92 plus the name's advance.
    const qreal width = 2 * padding + iconSize.width() + 10 + fm.horizontalAdvance(m_name) + 10 + switchSize.width();
    return {int(std::ceil(width)), rowHeight};
}

QSize OnboardingMockAppRow::minimumSizeHint() const { return sizeHint(); }

void OnboardingMockAppRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(m_highlighted ? 1 : 0.55);

    const QRectF icon = iconRect();
    if (m_highlighted) {
        LatSurface::fill(p, icon, 5, QColor(20, 20, 19));
        LatSurface::strokeBorder(p, icon, 5, latWhite(0.16));
        const qreal markHeight = 10;
        // A 10-high mark is 14 wide, centred in the 22 × 22 tile.
        const QPointF origin(icon.center().x() - OnboardingLogoMark::markWidth(markHeight) / 2,
                             icon.center().y() - markHeight / 2);
        const QColor ink = LatTheme::panelInk.resolve();
        for (const auto& [bar, opacity] : OnboardingLogoMark::bars(markHeight)) {
            QColor c = ink;
            c.setAlphaF(float(c.alphaF() * opacity));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(bar.translated(origin), 0.1 * markHeight, 0.1 * markHeight);
        }
    } else {
        LatSurface::fill(p, icon, 5, latWhite(0.12));
    }

    p.setFont(font());
    p.setPen((m_highlighted ? LatTheme::panelInk : LatTheme::panelMuted).resolve());
    const QRectF sw = switchRect();
    const qreal textLeft = icon.right() + 10;
    // Clamped at 0 and elided, so in a narrow row the name stops 10 short of the switch.
    const QRectF text(textLeft, 0, std::max(0.0, sw.left() - 10 - textLeft), height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(font()).elidedText(m_name, Qt::ElideRight, text.width()));

    p.setPen(Qt::NoPen);
    // Coloured from m_knob, so the track blends as the knob slides.
    p.setBrush(trackColor(m_knob));
    p.drawPath(LatTheme::capsule(sw));
    p.setBrush(knobColor());
    p.drawEllipse(knobRect());
}
