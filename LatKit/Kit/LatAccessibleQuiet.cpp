#include "Kit/LatAccessibleQuiet.h"

#include <QAccessible>

namespace {

QList<LatAccessibleQuiet*>& scopes()
{
    static QList<LatAccessibleQuiet*> list;
    return list;
}

QAccessible::UpdateHandler previousHandler = nullptr;

bool isPassedOn(QAccessible::Event type)
{
    switch (type) {
    // The bridge's own bookkeeping, and the focus a reader follows.
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectDestroyed:
    case QAccessible::ParentChanged:
    case QAccessible::ObjectReorder:
    case QAccessible::TableModelChanged:
    case QAccessible::Focus: return true;
    default: return false;
    }
}

void quietHandler(QAccessibleEvent* event)
{
    if (LatAccessibleQuiet::holdsBack(event->type(), event->object()))
        return;
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    // No handler before ours: the platform's bridge takes the event, as without one.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&quietHandler);
}

} // namespace

LatAccessibleQuiet::LatAccessibleQuiet()
{
    if (scopes().isEmpty())
        previousHandler = QAccessible::installUpdateHandler(&quietHandler);
    scopes().append(this);
}

LatAccessibleQuiet::~LatAccessibleQuiet()
{
    scopes().removeOne(this);
    if (scopes().isEmpty()) {
        QAccessible::installUpdateHandler(previousHandler);
        previousHandler = nullptr;
    }
}

void LatAccessibleQuiet::hush(QWidget* root)
{
    if (root)
        m_roots.append(root);
}

bool LatAccessibleQuiet::holdsBack(int type, const QObject* object)
{
    if (scopes().isEmpty() || !object || !object->isWidgetType() || isPassedOn(QAccessible::Event(type)))
        return false;
    const auto* widget = static_cast<const QWidget*>(object);
    if (!widget->window()->isVisible())
        return true;
    for (const LatAccessibleQuiet* scope : std::as_const(scopes()))
        for (const QPointer<QWidget>& root : scope->m_roots)
            if (root && root != widget && root->isAncestorOf(widget))
                return true;
    return false;
}
