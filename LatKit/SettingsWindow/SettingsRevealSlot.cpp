/*
 * Drives the slot's opening and closing through one progress value from 0 to 1. setShown either
 * jumps straight to its target or animates from the current progress. Each step sets the content's
 * fade, asks the layout for a new height and places the content. The slot's height is progress
 * times the content's height for that width plus the bottom padding. settle ends every run: it
 * drops the opacity effect and hides the slot when it is closed.
 */
#include "SettingsWindow/SettingsRevealSlot.h"

#include "Core/Design/LatTheme.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <cmath>

SettingsRevealSlot::SettingsRevealSlot(QWidget* content, Reveal reveal, int bottomPadding, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_reveal(reveal)
    , m_bottomPadding(bottomPadding)
    , m_animation(new QVariantAnimation(this))
{
    // The slot owns the content, and its geometry decides where the content sits.
    content->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the layout ask for a height that scales with progress at any width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Starts closed: progress 0, hidden and taking no room.
    setVisible(false);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setProgress(v.toReal()); });
    // An eased curve may stop a hair short of its end value; land on it exactly.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        setProgress(m_animation->endValue().toReal());
        settle();
    });
}

void SettingsRevealSlot::setShown(bool shown, bool animated)
{
    const qreal target = shown ? 1 : 0;
    // Stopping first means a reversal mid-run starts from the current progress, not from the old
    // start value.
    m_animation->stop();
    if (!animated) {
        setProgress(target);
        settle();
        return;
    }
    // Shown even while closing, so the shrink can be seen; settle hides it at the end.
    setVisible(true);
    if (!m_content->graphicsEffect())
        m_content->setGraphicsEffect(new QGraphicsOpacityEffect);
    LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SettingsRevealSlot::finish()
{
    // With no animation running there is nothing to land on, so progress stays as it is.
    if (m_animation->state() != QAbstractAnimation::Running)
        return;
    const qreal target = m_animation->endValue().toReal();
    m_animation->stop();
    setProgress(target);
    settle();
}

// Example: progress 0.5, content 81 high and padding 10 give round(45.5) = 46.
int SettingsRevealSlot::heightForWidth(int width) const { return int(std::round(m_progress * fullHeight(width))); }

QSize SettingsRevealSlot::sizeHint() const
{
    const int width = m_content->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize SettingsRevealSlot::minimumSizeHint() const { return {m_content->minimumSizeHint().width(), 0}; }

void SettingsRevealSlot::resizeEvent(QResizeEvent*) { place(); }

int SettingsRevealSlot::contentHeight(int width) const
{
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

void SettingsRevealSlot::setProgress(qreal progress)
{
    m_progress = progress;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_content->graphicsEffect()))
        effect->setOpacity(progress);
    updateGeometry();
    place();
}

// At rest: drawn directly (no offscreen pass), and out of the layout while closed.
void SettingsRevealSlot::settle()
{
    m_content->setGraphicsEffect(nullptr);
    setVisible(m_progress > 0);
    updateGeometry();
    place();
}

// The content keeps its full height; the slot shows as much of it as it has.
void SettingsRevealSlot::place()
{
    const int w = width();
    // slideDown example: a slot 40 high with a full height of 100 (content 90 plus padding 10)
    // puts the content's top at -60 and its bottom at 30.
    const int top = m_reveal == Reveal::slideDown ? height() - fullHeight(w) : 0;
    m_content->setGeometry(0, top, w, contentHeight(w));
}
