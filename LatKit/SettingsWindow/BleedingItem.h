#pragma once

#include <QRect>
#include <QWidgetItem>

// A layout item that widens its widget past a card's inner padding on both sides, edge to edge:
// a SettingsGroup's dividers run through the padding while the rows keep their inset, and a block
// whose own rows put the padding back can do the same. The widget's height for a width is asked
// at the width it is really given.
class BleedingItem : public QWidgetItem
{
public:
    BleedingItem(QWidget* widget, int bleed) : QWidgetItem(widget), m_bleed(bleed) {}
    void setGeometry(const QRect& rect) override { QWidgetItem::setGeometry(rect.adjusted(-m_bleed, 0, m_bleed, 0)); }
    int heightForWidth(int width) const override { return QWidgetItem::heightForWidth(width + 2 * m_bleed); }

private:
    int m_bleed;
};
