#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>
#include <optional>

class QPainter;

// The status item's picture: the three bars of the brand mark at a bar height of 13, the
// current workspace number to their right when one is known, and a badge dot over the third
// bar while the set-up needs attention. Like a template image it is black and only its alpha
// matters; tinted() colours it for the tray, since Linux trays have no template images.
//
// A value: it keeps what it shows and draws itself anew at any scale, so it is sharp on every
// screen. Lengths are device-independent pixels, y downwards (the 18-pixel height flips the
// bottom-up layout of the mark).
class LatMenuBarImage
{
public:
    QSizeF size() const { return {m_width, 18}; }
    QString accessibilityDescription() const { return m_description; }
    // Where the number's text starts, and its measured width; 0 without a number.
    qreal numberX() const;
    qreal numberWidth() const { return m_textWidth; }

    void draw(QPainter& painter) const;
    // The picture at `scale` device pixels per pixel, black on transparent.
    QImage render(qreal scale = 1) const;
    // The picture in `color` at 1x and 2x, for the tray.
    QIcon tinted(const QColor& color) const;

private:
    friend struct LatMenuBarIcon;
    bool m_badge = false;
    QString m_number;
    QFont m_font;
    qreal m_textWidth = 0;
    qreal m_textHeight = 0;
    qreal m_width = 0;
    QString m_description;
};

struct LatMenuBarIcon
{
    static constexpr qreal imageHeight = 18;
    static constexpr qreal markWidth = 17.875;
    static constexpr qreal numberGap = 4;
    static constexpr qreal rightMargin = 2;

    // The picture for `workspace` (none: no number) and `badge`; a new value every call.
    static LatMenuBarImage image(std::optional<int> workspace, bool badge);
    // No number and no badge.
    static LatMenuBarImage image();

    // Geist Mono 12 semibold, else the system's fixed-pitch font at that size and weight.
    static QFont numberFont();
};
