#pragma once

#include <QWidget>
#include <QtGlobal>

// A few dozen consecutive rules of the App Rules list. Until it comes near the viewport it is
// no widget at all: it stands in for its rows at their estimated height, so that a long list
// costs widgets, layout items and accessible objects for what shows, not for every rule.
class AppRuleBlock
{
public:
    // The rules it holds: `count` from `start`.
    qsizetype start = 0;
    qsizetype count = 0;
    // Its rules by kind (float, width, stacked), from which its estimate is made.
    int kinds[3] = {0, 0, 0};
    int estimate = 0;
    // Once built (or while being built), the widget that holds its rows in a column.
    QWidget* widget = nullptr;
    bool built = false;

    // The height it takes at `width`: measured when built, else the estimate.
    int heightAt(int width) const
    {
        if (!built)
            return estimate;
        return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    }
};
