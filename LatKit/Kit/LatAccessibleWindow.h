#pragma once

#include <QAccessibleWidget>
#include <QList>

// A top-level window to a screen reader: a frame (`QAccessible::Window`) or a dialog, named by
// its title. Qt reads a plain QWidget window as a client area ("filler" over AT-SPI), which
// screen readers don't announce as a window. Embedded in another widget (a test, a preview) it
// is a plain Client. The popups that belong to the window (see LatAccessiblePopup) come after
// its own children: the application's list of windows leaves popups out, so this is the one
// way a screen reader walking the tree reaches them.
class LatAccessibleWindow : public QAccessibleWidget
{
public:
    LatAccessibleWindow(QWidget* widget, QAccessible::Role role);

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    // Its child widgets' interfaces, less the announcement (which speaks from the application).
    QList<QAccessibleInterface*> ownChildren() const;
    // The visible popups whose accessible parent is this window, in a stable order.
    QList<QWidget*> popups() const;
};

// The maker for a window class read as `role` (Window or Dialog).
template <QAccessible::Role role>
QAccessibleInterface* latAccessibleWindow(QWidget* widget)
{
    return new LatAccessibleWindow(widget, role);
}
