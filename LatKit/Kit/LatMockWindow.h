#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <array>

class QPainter;

// One mock window of the pictures that show windows (the Layout preview's row, the Workspaces
// picture's front row): a surface in the appearance's window colour (lighter when focused), a
// 10-high title bar with three lights (coloured on the focused window), four text lines below
// it when `showsBody` (their lengths vary with `hue`), darkened when `dimmed`, a soft shadow
// below, and a border inside its continuous corners (radius 5): `accent` 1.5 wide when focused
// and outlined, else a faint black line. The amounts are 0..1 so that a picture can fade
// between states: 1 for `focused` is the focused window, 1 for `outlined` draws the outline
// (on the focused window only), 1 for `dimmed` darkens it.
struct LatMockWindow
{
    qreal focused = 0;
    int hue = 0;
    qreal outlined = 0;
    qreal dimmed = 0;
    bool showsBody = true;
    // The outline's colour: the picture's accent.
    QColor accent;

    static constexpr qreal cornerRadius = 5;
    static constexpr qreal titleBarHeight = 10;

    // The window's surface for the appearance (dark or light), `focused` of the way from the
    // other windows' colour to the focused one's.
    static QColor surface(bool dark, qreal focused);
    // How far (in points) the text line `line` (0..3) of window `hue` stops short of the body's
    // right edge.
    static qreal lineTrailing(int line, int hue);

    // Draws the window (shadow, surface, title bar, body, dimming, border) into `rect`, on a
    // painter that antialiases.
    void paint(QPainter& painter, const QRectF& rect, bool dark) const;
    // The window of `size` with its shadow on a clear picture, the window `imageMargin` in from
    // the top left.
    QImage image(QSizeF size, bool dark, qreal dpr) const;
    static constexpr qreal imageMargin = 12;
};
