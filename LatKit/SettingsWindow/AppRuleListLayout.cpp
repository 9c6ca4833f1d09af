/*
 * Lays out the App Rules blocks top to bottom and caches their summed height for one width, so
 * repeated height-for-width queries cost a single sum until the width changes or the layout is
 * invalidated. setGeometry walks the same heights to give each built block's widget its place.
 */
#include "SettingsWindow/AppRuleListLayout.h"

#include "SettingsWindow/AppRuleBlock.h"

#include <QWidget>
#include <utility>

AppRuleListLayout::AppRuleListLayout(QWidget* list) : LatListLayout(list)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AppRuleListLayout::~AppRuleListLayout() { qDeleteAll(m_blocks); }

void AppRuleListLayout::setBlocks(QList<AppRuleBlock*> blocks)
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
    qDeleteAll(std::exchange(m_blocks, std::move(blocks)));
    invalidate();
}

int AppRuleListLayout::heightForWidth(int width) const
{
    // The cache holds one width only; invalidate sets it to -1, so the next query always sums
    // again.
    if (width != m_measuredWidth) {
        m_measuredWidth = width;
        m_measuredHeight = 0;
        for (const AppRuleBlock* block : m_blocks)
            m_measuredHeight += block->heightAt(width);
    }
    return m_measuredHeight;
}

QSize AppRuleListLayout::sizeHint() const { return {0, heightForWidth(width())}; }

void AppRuleListLayout::invalidate()
{
    m_measuredWidth = -1;
    LatListLayout::invalidate();
}

void AppRuleListLayout::setGeometry(const QRect& rect)
{
    LatListLayout::setGeometry(rect);
    int y = rect.top();
    for (const AppRuleBlock* block : m_blocks) {
        const int height = block->heightAt(rect.width());
        // A block not built has no widget, but y still moves past its estimated height, so the
        // blocks below land where they would with it built.
        if (block->widget)
            block->widget->setGeometry(rect.left(), y, rect.width(), height);
        y += height;
    }
}

int AppRuleListLayout::width() const
{
    const QWidget* list = parentWidget();
    return list && list->width() > 0 ? list->width() : 500;
}
