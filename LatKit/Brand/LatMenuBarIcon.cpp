/*
 * Builds the status item's picture as a LatMenuBarImage value and draws it on demand. image()
 * measures the optional workspace number in the mono font and fixes the total width and the spoken
 * description. draw() later paints the bars, the badge and the number from those stored values.
 * Positions are kept bottom-up and turned into the 18-high, y-down image by rect(). render()
 * rasterises the picture at any scale onto transparent, and tinted() recolours 1x and 2x renders
 * while keeping only their alpha.
 */
#include "Brand/LatMenuBarIcon.h"

#include "Core/Design/LatTheme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

// The bars and the badge, laid out bottom-up as the mark is designed and flipped into the
// image's y-down space by rect().
constexpr qreal kBarBottom = 3;
constexpr qreal kBarHeight = 13;
constexpr qreal kBarRadius = 1.21875;
constexpr qreal kLeft = 1;

struct Bar
{
    qreal x; // within the mark
    qreal width;
    qreal alpha;
};
constexpr Bar kBars[] = {
    {0, 4.0625, 0.5},
    {5.6875, 6.5, 1.0},
    {13.8125, 4.0625, 0.5},
};

constexpr qreal kBadgeCentreX = LatMenuBarIcon::markWidth - 1; // 16.875
constexpr qreal kBadgeCentreY = 14.5;                          // from the bottom
constexpr qreal kKnockOutDiameter = 9;
constexpr qreal kDotDiameter = 6;

QRectF rect(qreal x, qreal yFromBottom, qreal w, qreal h)
{
    // The flip: with a height of 18, a bar whose bottom is 3 and height is 13 gets a top of 18 - 3
    // - 13 = 2.
    return QRectF(x, LatMenuBarIcon::imageHeight - yFromBottom - h, w, h);
}

QRectF circle(qreal diameter)
{
    // Circles are centred on the badge point; the 6-wide dot spans x 13.875–19.875 and y 0.5–6.5
    // in the image.
    return rect(kBadgeCentreX - diameter / 2, kBadgeCentreY - diameter / 2, diameter, diameter);
}

QColor black(qreal alpha)
{
    QColor c(Qt::black);
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

QFont LatMenuBarIcon::numberFont() { return LatTheme::mono(12, QFont::DemiBold); }

LatMenuBarImage LatMenuBarIcon::image() { return image(std::nullopt, false); }

LatMenuBarImage LatMenuBarIcon::image(std::optional<int> workspace, bool badge)
{
    LatMenuBarImage img;
    img.m_badge = badge;
    // Without a number, the width is ceil(17.875) + 2 = 20.
    qreal content = markWidth;
    if (workspace) {
        img.m_number = QString::number(*workspace);
        img.m_font = numberFont();
        const QFontMetricsF fm(img.m_font);
        img.m_textWidth = fm.horizontalAdvance(img.m_number);
        img.m_textHeight = fm.height();
        // With a number, the text, the gap and the mark widths are summed, so the width grows with
        // the digit count.
        content = std::ceil(img.m_textWidth) + numberGap + markWidth;
    }
    img.m_width = std::ceil(content) + rightMargin;

    img.m_description = QStringLiteral("Lattimo");
    if (workspace)
        img.m_description += QStringLiteral(", workspace ") + img.m_number;
    if (badge)
        img.m_description += QStringLiteral(", setup needs attention");
    return img;
}

qreal LatMenuBarImage::numberX() const
{
    // With a number, this is 1 + 17.875 + 4 = 22.875: the number sits to the right of the mark.
    return m_number.isEmpty() ? 0 : kLeft + LatMenuBarIcon::markWidth + LatMenuBarIcon::numberGap;
}

void LatMenuBarImage::draw(QPainter& p) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Bar& bar : kBars) {
        QPainterPath path;
        path.addRoundedRect(rect(kLeft + bar.x, kBarBottom, bar.width, kBarHeight), kBarRadius, kBarRadius);
        p.fillPath(path, black(bar.alpha));
    }
    if (m_badge) {
        // A clear disc notches the bars, then the dot sits in it with a clear ring around.
        QPainterPath knockOut;
        knockOut.addEllipse(circle(kKnockOutDiameter));
        // Clear turns the bar pixels under the disc fully transparent. SourceOver is restored
        // before the dot is filled; otherwise the dot would erase rather than paint.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(knockOut, Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPainterPath dot;
        dot.addEllipse(circle(kDotDiameter));
        p.fillPath(dot, Qt::black);
    }
    if (!m_number.isEmpty()) {
        const QFontMetricsF fm(m_font);
        // The number is centred on its measured line height, and its baseline then lies one ascent
        // below that top.
        const qreal top = (LatMenuBarIcon::imageHeight - m_textHeight) / 2;
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(m_font);
        p.setPen(Qt::black);
        p.drawText(QPointF(numberX(), top + fm.ascent()), m_number);
    }
    p.restore();
}

QImage LatMenuBarImage::render(qreal scale) const
{
    // Pixel sizes round up; a width of 20 at scale 2 gives 40 × 36.
    const QSize pixels(int(std::ceil(m_width * scale)), int(std::ceil(LatMenuBarIcon::imageHeight * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // With the device pixel ratio set, draw() keeps working in device-independent pixels at every
    // scale.
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    draw(p);
    return image;
}

QIcon LatMenuBarImage::tinted(const QColor& color) const
{
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        QImage image = render(scale);
        QPainter p(&image);
        // SourceIn keeps each pixel's existing alpha and replaces its colour. size() is in
        // device-independent pixels, which covers the whole image under the ratio set in render().
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), size()), color);
        // The painter is ended before the image is copied into a pixmap.
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
