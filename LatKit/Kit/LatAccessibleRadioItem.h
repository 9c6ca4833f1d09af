#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>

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
