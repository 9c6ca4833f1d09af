#pragma once

#include "Kit/LatListLayout.h"

#include <QList>

class AppRuleBlock;

// The App Rules list's layout: the blocks one below the other, each built one's widget placed
// at the sum of the heights above it. A pass costs a sum over the blocks and the built blocks'
// own layouts, and it holds layout items for the built blocks only. It owns the blocks, so
// that blocks replaced by new ones go with the layout items of their widgets.
class AppRuleListLayout : public LatListLayout
{
public:
    explicit AppRuleListLayout(QWidget* list);
    ~AppRuleListLayout() override;

    // Takes `blocks` in place of the ones it had, which it deletes with their items (not their
    // widgets).
    void setBlocks(QList<AppRuleBlock*> blocks);

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override { return sizeHint(); }
    void invalidate() override;
    void setGeometry(const QRect& rect) override;

private:
    int width() const;

    QList<AppRuleBlock*> m_blocks;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};
