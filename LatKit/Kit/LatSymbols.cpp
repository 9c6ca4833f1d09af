/*
 * Turns symbol names into coloured pixmaps. A fixed table maps each name either to a Lucide SVG
 * resource, drawn as it is or with its first shape filled and the rest cut out of it, or to a
 * drawing function of its own. renderMask draws the chosen form in black on a 24-unit grid at the
 * wanted device size, with a stroke width taken from the font weight. pixmap tints that mask and
 * keeps the result in QPixmapCache under its name, side, weight and colour. paint asks for a
 * pixmap at the ratio of the device it really paints on and centres it on whole pixels.
 */
#include "Kit/LatSymbols.h"

#include "Core/Design/LatAppearance.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>

namespace {

// Drawings are made on Lucide's 24-unit grid, in black, with strokes `s` units wide; the
// colour comes afterwards.
using Drawing = void (*)(QPainter& p, qreal s);

enum class Style {
    outline, // the Lucide icon as it is
    filled,  // its first shape filled, the other shapes cut out of it (the ".fill" symbols)
    drawn,   // a drawing of our own, where no Lucide icon fits
};

// Entries with Style::drawn have no lucide file and a non-null draw. The others leave draw null,
// and renderMask calls draw only for the drawn style.
struct Symbol
{
    const char* name;
    const char* lucide; // file name in ":/Symbols", without ".svg"
    Style style = Style::outline;
    Drawing draw = nullptr;
};

// Each drawing sets this pen itself before stroking, because the painter reaches it with its
// default pen.
QPen strokePen(qreal s)
{
    QPen pen(Qt::black, s);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// DestinationOut clears the destination wherever the fill is opaque, whatever its colour. save and
// restore put the painter back in SourceOver for the strokes that follow.
void cutOut(QPainter& p, const QPainterPath& path)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.fillPath(path, Qt::black);
    p.restore();
}

QPainterPath disc(QPointF centre, qreal r)
{
    QPainterPath path;
    path.addEllipse(centre, r, r);
    return path;
}

// A ring from radius 10 in to 6.5 around a solid disc of radius 4.75: fill the outer disc, erase
// its middle, then fill the centre again.
void drawRecordFill(QPainter& p, qreal)
{
    p.fillPath(disc({12, 12}, 10), Qt::black);
    cutOut(p, disc({12, 12}, 6.5));
    p.fillPath(disc({12, 12}, 4.75), Qt::black);
}

// The arc starts at the top (12, 2) and turns 180° counterclockwise round the left side to (12,
// 22). Closing the subpath adds the vertical diameter, and the full circle is stroked over it.
void drawCircleLeftHalf(QPainter& p, qreal s)
{
    QPainterPath left;
    left.moveTo(12, 2);
    left.arcTo(QRectF(2, 2, 20, 20), 90, 180);
    left.closeSubpath();
    p.fillPath(left, Qt::black);
    p.setPen(strokePen(s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 10, 10);
}

// The filled half sits 3 units inside the outline on each side and meets the centre line x = 12.
void drawRectangleHalf(QPainter& p, qreal s, bool left)
{
    p.setPen(strokePen(s));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 4, 20, 16), 3, 3);
    const QRectF inset = left ? QRectF(5, 7, 7, 10) : QRectF(12, 7, 7, 10);
    QPainterPath half;
    half.addRoundedRect(inset, 1.5, 1.5);
    p.fillPath(half, Qt::black);
}

void drawRectangleLeftHalf(QPainter& p, qreal s) { drawRectangleHalf(p, s, true); }
void drawRectangleRightHalf(QPainter& p, qreal s) { drawRectangleHalf(p, s, false); }

void drawTwoDisplays(QPainter& p, qreal s)
{
    p.setPen(strokePen(s));
    p.setBrush(Qt::NoBrush);
    // The back display is stroked first so that the cut below can erase the part of it that the
    // front display covers. Only then is the front display stroked, so the cut never touches the
    // front display's own outline.
    p.drawRoundedRect(QRectF(8, 2.5, 14, 10), 2, 2);
    // The front display hides the back one where they overlap, with a gap as wide as a stroke.
    QPainterPath front;
    front.addRoundedRect(QRectF(2, 7.5, 15, 10.5).adjusted(-s, -s, s, s), 2 + s, 2 + s);
    cutOut(p, front);
    p.drawRoundedRect(QRectF(2, 7.5, 15, 10.5), 2, 2);
    p.drawLine(QPointF(9.5, 18), QPointF(9.5, 21.5));
    p.drawLine(QPointF(6.5, 21.5), QPointF(12.5, 21.5));
}

// The cut disc has radius 5 + s/2. At s = 2 it clears a radius of 6 around (18, 17.5), which takes
// in the rectangle's bottom-right corner at (19, 17.5), so the outline stops short of the badge.
// The plus arms reach 3 units each way.
void drawBadgePlus(QPainter& p, qreal s, bool titleBar)
{
    p.setPen(strokePen(s));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 3.5, 17, 14), 2, 2);
    if (titleBar)
        p.drawLine(QPointF(2, 7.5), QPointF(19, 7.5));
    const QPointF badge(18, 17.5);
    cutOut(p, disc(badge, 5 + s / 2));
    p.drawLine(badge + QPointF(0, -3), badge + QPointF(0, 3));
    p.drawLine(badge + QPointF(-3, 0), badge + QPointF(3, 0));
}

void drawWindowBadgePlus(QPainter& p, qreal s) { drawBadgePlus(p, s, true); }
void drawRectangleBadgePlus(QPainter& p, qreal s) { drawBadgePlus(p, s, false); }

// Every system-symbol name that the windows use.
const Symbol kSymbols[] = {
    // Arrows
    {"arrow.left", "arrow-left"},
    {"arrow.right", "arrow-right"},
    {"arrow.up", "arrow-up"},
    {"arrow.down", "arrow-down"},
    {"arrow.up.right", "arrow-up-right"},
    {"arrow.left.square", "square-arrow-left"},
    {"arrow.right.square", "square-arrow-right"},
    {"arrow.up.square", "square-arrow-up"},
    {"arrow.down.square", "square-arrow-down"},
    {"arrow.left.to.line", "arrow-left-to-line"},
    {"arrow.right.to.line", "arrow-right-to-line"},
    {"arrow.up.to.line", "arrow-up-to-line"},
    {"arrow.down.to.line", "arrow-down-to-line"},
    {"arrow.left.and.right", "move-horizontal"},
    {"arrow.up.and.down", "move-vertical"},
    {"arrow.left.arrow.right", "arrow-left-right"},
    {"arrow.right.and.line.vertical.and.arrow.left", "fold-horizontal"},
    {"arrow.up.left.and.arrow.down.right", "move-diagonal-2"},
    {"arrow.clockwise", "rotate-cw"},
    {"arrow.counterclockwise", "rotate-ccw"},
    {"arrow.triangle.2.circlepath", "refresh-cw"},
    {"chevron.left", "chevron-left"},
    // Marks and states
    {"checkmark", "check"},
    {"checkmark.circle.fill", "circle-check", Style::filled},
    {"checkmark.shield", "shield-check"},
    {"circle", "circle"},
    {"circle.lefthalf.filled", nullptr, Style::drawn, drawCircleLeftHalf},
    {"exclamationmark.circle", "circle-alert"},
    {"exclamationmark.triangle", "triangle-alert"},
    {"exclamationmark.triangle.fill", "triangle-alert", Style::filled},
    {"info.circle", "info"},
    {"record.circle.fill", nullptr, Style::drawn, drawRecordFill},
    {"xmark", "x"},
    {"plus", "plus"},
    {"number", "hash"},
    {"lock", "lock"},
    {"eye.slash", "eye-off"},
    {"power", "power"},
    // Windows and layout
    {"rectangle.split.3x1", "columns-3"},
    {"rectangle.3.group", "layout-panel-left"},
    {"rectangle.badge.plus", nullptr, Style::drawn, drawRectangleBadgePlus},
    {"rectangle.lefthalf.inset.filled", nullptr, Style::drawn, drawRectangleLeftHalf},
    {"rectangle.righthalf.inset.filled", nullptr, Style::drawn, drawRectangleRightHalf},
    {"macwindow.on.rectangle", "picture-in-picture-2"},
    {"macwindow.badge.plus", nullptr, Style::drawn, drawWindowBadgePlus},
    {"menubar.rectangle", "panel-top"},
    {"display.2", nullptr, Style::drawn, drawTwoDisplays},
    {"align.horizontal.center", "align-center-vertical"},
    {"viewfinder", "scan"},
    {"square.dashed", "square-dashed"},
    {"app.dashed", "square-dashed"},
    {"app.badge.checkmark", "square-check-big"},
    {"square.stack.3d.up", "layers"},
    {"plus.square.on.square", "copy-plus"},
    {"square.and.arrow.down", "import"},
    // Input and motion
    {"command", "command"},
    {"keyboard", "keyboard"},
    {"computermouse", "mouse"},
    {"cursorarrow.motionlines", "mouse-pointer"},
    {"cursorarrow.rays", "mouse-pointer-click"},
    {"hand.draw", "pointer"},
    {"hand.raised.fingers.spread", "hand"},
    {"speedometer", "gauge"},
    {"tortoise", "turtle"},
    {"hare", "rabbit"},
    {"wind", "wind"},
    // Things
    {"gearshape", "settings"},
    {"cpu", "cpu"},
    {"doc.text", "file-text"},
    {"folder", "folder"},
    {"paintpalette", "palette"},
    {"line.3.horizontal", "menu"},
    {"apple.logo", "apple"},
};

// The index is built once, on the first call, from the table's addresses. An unknown name gives
// null. If a name were listed twice, insert would keep the later entry.
const Symbol* find(const QString& name)
{
    static const QHash<QString, const Symbol*> index = [] {
        QHash<QString, const Symbol*> h;
        for (const Symbol& s : kSymbols)
            h.insert(QString::fromLatin1(s.name), &s);
        return h;
    }();
    return index.value(name, nullptr);
}

// Stroke width on the 24-unit grid: Lucide's 2 is a medium weight.
qreal strokeFor(QFont::Weight weight)
{
    // Weights outside Thin..Black are clamped first. For example, Normal (400) gives 1 + 300 / 800
    // × 2 = 1.75, and Bold (700) gives 2.5.
    const int w = std::clamp(int(weight), int(QFont::Thin), int(QFont::Black));
    return 1.0 + (w - 100) / 800.0 * 2.0; // 100 → 1.0, 500 → 2.0, 900 → 3.0
}

// The icon's SVG in black with the given stroke width; for the filled style, split into the
// first shape (filled) and the rest.
struct Svg
{
    QByteArray whole;
    QByteArray first;
    QByteArray rest;
};

// A missing resource gives an empty Svg, so nothing is drawn. Every currentColor becomes black,
// and every stroke-width attribute takes the width given. When splitting, head is the opening <svg
// …> tag, and only self-closing shape elements are collected. If the text can't be split, first
// and rest stay empty, and the filled style then draws nothing.
Svg loadSvg(const char* lucide, qreal stroke, bool split)
{
    QFile file(QStringLiteral(":/Symbols/%1.svg").arg(QLatin1String(lucide)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("currentColor"), QLatin1String("#000000"));
    text.replace(QRegularExpression(QStringLiteral("stroke-width=\"[0-9.]+\"")),
                 QStringLiteral("stroke-width=\"%1\"").arg(stroke));
    Svg svg;
    svg.whole = text.toUtf8();
    if (!split)
        return svg;
    const qsizetype open = text.indexOf(QLatin1String("<svg"));
    const qsizetype body = text.indexOf(QLatin1Char('>'), open) + 1;
    const qsizetype close = text.lastIndexOf(QLatin1String("</svg>"));
    // open is −1 when there is no <svg tag, and close falls before body when the closing tag is
    // missing or out of order. In either case only whole is filled in.
    if (open < 0 || body <= 0 || close < body)
        return svg;
    const QString head = text.mid(open, body - open);
    static const QRegularExpression shape(
        QStringLiteral("<(path|circle|rect|line|polyline|polygon|ellipse)\\b[^>]*/>"));
    QStringList shapes;
    for (auto it = shape.globalMatch(text.mid(body, close - body)); it.hasNext();)
        shapes << it.next().captured(0);
    if (shapes.isEmpty())
        return svg;
    QString first = shapes.takeFirst();
    // Inserting at the first space puts the fill attribute right after the tag name, e.g.
    // "<circle" becomes "<circle fill=…".
    first.insert(first.indexOf(QLatin1Char(' ')), QLatin1String(" fill=\"#000000\""));
    svg.first = (head + first + QLatin1String("</svg>")).toUtf8();
    svg.rest = (head + shapes.join(QString()) + QLatin1String("</svg>")).toUtf8();
    return svg;
}

void renderSvg(QPainter& p, const QByteArray& data)
{
    // Empty or unparsable data leaves the renderer invalid, and then nothing is drawn.
    QSvgRenderer renderer(data);
    if (renderer.isValid())
        renderer.render(&p, QRectF(0, 0, 24, 24));
}

// The symbol as an alpha mask (black), `side` device pixels square.
QImage renderMask(const Symbol& symbol, int side, QFont::Weight weight)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid onto side device pixels: a side of 18 scales by 0.75, and a side of 36
    // scales by 1.5.
    p.scale(side / 24.0, side / 24.0);
    const qreal stroke = strokeFor(weight);
    switch (symbol.style) {
    case Style::outline: renderSvg(p, loadSvg(symbol.lucide, stroke, false).whole); break;
    case Style::filled: {
        const Svg svg = loadSvg(symbol.lucide, stroke, true);
        renderSvg(p, svg.first);
        // The remaining shapes, in black, erase what they cover from the filled first shape, e.g.
        // the check mark out of its filled circle.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        renderSvg(p, svg.rest);
        break;
    }
    // Drawn symbols get the same weight-derived stroke as the SVG ones.
    case Style::drawn: symbol.draw(p, stroke); break;
    }
    return image;
}

} // namespace

QStringList LatSymbols::names()
{
    QStringList list;
    for (const Symbol& s : kSymbols)
        list << QString::fromLatin1(s.name);
    return list;
}

bool LatSymbols::contains(const QString& name) { return find(name) != nullptr; }

// The symbol's square is 1.2 times its point size: 15 points gives an 18-pixel box.
qreal LatSymbols::boxSide(qreal pointSize) { return pointSize * 1.2; }

QPixmap LatSymbols::pixmap(const QString& name, qreal pointSize, QFont::Weight weight, const QColor& color,
                           qreal devicePixelRatio)
{
    const Symbol* symbol = find(name);
    if (!symbol || pointSize <= 0)
        return {};
    // The side is in device pixels and at least 1: 13 points at 2× is 13 × 1.2 × 2 = 31.2, rounded
    // up to 32. The key holds this side, not the ratio, together with the colour as 8 hex digits
    // of its ARGB value.
    const int side = std::max(1, int(std::ceil(boxSide(pointSize) * devicePixelRatio)));
    const QString key
        = QStringLiteral("lat-symbol:%1:%2:%3:%4").arg(name).arg(side).arg(int(weight)).arg(color.rgba(), 8, 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    QImage image = renderMask(*symbol, side, weight);
    {
        QPainter p(&image);
        // SourceIn keeps the mask's alpha and replaces its colour, so antialiased edges keep their
        // partial coverage in the new colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    QPixmap result = QPixmap::fromImage(std::move(image));
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

void LatSymbols::paint(QPainter& painter, const QRectF& rect, const QString& name, qreal pointSize,
                       QFont::Weight weight, const QColor& color)
{
    // The device actually painted on: a widget rendered into an image paints through to the
    // image, whose scale may differ from the widget's screen.
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal dpr = device ? device->devicePixelRatioF() : 1.0;
    const QPixmap pm = pixmap(name, pointSize, weight, color, dpr);
    if (pm.isNull())
        return;
    // Logical size is device pixels divided by the ratio: a 32-pixel side at 2× takes up 16 × 16.
    const QSizeF size = QSizeF(pm.size()) / pm.devicePixelRatio();
    // Whole pixels, so the strokes stay as sharp as they were rendered.
    const QPointF topLeft(std::round(rect.center().x() - size.width() / 2),
                          std::round(rect.center().y() - size.height() / 2));
    painter.drawPixmap(QRectF(topLeft, size), pm, QRectF(pm.rect()));
}
