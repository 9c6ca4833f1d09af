/*
 * Wraps a ShortcutCombos view in a focusable button. The combos child ignores the mouse, so the
 * whole padded area takes clicks, and Return or Enter without modifiers click it. The only
 * painting is an accent ring, drawn while the focus came from Tab or Backtab. The accessible
 * description follows the combos through setCombos.
 */
#include "SettingsWindow/ShortcutCombosButton.h"

#include "Core/Design/LatAppearance.h"
#include "Kit/LatSurface.h"
#include "Kit/ShortcutCombos.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

ShortcutCombosButton::ShortcutCombosButton(const QString& name, const QList<LatKeyCombo>& combos, QWidget* parent)
    : QAbstractButton(parent), m_combos(new ShortcutCombos(combos))
{
    setAccessibleDescription(ShortcutCombos::spokenText(combos));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QCoreApplication::translate("ShortcutsSettingsView", "Change shortcut"));
    setAccessibleName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_combos);
    m_combos->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void ShortcutCombosButton::setCombos(const QList<LatKeyCombo>& combos)
{
    // An empty description still has to be set, so equal combos return early only once spokenText
    // has produced some text.
    if (combos == m_combos->combos() && !accessibleDescription().isEmpty())
        return;
    m_combos->setCombos(combos);
    setAccessibleDescription(ShortcutCombos::spokenText(combos));
    // The size hint comes from the layout and changes with the combos, so the parent must lay out
    // again.
    updateGeometry();
}

QSize ShortcutCombosButton::sizeHint() const { return layout()->sizeHint(); }

void ShortcutCombosButton::paintEvent(QPaintEvent*)
{
    if (!m_keyboardFocus)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    LatSurface::strokeBorder(p, QRectF(rect()), 6, LatTheme::accent, 1.5);
}

void ShortcutCombosButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ShortcutCombosButton::focusInEvent(QFocusEvent* event)
{
    // Focus from a mouse click or from code leaves the ring off.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void ShortcutCombosButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}
