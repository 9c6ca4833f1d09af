/*
 * setState records the current flag at once and, when the done flag changes, drives m_amount from
 * 0 to 1 or back, either on a spring animation or immediately. paintEvent derives everything from
 * m_amount: the ring fades, the disc scales, and the check mark grows while the dot fades.
 */
#include "Onboarding/PracticeStateMark.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatSymbols.h"
#include "Onboarding/OnboardingMotion.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

namespace {

void repaintOnAppearance(QWidget* widget)
{
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, widget, qOverload<>(&QWidget::update));
}

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"PracticeStateMark", latAccessibleRole<QAccessible::Graphic>},
    };
}

} // namespace

PracticeStateMark::PracticeStateMark(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFixedSize(side + 2 * bleed, side + 2 * bleed);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_amount = value.toReal();
        update();
    });
    repaintOnAppearance(this);
}

// Only a change of done moves the amount; current applies at once, and repeating the same done
// value just repaints.
void PracticeStateMark::setState(bool done, bool current, bool animated)
{
    m_current = current;
    if (done != m_done) {
        m_done = done;
        m_animation->stop();
        const qreal target = done ? 1 : 0;
        if (animated) {
            // Starting from the present amount lets a reversal in mid-flight carry on smoothly
            // from where the mark is.
            m_animation->setStartValue(m_amount);
            m_animation->setEndValue(target);
            latSpring<400, 600>().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
            m_animation->start();
        } else {
            m_amount = target;
        }
    }
    update();
}

bool PracticeStateMark::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void PracticeStateMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(bleed, bleed, side, side);
    const QPointF centre = box.center();
    const qreal amount = m_amount;
    // The spring can overshoot, so opacity and colour use the clamped value while the disc's scale
    // uses the raw one and swells past full size into the bleed.
    const qreal shown = std::clamp(amount, 0.0, 1.0);

    // The ring, inside the circle; it clears as the disc grows in.
    const QColor ringColor = m_current ? LatTheme::accent.resolve() : LatTheme::line.resolve();
    const QColor ring = LatTheme::mix(ringColor, QColor(0, 0, 0, 0), shown);
    if (ring.alpha() > 0) {
        p.setPen(QPen(ring, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-pixel pen on pixel centres and keeps it inside the box.
        p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }

    // The disc, scaled about the centre from a hundredth to full size.
    const qreal scale = 0.01 + 0.99 * std::max(amount, 0.0);
    p.setPen(Qt::NoPen);
    p.setBrush(LatTheme::accent.resolve());
    p.drawEllipse(centre, side / 2 * scale, side / 2 * scale);

    // Drawn while done, and while the amount is still above zero as it shrinks back, so the check
    // mark fades out with the disc.
    if (m_done || amount > 0.001) {
        // The check mark fades and grows in from 0.4 with the disc.
        const qreal grow = 0.4 + 0.6 * std::max(amount, 0.0);
        p.save();
        p.setOpacity(shown);
        p.translate(centre);
        p.scale(grow, grow);
        p.translate(-centre);
        LatSymbols::paint(p, box, QStringLiteral("checkmark"), 9.5, QFont::Bold, LatTheme::bg.resolve());
        p.restore();
    }
    if (m_current && !m_done) {
        // The dot fades out as the disc grows over it.
        p.setOpacity(1 - shown);
        p.setBrush(LatTheme::accent.resolve());
        p.drawEllipse(centre, 3, 3);
    }
}
