#include "SettingsWindow/SettingsSwitch.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatSurface.h"
#include "Kit/LatToggleAccessible.h"
#include "SettingsWindow/SettingsRow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

namespace {

// The switch: a check box, named after its row unless it has a name of its own; the row's
// caption is its description.
class SwitchAccessible : public LatToggleAccessible
{
public:
    explicit SwitchAccessible(SettingsSwitch* button) : LatToggleAccessible(button) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty())
            return own;
        if (const SettingsRow* row = enclosingRow()) {
            if (t == QAccessible::Name)
                return row->title();
            if (t == QAccessible::Description)
                return row->caption();
        }
        return own;
    }

private:
    const SettingsRow* enclosingRow() const
    {
        for (QWidget* w = widget()->parentWidget(); w; w = w->parentWidget()) {
            if (auto* row = qobject_cast<SettingsRow*>(w))
                return row;
        }
        return nullptr;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SettingsSwitch", latAccessible<SwitchAccessible, SettingsSwitch>},
    };
}

} // namespace

SettingsSwitch::SettingsSwitch(QWidget* parent) : QAbstractButton(parent), m_animation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setCheckable(true);
    // Tab reaches it; a click leaves the focus where it was, as the kit's pills do.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_knob = value.toReal();
        update();
    });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QSize SettingsSwitch::sizeHint() const { return trackSize + QSize(2 * focusRingRoom, 2 * focusRingRoom); }

void SettingsSwitch::moveKnob()
{
    const qreal target = isChecked() ? 1 : 0;
    m_animation->stop();
    if (!isVisible()) {
        m_knob = target;
        update();
        return;
    }
    LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
    m_animation->setStartValue(m_knob);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SettingsSwitch::checkStateSet()
{
    QAbstractButton::checkStateSet();
    moveKnob();
}

void SettingsSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    moveKnob();
}

void SettingsSwitch::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

bool SettingsSwitch::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void SettingsSwitch::keyPressEvent(QKeyEvent* event)
{
    // QAbstractButton toggles on Space; Return and keypad Enter toggle a focused switch too.
    if (LatHoverButton::isActivationKey(event)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    const QRectF track(QPointF((width() - trackSize.width()) / 2.0, (height() - trackSize.height()) / 2.0),
                       QSizeF(trackSize));
    const qreal on = std::clamp(m_knob, 0.0, 1.0);

    // Off: a pale track with a border; on: the filled track. One fill that changes colour as
    // the knob travels, so no rim of the pale track shows around the filled one.
    // On, the track takes the window's tint, the accent, as the sliders' grooves do.
    p.fillPath(LatTheme::capsule(track), LatTheme::mix(LatTheme::chip, LatTheme::accent, on));
    if (on < 1) {
        QColor border = LatTheme::line;
        border.setAlphaF(float(border.alphaF() * (1 - on)));
        LatSurface::strokeBorder(p, track, track.height() / 2, border);
    }

    constexpr qreal inset = 2;
    const qreal diameter = track.height() - 2 * inset;
    const qreal travel = track.width() - 2 * inset - diameter;
    const QRectF knob(track.left() + inset + travel * on, track.top() + inset, diameter, diameter);
    p.setPen(Qt::NoPen);
    // A light knob on the accent in both appearances.
    p.setBrush(LatTheme::mix(LatTheme::muted, LatTheme::panelInk, on));
    p.drawEllipse(knob);
    if (isDown()) {
        p.setBrush(QColor(LatTheme::fillStrong));
        p.drawEllipse(knob);
    }

    // As on the kit's pills: only while the focus came by keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setOpacity(1);
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(LatTheme::capsule(track.adjusted(-1, -1, 1, 1)));
    }
}
