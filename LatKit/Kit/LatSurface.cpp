#include "Kit/LatSurface.h"

#include "Core/Design/LatAppearance.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <cstring>

namespace {

// Fills `path` a band of rows at a time. Qt hands a fill of more than about 96 runs of pixels
// to its thread pool in pieces: the hand-offs cost far more than the fill. Clipped to whole
// device rows, the bands cover exactly the pixels of one fill. (Used where a shape can't be
// copied from a picture; see paintShape.)
void fillPathInBands(QPainter& painter, const QPainterPath& path, const QColor& color, int band = 64)
{
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.isRotating() ? 0 : std::abs(toDevice.m22());
    const QRectF bounds = path.boundingRect();
    if (scale <= 0 || bounds.height() * scale <= band) {
        painter.fillPath(path, color);
        return;
    }
    // Band edges on whole device rows (from the device's own origin), so that no row is in
    // two bands and a translucent colour is never laid twice.
    const qreal origin = toDevice.dy();
    int first = int(std::floor(bounds.top() * scale + origin));
    int last = int(std::ceil(bounds.bottom() * scale + origin));
    // Only the rows the paint can reach: a card as tall as a list of thousands of rows is
    // painted a screenful at a time, not band by band down its whole height.
    QRect reach = painter.paintEngine() ? painter.paintEngine()->systemClip().boundingRect() : QRect();
    if (painter.hasClipping()) {
        const QRect clip = toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
        reach = reach.isEmpty() ? clip : reach & clip;
    }
    if (!reach.isEmpty()) {
        first = std::max(first, reach.top());
        last = std::min(last, reach.bottom() + 1);
    }
    for (int row = first; row < last; row += band) {
        painter.save();
        painter.setClipRect(QRectF(bounds.left() - 1, (row - origin) / scale, bounds.width() + 2, band / scale),
                            Qt::IntersectClip);
        painter.fillPath(path, color);
        painter.restore();
    }
}

// How far from each corner of a continuous rounded rectangle its edge is curved.
qreal cornerReach(const QRectF& rect, qreal radius)
{
    constexpr qreal reach = 1.52866483;
    return std::min(radius * reach, std::min(rect.width(), rect.height()) / 2) + 1;
}

enum class ShapeKind : quint8 {
    fill,
    ring,
};

// The continuous rounded rectangle of `rect` and `radius`, or for a ring the band between it
// and the same shape `width` inside it.
QPainterPath shapePath(ShapeKind kind, const QRectF& rect, qreal radius, qreal width)
{
    QPainterPath path = LatTheme::continuousRect(rect, radius);
    if (kind == ShapeKind::ring) {
        const QRectF inner = rect.adjusted(width, width, -width, -width);
        if (!inner.isEmpty())
            path.addPath(LatTheme::continuousRect(inner, std::max<qreal>(0, radius - width)));
        path.setFillRule(Qt::OddEvenFill);
    }
    return path;
}

// A shape as device pixels: its top rows (the upper corners), `middle` rows that are all
// alike (only the straight sides cross them), and its bottom rows. A tall shape keeps a few of
// its middle rows, drawn again as often as its height needs.
struct ShapePicture
{
    QImage image;
    int top = 0;
    int middle = 0;     // rows of the image that repeat
    int middleRows = 0; // rows of the whole shape between its top and bottom rows
    int bottom = 0;
};

// Fills the shape, copying it from a picture drawn once for its size, colour and place within
// a device pixel. Qt fills a shape through its thread pool as soon as one fill covers about 96
// runs of pixels (a 30-row outline has that many), and every page shows a dozen such shapes:
// handing them off cost more than drawing the whole page. A copy of a picture never goes to
// the pool, and costs less than filling the shape again.
void paintShape(QPainter& painter, ShapeKind kind, const QRectF& rect, qreal radius, qreal width, const QColor& color)
{
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    const bool plain = toDevice.type() <= QTransform::TxScale && scale > 0 && toDevice.m22() == scale
                       && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const QRectF device(rect.left() * scale + toDevice.dx(), rect.top() * scale + toDevice.dy(), rect.width() * scale,
                        rect.height() * scale);
    const QPoint origin(int(std::floor(device.left())), int(std::floor(device.top())));
    const QPointF phase = device.topLeft() - QPointF(origin);
    const QSize size(int(std::ceil(phase.x() + device.width())), int(std::ceil(phase.y() + device.height())));
    if (!plain || size.isEmpty() || size.width() > 4096 || size.height() > 4096) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        fillPathInBands(painter, shapePath(kind, rect, radius, width), color);
        painter.restore();
        return;
    }

    struct Key
    {
        double width, height, phaseX, phaseY, radius, stroke;
        quint64 color;
        quint8 kind;
    };
    Key key;
    std::memset(&key, 0, sizeof key); // the padding too: the key is compared as bytes
    key.width = device.width();
    key.height = device.height();
    key.phaseX = phase.x();
    key.phaseY = phase.y();
    key.radius = radius * scale;
    key.stroke = kind == ShapeKind::ring ? width * scale : 0;
    key.color = color.rgba64();
    key.kind = quint8(kind);
    const QByteArray keyBytes(reinterpret_cast<const char*>(&key), sizeof key);

    // Process-wide: every window shows the same few cards, pills and switches.
    static QHash<QByteArray, ShapePicture> pictures;
    static qint64 bytes = 0;
    auto found = pictures.constFind(keyBytes);
    if (found == pictures.constEnd()) {
        ShapePicture picture;
        const qreal reach = cornerReach(QRectF(QPointF(), device.size()), radius * scale);
        picture.top = std::min(size.height(), int(std::ceil(phase.y() + reach)) + 1);
        const int bottomStart = std::max(picture.top, int(std::floor(phase.y() + device.height() - reach)) - 1);
        picture.bottom = size.height() - bottomStart;
        picture.middleRows = bottomStart - picture.top;
        constexpr int keptMiddle = 32;
        picture.middle = std::min(picture.middleRows, keptMiddle);
        // Drawn as a shape shorter by the middle rows it leaves out: its corners are the same.
        const qreal dropped = picture.middleRows - picture.middle;
        picture.image = QImage(size.width(), size.height() - int(dropped), QImage::Format_ARGB32_Premultiplied);
        picture.image.fill(Qt::transparent);
        QPainter p(&picture.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(phase);
        p.scale(scale, scale);
        const QRectF local(0, 0, rect.width(), rect.height() - dropped / scale);
        // In narrow bands: a row across a corner can hold a dozen runs of pixels.
        fillPathInBands(p, shapePath(kind, local, radius, width), color, 8);
        p.end();
        if (bytes > 16 << 20) {
            pictures.clear(); // far more shapes than any window shows
            bytes = 0;
        }
        bytes += picture.image.sizeInBytes();
        found = pictures.insert(keyBytes, picture);
    }

    // Copied in device pixels, placed through the painter's own transform.
    const ShapePicture& picture = *found;
    const QImage& image = picture.image;
    const auto copyRows = [&](int toRow, int fromRow, int rows) {
        const QRectF target((origin.x() - toDevice.dx()) / scale, (origin.y() + toRow - toDevice.dy()) / scale,
                            image.width() / scale, rows / scale);
        painter.drawImage(target, image, QRectF(0, fromRow, image.width(), rows));
    };
    if (picture.middleRows == picture.middle) {
        copyRows(0, 0, image.height());
        return;
    }
    copyRows(0, 0, picture.top);
    for (int row = 0; row < picture.middleRows; row += picture.middle)
        copyRows(picture.top + row, picture.top, std::min(picture.middle, picture.middleRows - row));
    copyRows(picture.top + picture.middleRows, picture.top + picture.middle, picture.bottom);
}

// Whether `area` lies clear of the four curved corners of the shape of `rect` and `radius`.
bool clearOfCorners(const QRect& area, const QRectF& rect, qreal radius)
{
    const qreal reach = cornerReach(rect, radius);
    const QRectF corner(0, 0, reach, reach);
    for (const QPointF& at : {rect.topLeft(), QPointF(rect.right() - reach, rect.top()),
                              QPointF(rect.left(), rect.bottom() - reach), rect.bottomRight() - QPointF(reach, reach)})
        if (corner.translated(at).intersects(QRectF(area)))
            return false;
    return true;
}

enum class SurfaceKind {
    card,
    panel,
    windowBackground,
};

// The border of a surface, drawn by a child that stays above the view's other children, so
// content that reaches the edge doesn't hide it.
class SurfaceBorder : public QWidget
{
public:
    SurfaceBorder(QWidget* view, SurfaceKind kind, qreal radius) : QWidget(view), m_kind(kind), m_radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(view->rect());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor color = m_kind == SurfaceKind::panel ? QColor(LatTheme::panelLine) : QColor(LatTheme::line);
        const QRect area = event->rect();
        const QRectF bounds(rect());
        // Something inside moved (a status dot's ping, a preview's frame): only the straight
        // edges can be in the way, as whole pixels, or nothing at all.
        if (clearOfCorners(area, bounds, m_radius)) {
            const QRect inside = rect().adjusted(1, 1, -1, -1);
            if (inside.contains(area))
                return;
            QPainter p(this);
            p.setClipRect(area);
            for (const QRect& edge : {QRect(0, 0, width(), 1), QRect(0, height() - 1, width(), 1),
                                      QRect(0, 0, 1, height()), QRect(width() - 1, 0, 1, height())})
                p.fillRect(edge, color);
            return;
        }
        QPainter p(this);
        LatSurface::strokeBorder(p, bounds, m_radius, color);
    }

private:
    SurfaceKind m_kind;
    qreal m_radius;
};

// Paints a surface behind a view: a paint-event filter that fills before the view paints
// itself, and a border child on top.
class SurfaceDecoration : public QObject
{
public:
    static constexpr const char* objectNameTag = "latSurface";

    SurfaceDecoration(QWidget* view, SurfaceKind kind, qreal radius)
        : QObject(view), m_view(view), m_kind(kind), m_radius(radius)
    {
        setObjectName(QLatin1String(objectNameTag));
        if (kind != SurfaceKind::windowBackground) {
            m_border = new SurfaceBorder(view, kind, radius);
            m_border->show();
        }
        view->installEventFilter(this);
        connect(&LatAppearance::shared(), &LatAppearance::changed, this, [this] {
            if (m_view)
                m_view->update();
        });
        view->update();
    }

    ~SurfaceDecoration() override
    {
        if (m_view)
            m_view->removeEventFilter(this);
        delete m_border;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view)
            return false;
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter p(m_view);
            const QRectF r(m_view->rect());
            const QRect area = static_cast<QPaintEvent*>(event)->rect();
            // Away from the corners the surface is one flat colour: no path to fill.
            const bool flat = clearOfCorners(area, r, m_radius);
            switch (m_kind) {
            case SurfaceKind::card:
                if (flat)
                    p.fillRect(area & m_view->rect(), LatTheme::raised.resolve());
                else
                    LatSurface::fill(p, r, m_radius, LatTheme::raised);
                break;
            case SurfaceKind::panel:
                if (flat)
                    p.fillRect(area & m_view->rect(), LatTheme::panel.resolve());
                else
                    LatSurface::fill(p, r, m_radius, LatTheme::panel);
                break;
            case SurfaceKind::windowBackground:
                LatSurface::fillRect(p, static_cast<QPaintEvent*>(event)->rect(), LatTheme::bg);
                break;
            }
            break;
        }
        case QEvent::Resize:
            if (m_border)
                m_border->setGeometry(m_view->rect());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildPolished: keepBorderOnTop(); break;
        default: break;
        }
        return false;
    }

private:
    void keepBorderOnTop()
    {
        if (!m_border)
            return;
        const QObjectList& children = m_view->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if (auto* w = qobject_cast<QWidget*>(*it)) {
                if (w != m_border)
                    m_border->raise();
                return;
            }
        }
    }

    QPointer<QWidget> m_view;
    QPointer<SurfaceBorder> m_border;
    SurfaceKind m_kind;
    qreal m_radius;
};

QWidget* decorate(QWidget* view, SurfaceKind kind, qreal radius)
{
    if (!view)
        return view;
    // A later surface replaces an earlier one.
    for (QObject* child : view->children()) {
        if (child->objectName() == QLatin1String(SurfaceDecoration::objectNameTag)
            && dynamic_cast<SurfaceDecoration*>(child)) {
            delete child;
            break;
        }
    }
    new SurfaceDecoration(view, kind, radius);
    return view;
}

} // namespace

void LatSurface::fill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    if (rect.isEmpty())
        return;
    paintShape(painter, ShapeKind::fill, rect, radius, 0, color);
}

void LatSurface::strokeBorder(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width)
{
    if (rect.adjusted(width / 2, width / 2, -width / 2, -width / 2).isEmpty())
        return;
    // The band between the shape and the same shape `width` inside it, filled: the pixels a
    // pen of that width along the shape inset by half of it would cover, without stroking a
    // path (the stroker cost more than the rest of a small control's paint).
    paintShape(painter, ShapeKind::ring, rect, radius, width, color);
}

void LatSurface::drawImageInBands(QPainter& painter, const QPointF& at, const QImage& image)
{
    constexpr int band = 64;
    const qreal dpr = image.devicePixelRatio();
    for (int top = 0; top < image.height(); top += band) {
        const QRect source(0, top, image.width(), std::min(band, image.height() - top));
        painter.drawImage(QRectF(at + QPointF(0, top / dpr), QSizeF(source.size()) / dpr), image, source);
    }
}

void LatSurface::fillRect(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // A translucent fill is one run of pixels per row: more than 96 rows at once would go to
    // Qt's thread pool.
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.isRotating() ? 0 : std::abs(toDevice.m22());
    constexpr int band = 64;
    if (scale <= 0 || rect.height() * scale <= band) {
        painter.fillRect(rect, color);
        return;
    }
    // Band edges on whole device rows, so that no row is laid twice.
    const qreal origin = toDevice.dy();
    const int first = int(std::floor(rect.top() * scale + origin));
    const int last = int(std::ceil(rect.bottom() * scale + origin));
    for (int row = first; row < last; row += band) {
        const qreal top = std::max(rect.top(), (row - origin) / scale);
        const qreal bottom = std::min(rect.bottom(), (row + band - origin) / scale);
        painter.fillRect(QRectF(rect.left(), top, rect.width(), bottom - top), color);
    }
}

void LatSurface::fillHairline(QPainter& painter, const QRectF& line, const QColor& color, bool fromEnd)
{
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || line.isEmpty()) {
        painter.fillRect(line, color);
        return;
    }
    const QRectF device = toDevice.mapRect(line);
    // Halves round up, as Qt rounds a widget's edges to device pixels.
    auto nearest = [](qreal v) { return std::floor(v + 0.5); };
    // As many whole device pixels as fit in the line wherever it lies: a 1-pixel widget at 1.5×
    // gets one device row at an odd place and two at an even one, and can't paint outside them.
    auto whole = [](qreal v) { return std::max<qreal>(1, std::floor(v + 1e-6)); };
    QRectF snapped(QPointF(nearest(device.left()), nearest(device.top())),
                   QPointF(nearest(device.right()), nearest(device.bottom())));
    if (line.width() >= line.height()) {
        const qreal thickness = whole(device.height());
        if (fromEnd)
            snapped.setTop(snapped.bottom() - thickness);
        else
            snapped.setHeight(thickness);
    } else {
        const qreal thickness = whole(device.width());
        if (fromEnd)
            snapped.setLeft(snapped.right() - thickness);
        else
            snapped.setWidth(thickness);
    }
    painter.fillRect(toDevice.inverted().mapRect(snapped), color);
}

qreal LatSurface::deviceScale(const QPainter& painter)
{
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m11() == toDevice.m22())
        return toDevice.m11();
    return painter.device() ? painter.device()->devicePixelRatioF() : 1;
}

void LatSurface::paintCard(QPainter& painter, const QRectF& rect, qreal radius)
{
    fill(painter, rect, radius, LatTheme::raised);
    strokeBorder(painter, rect, radius, LatTheme::line);
}

void LatSurface::paintPanel(QPainter& painter, const QRectF& rect, qreal radius)
{
    fill(painter, rect, radius, LatTheme::panel);
    strokeBorder(painter, rect, radius, LatTheme::panelLine);
}

QWidget* latCard(QWidget* view, qreal cornerRadius) { return decorate(view, SurfaceKind::card, cornerRadius); }
QWidget* latGlassCard(QWidget* view, qreal cornerRadius) { return latCard(view, cornerRadius); }
QWidget* latPanel(QWidget* view, qreal cornerRadius) { return decorate(view, SurfaceKind::panel, cornerRadius); }
QWidget* latWindowBackground(QWidget* view) { return decorate(view, SurfaceKind::windowBackground, 0); }
