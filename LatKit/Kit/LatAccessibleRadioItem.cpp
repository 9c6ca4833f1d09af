/*
 * A painted part read as a radio button with no QObject of its own. Every answer is derived from
 * the owner through a guarded pointer and the part's index, and the subclass supplies the count,
 * name, rectangle and choice.
 */
#include "Kit/LatAccessibleRadioItem.h"

#include <QWindow>

LatAccessibleRadioItem::LatAccessibleRadioItem(QWidget* owner, int index) : m_owner(owner), m_index(index) {}

// Invalid once the owner is gone or the group has shrunk below this index; the other members check
// this before touching the owner.
bool LatAccessibleRadioItem::isValid() const { return m_owner && m_index < itemCount(); }

QWindow* LatAccessibleRadioItem::window() const { return m_owner ? m_owner->window()->windowHandle() : nullptr; }

QAccessibleInterface* LatAccessibleRadioItem::parent() const
{
    return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
}

QString LatAccessibleRadioItem::text(QAccessible::Text t) const
{
    return t == QAccessible::Name && isValid() ? name() : QString();
}

QRect LatAccessibleRadioItem::rect() const
{
    if (!isValid())
        return {};
    const QRect r = itemRect().toAlignedRect();
    // Only the top-left moves to screen coordinates: a part at (10,0) sized 40×20 in an owner at
    // global (100,50) gives (110,50) sized 40×20.
    return {m_owner->mapToGlobal(r.topLeft()), r.size()};
}

QAccessible::State LatAccessibleRadioItem::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.checkable = true;
    s.checked = isChosen();
    s.focusable = m_owner->focusPolicy() != Qt::NoFocus;
    // Focused only while the owner itself has the focus, so a chosen part of an unfocused group
    // isn't reported focused.
    s.focused = m_owner->hasFocus() && holdsFocus();
    s.disabled = !m_owner->isEnabled();
    s.invisible = !m_owner->isVisible();
    return s;
}

void* LatAccessibleRadioItem::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList LatAccessibleRadioItem::actionNames() const { return {pressAction(), setFocusAction()}; }

void LatAccessibleRadioItem::doAction(const QString& action)
{
    if (!isValid() || !m_owner->isEnabled())
        return;
    if (action == pressAction() || action == toggleAction())
        choose();
    else if (action == setFocusAction())
        m_owner->setFocus(Qt::OtherFocusReason);
}
