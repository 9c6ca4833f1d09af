#include "Kit/LatAccessibleQuiet.h"

#include <QAccessible>
#include <QApplication>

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

// The activation last told of a window, kept on the window itself.
constexpr char toldActiveProperty[] = "_lat_accessibleToldActive";

// Whether a window's "active" state change tells anything new: Qt sends one whenever the
// window gains or loses the keyboard, also for a pop-up of its own that leaves it active.
bool isNewActivation(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::StateChanged)
        return true;
    const auto* change = static_cast<QAccessibleStateChangeEvent*>(event);
    QObject* object = event->object();
    if (!change->changedStates().active || !object || !object->isWidgetType())
        return true;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || widget->windowType() == Qt::Popup)
        return true;
    // A pop-up of this application is up: the window under it is as active as before.
    if (QApplication::activePopupWidget())
        return false;
    const bool active = widget->isActiveWindow();
    const QVariant told = widget->property(toldActiveProperty);
    if (told.isValid() && told.toBool() == active)
        return false;
    widget->setProperty(toldActiveProperty, active);
    return true;
}

void gateHandler(QAccessibleEvent* event)
{
    if (!LatAccessibleQuiet::passes(event))
        return;
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    // No handler before ours: the platform's bridge takes the event, as without one.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

} // namespace

void LatAccessibleQuiet::installGate()
{
    static const bool installed = [] {
        previousHandler = QAccessible::installUpdateHandler(&gateHandler);
        return true;
    }();
    Q_UNUSED(installed);
}

LatAccessibleQuiet::LatAccessibleQuiet()
{
    installGate();
    scopes().append(this);
}

LatAccessibleQuiet::~LatAccessibleQuiet() { scopes().removeOne(this); }

void LatAccessibleQuiet::hush(QWidget* root)
{
    if (root)
        m_roots.append(root);
}

bool LatAccessibleQuiet::passes(QAccessibleEvent* event)
{
    return !holdsBack(event->type(), event->object()) && isNewActivation(event);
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
