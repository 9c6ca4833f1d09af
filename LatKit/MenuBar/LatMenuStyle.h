#pragma once

#include <QColor>

class QMenu;
class QPalette;

// The status item's menus in Fusion's look, with dividers people can see. Fusion draws a
// divider in its frame colour made lighter, which in dark is all but the menu's own fill
// (1.06:1). Here a divider is the text colour mixed into the menu's fill by a third, as
// desktops draw theirs (Breeze mixes a quarter of the text into the window colour): the line
// keeps one weight in light and dark, about 2.1:1 against the fill in light and 2.9:1 in dark.
// It is one hairline of whole device pixels at any scale.
void latStyleMenu(QMenu* menu);

// The fill Fusion gives a menu, and the divider drawn on it, for a menu's palette.
QColor latMenuFill(const QPalette& palette);
QColor latMenuDivider(const QPalette& palette);
