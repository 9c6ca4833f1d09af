#pragma once

#include "Kit/LatAccessibleValueText.h"

#include <QAccessibleWidget>

// A pop-up button to a screen reader: a ComboBox whose value is the chosen item's words
// (valueText(), also offered as its text, where Orca reads a combo box's value: see
// LatAccessibleValueText), expandable and expanded while its pop-up shows; showing the menu
// or pressing it opens the pop-up while the button is enabled. A subclass says what the value
// is, whether the pop-up shows and how it opens, and which actions it lists.
class LatAccessiblePopUpButton : public QAccessibleWidget, public LatAccessibleValueText
{
public:
    explicit LatAccessiblePopUpButton(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    void doAction(const QString& action) override;

protected:
    virtual bool isPopupShown() const = 0;
    virtual void showPopup() = 0;
};
