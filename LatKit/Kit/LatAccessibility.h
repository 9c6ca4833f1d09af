#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <initializer_list>

class QAbstractButton;

// Accessibility pieces that the kit's custom-painted controls share.

// The one factory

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

// Shared interfaces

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

// A widget read as one element: what it draws inside (texts, caps, pictures) is not reached
// piece by piece.
class LatAccessibleLeaf : public QAccessibleWidget
{
public:
    LatAccessibleLeaf(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// The maker for a class read as one element in `role`, named by its accessible name.
template <QAccessible::Role role>
QAccessibleInterface* latAccessibleLeaf(QWidget* widget)
{
    return new LatAccessibleLeaf(widget, role);
}

// A picture that tells a screen reader nothing of its own (a mark, an illustration, an icon or
// a dot beside the text that says it): one element, never focusable, and left out of what a
// screen reader reads. `HiddenUnlessNamed` is for a picture its user may name when it does say
// something (a status dot standing alone): named, it is read as a picture of that name.
class LatAccessiblePicture : public LatAccessibleLeaf
{
public:
    enum Visibility { Hidden, HiddenUnlessNamed };

    explicit LatAccessiblePicture(QWidget* widget, Visibility visibility = Hidden,
                                  QAccessible::Role role = QAccessible::Graphic)
        : LatAccessibleLeaf(widget, role), m_visibility(visibility)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State s = LatAccessibleLeaf::state();
        s.focusable = false;
        if (m_visibility == Hidden || widget()->accessibleName().isEmpty())
            s.invisible = true;
        return s;
    }

private:
    Visibility m_visibility;
};

// The maker for a picture class (see LatAccessiblePicture).
template <LatAccessiblePicture::Visibility visibility = LatAccessiblePicture::Hidden,
          QAccessible::Role role = QAccessible::Graphic>
QAccessibleInterface* latAccessiblePicture(QWidget* widget)
{
    return new LatAccessiblePicture(widget, visibility, role);
}

// A custom-painted widget whose painted parts a screen reader should see as children (the
// segments of a picker, its chips): the children are made on first use, kept registered for
// the group's life and found again by position; the one under a point is found by the parts'
// rectangles, and the focus, while the widget has it, is on `focusedItem()`.
class LatAccessibleGroup : public QAccessibleWidget
{
public:
    LatAccessibleGroup(QWidget* widget, QAccessible::Role role);
    ~LatAccessibleGroup() override;

    int childCount() const override { return itemCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

protected:
    virtual int itemCount() const = 0;
    // The part's rectangle in the widget's coordinates.
    virtual QRectF itemRect(int index) const = 0;
    virtual QAccessibleInterface* makeItem(int index) const = 0;
    // The part that holds the focus while the widget has it; -1 for none.
    virtual int focusedItem() const = 0;

private:
    mutable QHash<int, QAccessible::Id> m_items;
};

// A custom-painted switch or checkbox: a CheckBox, checked while on, pressed while down; the
// toggle and press actions click it (when enabled).
class LatToggleAccessible : public QAccessibleWidget
{
public:
    explicit LatToggleAccessible(QAbstractButton* button);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

protected:
    QAbstractButton* button() const;
};

// One painted part of a group (a segment, a chip) to a screen reader: a radio button, checked
// while chosen. It has no object of its own: the group's interface owns it. Pressing it chooses
// it; its focus action gives the owner the focus.
class LatAccessibleRadioItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    LatAccessibleRadioItem(QWidget* owner, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QWidget* owner() const { return m_owner; }
    int index() const { return m_index; }

    virtual int itemCount() const = 0;
    virtual QString name() const = 0;
    // The part's rectangle in the owner's coordinates.
    virtual QRectF itemRect() const = 0;
    virtual bool isChosen() const = 0;
    // Whether the screen reader's focus is on this part while the owner has the focus.
    virtual bool holdsFocus() const { return isChosen(); }
    virtual void choose() = 0;

private:
    QPointer<QWidget> m_owner;
    int m_index;
};

// A control's current value as a read-only text, for a control a screen reader reads by its
// text: Orca takes a combo box's value from its selected child, which Qt 6.4's AT-SPI bridge
// can't name (it has no selection interface), and otherwise from its text. An interface that
// offers this (interface_cast to TextInterface) is heard as "<name> combo box <value>".
class LatAccessibleValueText : public QAccessibleTextInterface
{
public:
    virtual QString valueText() const = 0;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(valueText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
};

// Telling a screen reader what changed

// Qt 6.4's AT-SPI bridge sends a name or description change as a reference to the object
// instead of the new text, so a screen reader has nothing to say, and it ignores a focus
// event for the object it already has as the focus. What does reach it: the focus moving to
// an object it hasn't met, and a notification being shown. These two helpers are built on
// that; use them rather than hoping a changed name is heard.

// The focused `widget` (or the focused part of it) now reads differently (renamed, newly
// described, a new value): a screen reader reads it again from the start. Its interface is
// dropped and made anew, so the focus event that follows names an object the reader hasn't
// met. Does nothing unless the widget has the focus and a screen reader listens.
void latAccessibleRefocus(QWidget* widget);

// Says `text` once to a screen reader, without moving the focus: `context`'s window keeps one
// hidden notification that takes the text and is shown again (screen readers speak a
// notification as it appears). To a reader its parent is the application, not the window:
// Orca presents what appears inside a dialog after the dialog's name and all its texts, so
// the words would be heard twice. Empty text or no screen reader: nothing.
void latAccessibleAnnounce(QWidget* context, const QString& text);

// The notification that latAccessibleAnnounce shows; nothing is drawn of it.
class LatAccessibleAnnouncement : public QWidget
{
    Q_OBJECT

public:
    explicit LatAccessibleAnnouncement(QWidget* window);

    // The window's notification, made on first use.
    static LatAccessibleAnnouncement* of(QWidget* window);
    void say(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
