#include "Kit/LatAccessibleWindow.h"

#include "Kit/LatAccessibleAnnouncement.h"

#include <QApplication>
#include <QWidget>

LatAccessibleWindow::LatAccessibleWindow(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

QAccessible::Role LatAccessibleWindow::role() const
{
    return widget()->isWindow() ? QAccessibleWidget::role() : QAccessible::Client;
}

QList<QWidget*> LatAccessibleWindow::popups() const
{
    QList<QWidget*> list;
    if (!widget()->isWindow())
        return list;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowType() != Qt::Popup || !top->isVisible() || !top->parentWidget()
            || top->parentWidget()->window() != widget())
            continue;
        // Only those that name this window as their parent: Qt's own popups (a combo box's
        // list, a menu) belong to the control that opened them.
        QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(top);
        if (popup && popup->parent() == this)
            list.append(top);
    }
    return list;
}

QList<QAccessibleInterface*> LatAccessibleWindow::ownChildren() const
{
    // The window's announcement speaks from the application, not from the window: a reader
    // presents what appears inside a dialog after the dialog's name and all its texts.
    QList<QAccessibleInterface*> list;
    const int count = QAccessibleWidget::childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = QAccessibleWidget::child(i);
        if (child && !qobject_cast<LatAccessibleAnnouncement*>(child->object()))
            list.append(child);
    }
    return list;
}

int LatAccessibleWindow::childCount() const { return int(ownChildren().size() + popups().size()); }

QAccessibleInterface* LatAccessibleWindow::child(int index) const
{
    if (index < 0)
        return nullptr;
    const QList<QAccessibleInterface*> own = ownChildren();
    if (index < own.size())
        return own[index];
    const QList<QWidget*> list = popups();
    const qsizetype at = index - own.size();
    return at < list.size() ? QAccessible::queryAccessibleInterface(list[at]) : nullptr;
}

int LatAccessibleWindow::indexOfChild(const QAccessibleInterface* child) const
{
    const QList<QAccessibleInterface*> own = ownChildren();
    const qsizetype mine = own.indexOf(child);
    if (mine >= 0)
        return int(mine);
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    const qsizetype at = popups().indexOf(static_cast<QWidget*>(child->object()));
    return at >= 0 ? int(own.size() + at) : -1;
}
