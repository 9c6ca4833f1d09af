#pragma once

#include <QAccessibleWidget>

// A popup window (Qt::Popup) to a screen reader: `role` (a Dialog for a popover with
// controls), named by its accessible name, whose parent is the window of the widget that owns
// it; that window's LatAccessibleWindow lists it among its children while it is shown.
class LatAccessiblePopup : public QAccessibleWidget
{
public:
    LatAccessiblePopup(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessibleInterface* parent() const override;
};

template <QAccessible::Role role>
QAccessibleInterface* latAccessiblePopup(QWidget* widget)
{
    return new LatAccessiblePopup(widget, role);
}
