#pragma once

#include <QAccessibleWidget>
#include <initializer_list>

// Makes the accessible interface of one widget of a registered class.
using LatAccessibleMaker = QAccessibleInterface* (*)(QWidget* widget);

// The application's one accessibility factory for its own widget classes. Qt asks every
// installed factory about each object a screen reader meets, first with the object's class
// name and then with each base class's until one answers; so the custom-painted classes don't
// install a factory each: they register here under their class name (their Q_OBJECT's), and
// the one factory looks the name up. Qt's walk up the classes is unchanged: a subclass with a
// Q_OBJECT and no entry of its own is read as its nearest registered base.
//
// A file registers its classes once, before any of them can be read, from its widgets'
// constructors (a function-local static):
//
//     static const LatAccessibleRegistration accessible{
//         {"LatStepper", latAccessible<StepperAccessible, LatStepper>},
//         {"WidthChipStrip", latAccessibleRole<QAccessible::Grouping>},
//     };
//
// The first registration installs the factory. Being made at run time, it comes after the
// QApplication's own widget factory, and Qt asks the newest factory first. A class name is
// registered once in the whole application (a second registration
// is refused with a warning). GUI thread only.
class LatAccessibleRegistration
{
public:
    struct Entry
    {
        const char* className;
        LatAccessibleMaker make;
    };

    LatAccessibleRegistration(std::initializer_list<Entry> entries);
};

// The maker for an interface whose constructor takes the widget as its own class.
template <typename Interface, typename Widget = QWidget>
QAccessibleInterface* latAccessible(QWidget* widget)
{
    return new Interface(static_cast<Widget*>(widget));
}

// The maker for a plain widget interface in `role`.
template <QAccessible::Role role>
QAccessibleInterface* latAccessibleRole(QWidget* widget)
{
    return new QAccessibleWidget(widget, role);
}
