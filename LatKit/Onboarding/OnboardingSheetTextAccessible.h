#pragma once

#include "Kit/LatAccessibleLeaf.h"

#include <QAccessible>
#include <QWidget>

// Shared by the sheet's lines and its "Hold … then" line.
// The sheet's lines and its first line each read as one text, without their caps.
class OnboardingSheetTextAccessible : public LatAccessibleLeaf
{
public:
    explicit OnboardingSheetTextAccessible(QWidget* widget) : LatAccessibleLeaf(widget, QAccessible::StaticText) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }
};
