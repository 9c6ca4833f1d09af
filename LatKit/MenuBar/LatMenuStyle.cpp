#include "MenuBar/LatMenuStyle.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

class MenuStyle : public QProxyStyle
{
public:
    // Without a base style the proxy follows the application's style.
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item || item->menuItemType != QStyleOptionMenuItem::Separator
            || !item->text.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // Where Fusion draws its line: across the item, 5 in from each side, on its middle row.
        const QRect r = item->rect;
        constexpr int inset = 5;
        painter->save();
        LatSurface::fillHairline(*painter, QRectF(r.left() + inset, r.center().y(), r.width() - 2 * inset, 1),
                                 latMenuDivider(option->palette));
        painter->restore();
    }
};

} // namespace

void latStyleMenu(QMenu* menu)
{
    // One for every menu, kept by the application: a widget doesn't own its style, and may
    // still ask it for something while it is destroyed.
    static QPointer<MenuStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    menu->setStyle(style);
}

QColor latMenuFill(const QPalette& palette) { return palette.color(QPalette::Base).lighter(108); }

QColor latMenuDivider(const QPalette& palette)
{
    return LatTheme::mix(latMenuFill(palette), palette.color(QPalette::Text), 1.0 / 3);
}
