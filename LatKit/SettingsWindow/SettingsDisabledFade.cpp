/*
 * Dims a widget by disabling it and giving it a tagged opacity effect, and animates that effect.
 * settingsApplyDisabledLook adds and removes the effect and leaves any effect without its tag
 * alone. SettingsDisabledFade drives it: setDimmed applies or lifts the look, then fades the
 * effect's opacity from where it was, and the finished handler removes the effect once an
 * undimming fade ends.
 */
#include "SettingsWindow/SettingsDisabledFade.h"

#include "Core/Design/LatTheme.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

void settingsApplyDisabledLook(QWidget* widget, bool disabled)
{
    if (!widget)
        return;
    widget->setEnabled(!disabled);
    static const QString tag = QStringLiteral("settingsDisabledLook");
    QGraphicsEffect* current = widget->graphicsEffect();
    if (current && current->objectName() != tag) {
        // A widget holds one effect; another piece's effect is not ours to replace.
        qWarning("settingsApplyDisabledLook: %s has an effect of its own; only its input is disabled",
                 widget->metaObject()->className());
        return;
    }
    if (!disabled) {
        // Back at full opacity the block draws directly again, without the offscreen pass.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!current) {
        auto* effect = new QGraphicsOpacityEffect(widget);
        effect->setObjectName(tag);
        effect->setOpacity(LatTheme::disabledOpacity);
        widget->setGraphicsEffect(effect);
    }
}

SettingsDisabledFade::SettingsDisabledFade(QWidget* block)
    : QObject(block), m_block(block), m_fade(new QVariantAnimation(this))
{
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_block->graphicsEffect()))
            effect->setOpacity(v.toReal());
    });
    // Only after undimming: the effect goes so the block draws directly; a dimmed block keeps it.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_dimmed)
            settingsApplyDisabledLook(m_block, false);
    });
}

qreal SettingsDisabledFade::opacity() const
{
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_block->graphicsEffect()))
        return effect->opacity();
    return 1;
}

void SettingsDisabledFade::setDimmed(bool dimmed, bool animated)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    m_fade->stop();

    // Read before the look changes, so an interrupted fade, say at 0.7, resumes from 0.7 rather
    // than from an end value.
    const qreal from = opacity();
    if (dimmed) {
        settingsApplyDisabledLook(m_block, true);
    } else if (!animated) {
        settingsApplyDisabledLook(m_block, false);
        return;
    } else {
        // It takes input at once; the dimming fades out and then goes.
        m_block->setEnabled(true);
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_block->graphicsEffect());
    if (!effect || !animated)
        return;
    // A new effect starts at disabledOpacity; setting it back to `from` (1 when there was no
    // effect) keeps the block from jumping before the fade begins.
    effect->setOpacity(from);
    LatTheme::ease().applyTo(*m_fade, LatMotion::ReduceMotion::honour);
    m_fade->setStartValue(from);
    m_fade->setEndValue(dimmed ? LatTheme::disabledOpacity : 1.0);
    m_fade->start();
}
