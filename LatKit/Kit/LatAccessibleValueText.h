#pragma once

#include <QAccessible>
#include <QPoint>
#include <QRect>
#include <QString>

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
