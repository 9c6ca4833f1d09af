#include "Onboarding/PracticeSwap.h"

#include "Core/Design/LatTheme.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

PracticeSwap::PracticeSwap(QWidget* parent) : QWidget(parent) {}

PracticeSwap::~PracticeSwap()
{
    // The views go after this part of the object: their last signals must not reach it.
    for (QObject* child : children())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void PracticeSwap::setContent(QWidget* view, qreal rise, bool animated)
{
    // Qt draws one graphics effect inside another badly: under a fading view or a page block
    // that is still rising in, the views swap at once.
    for (const QWidget* above = this; above && animated; above = above->parentWidget())
        animated = above->graphicsEffect() == nullptr;
    QWidget* old = m_content;
    m_content = view;
    if (old) {
        if (animated) {
            m_motions[old].leaving = true;
            animate(old, 0);
        } else {
            m_motions.remove(old);
            delete old;
        }
    }
    view->setParent(this);
    Motion& motion = m_motions[view];
    motion.rise = rise;
    connect(view, &QObject::destroyed, this, [this, view] { m_motions.remove(view); });
    if (animated) {
        motion.progress = 0;
        animate(view, 1);
    }
    place(view);
    view->show();
    updateGeometry();
}

bool PracticeSwap::isSwapping() const
{
    return std::any_of(m_motions.cbegin(), m_motions.cend(), [](const Motion& m) { return m.animation != nullptr; });
}

void PracticeSwap::finish()
{
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (view && m_motions.contains(view) && m_motions[view].animation) {
            m_motions[view].animation->stop();
            settle(view);
        }
    }
}

void PracticeSwap::animate(QWidget* view, qreal to)
{
    // The view's own swaps end first: its fade must not hold another one.
    for (PracticeSwap* inner : view->findChildren<PracticeSwap*>())
        inner->finish();
    Motion& motion = m_motions[view];
    delete motion.animation;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(std::clamp(motion.progress, 0.0, 1.0));
    auto* animation = new QVariantAnimation(view);
    motion.animation = animation;
    animation->setStartValue(motion.progress);
    animation->setEndValue(to);
    LatTheme::spring().applyTo(*animation, LatMotion::ReduceMotion::honour);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, view](const QVariant& value) {
        auto found = m_motions.find(view);
        if (found == m_motions.end())
            return;
        found->progress = value.toReal();
        if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()))
            e->setOpacity(std::clamp(found->progress, 0.0, 1.0));
        place(view);
    });
    connect(animation, &QVariantAnimation::finished, this, [this, view] { settle(view); });
    animation->start();
}

void PracticeSwap::settle(QWidget* view)
{
    auto found = m_motions.find(view);
    if (found == m_motions.end())
        return;
    if (found->animation)
        found->animation->deleteLater();
    found->animation = nullptr;
    if (found->leaving) {
        m_motions.erase(found);
        view->deleteLater();
        view->hide();
        return;
    }
    found->progress = 1;
    // A settled view draws itself directly again.
    view->setGraphicsEffect(nullptr);
    place(view);
}

void PracticeSwap::place(QWidget* view)
{
    // Views take the whole width and centre what they hold themselves, so a view whose content
    // grows needs no new place.
    const Motion motion = m_motions.value(view);
    const int h = std::min(height(), view->sizeHint().height());
    const qreal offset = motion.leaving ? 0 : motion.rise * (1 - motion.progress);
    view->setGeometry(0, (height() - h) / 2 + int(std::lround(offset)), width(), h);
}

QSize PracticeSwap::sizeHint() const { return m_content ? m_content->sizeHint() : QSize(0, 0); }

QSize PracticeSwap::minimumSizeHint() const { return m_content ? m_content->minimumSizeHint() : QSize(0, 0); }

void PracticeSwap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QObject* child : children()) {
        if (auto* view = qobject_cast<QWidget*>(child); view && m_motions.contains(view))
            place(view);
    }
}
