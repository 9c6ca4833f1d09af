#include "Onboarding/StripIllustration.h"

#include "Kit/LatViewKit.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// TODO: OnboardingPanel — the mock-panel colours, until the shared ones can be used.
const QColor panelWindow = QColor::fromRgb(0x242322);
const QColor panelWindowBar = QColor::fromRgb(0x2E2D2B);
const QColor panelAccent = QColor::fromRgb(0xE07A4A);

constexpr std::array<QRgb, 3> trafficLights{0xFF5F57, 0xFEBC2E, 0x28C840};

QColor withAlpha(const QColor& color, qreal alpha)
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0) * color.alphaF()));
    return c;
}

QColor white(qreal alpha) { return withAlpha(Qt::white, alpha); }

qreal lerp(qreal from, qreal to, qreal t) { return from + (to - from) * t; }

QRectF lerp(const QRectF& from, const QRectF& to, qreal t)
{
    return QRectF(lerp(from.x(), to.x(), t), lerp(from.y(), to.y(), t), lerp(from.width(), to.width(), t),
                  lerp(from.height(), to.height(), t));
}

bool reduceMotion() { return LatReduceMotionService::shared().isOn(); }

qreal tileCorner(QSizeF size) { return std::min({0.12 * size.width(), 0.06 * size.height(), 7.0}); }

// MARK: - Shadows

// The two shadows a tile casts: black at `alpha`, blurred by `radius`, moved down by `offset`.
struct ShadowStyle
{
    qreal alpha, radius, offset;
};
constexpr ShadowStyle plainShadow{0.3, 4, 2};
constexpr ShadowStyle focusedShadow{0.5, 10, 5};
// Room around a tile's picture for the larger shadow.
constexpr qreal imageMargin = 24;

// Three box blurs of the alpha channel, about a Gaussian of `sigma` pixels.
void blurAlpha(QImage& image, qreal sigma)
{
    const int w = image.width(), h = image.height();
    const int r = std::max(1, int(std::lround(std::sqrt(4 * sigma * sigma + 1)))) / 2;
    std::vector<int> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, count = horizontal ? h : w;
        for (int k = 0; k < count; ++k) {
            auto px = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(k))[i]
                                  : reinterpret_cast<QRgb*>(image.scanLine(i))[k];
            };
            for (int i = 0; i < n; ++i)
                line[size_t(i)] = qAlpha(px(i));
            int sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += (i >= 0 && i < n) ? line[size_t(i)] : 0;
            for (int i = 0; i < n; ++i) {
                px(i) = qRgba(0, 0, 0, sum / (2 * r + 1));
                const int out = i - r, in = i + r + 1;
                sum += (in < n ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

// A blurred rounded rectangle cut in nine: the corners drawn as they are, the edges stretched.
// Made once per blur, corner and scale, so a tile of any size gets its shadow without a blur.
struct ShadowPatch
{
    QImage image;
    qreal margin = 0; // points from the tile's edge to the patch's edge
    qreal slice = 0;  // points of a corner piece
};

const ShadowPatch& shadowPatch(qreal radius, int corner, qreal dpr)
{
    static QHash<QList<int>, ShadowPatch> cache;
    const QList<int> key{int(radius * 10), corner, int(dpr * 100)};
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    ShadowPatch patch;
    patch.margin = std::ceil(radius * 1.5) + 1;
    patch.slice = patch.margin + std::ceil(corner * 1.53) + 1;
    const qreal side = 2 * patch.slice + 2;
    const int pixels = int(std::ceil(side * dpr));
    QImage image(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.fillPath(LatTheme::continuousRect(
                       QRectF(patch.margin, patch.margin, side - 2 * patch.margin, side - 2 * patch.margin), corner),
                   Qt::black);
    }
    // A shadow's radius is about two standard deviations of its blur.
    blurAlpha(image, radius / 2 * dpr);
    patch.image = image;
    return *cache.insert(key, patch);
}

void drawShadow(QPainter& painter, const QRectF& rect, const ShadowStyle& style, qreal strength, qreal dpr)
{
    const qreal alpha = style.alpha * strength;
    if (alpha <= 0.004)
        return;
    const ShadowPatch& patch = shadowPatch(style.radius, int(std::lround(tileCorner(rect.size()))), dpr);
    const QRectF target
        = rect.adjusted(-patch.margin, -patch.margin, patch.margin, patch.margin).translated(0, style.offset);
    const qreal sx = std::min(patch.slice, target.width() / 2), sy = std::min(patch.slice, target.height() / 2);
    const qreal full = patch.image.width();
    const qreal us = std::min(patch.slice * dpr, full / 2);
    const qreal xs[] = {target.left(), target.left() + sx, target.right() - sx, target.right()};
    const qreal ys[] = {target.top(), target.top() + sy, target.bottom() - sy, target.bottom()};
    const qreal uv[] = {0, us, full - us, full};
    painter.save();
    painter.setOpacity(painter.opacity() * alpha);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The middle lies under the tile, which is opaque.
            if (row == 1 && col == 1)
                continue;
            const QRectF t(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1]));
            if (t.width() <= 0 || t.height() <= 0)
                continue;
            painter.drawImage(t, patch.image, QRectF(QPointF(uv[col], uv[row]), QPointF(uv[col + 1], uv[row + 1])));
        }
    painter.restore();
}

// MARK: - Accessibility

// One picture to a screen reader: its name, nothing inside.
class StripAccessible : public QAccessibleWidget
{
public:
    explicit StripAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* stripAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("StripIllustration") && object && object->isWidgetType())
        return new StripAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

// MARK: - Arithmetic

StripIllustration::Layout StripIllustration::layout(QSizeF size, const Params& params)
{
    const qreal W = size.width(), H = size.height(), pad = params.padding;
    const qreal vw = std::max(params.viewportRatio * W, 1.0);
    const qreal inset = params.detailed ? std::max(0.045 * H, 3.0) : 0;
    const qreal y = pad + inset;
    const qreal h = std::max(H - inset - 2 * pad, 4.0);

    Layout result;
    result.frames.reserve(params.windows.size());
    qreal x = pad;
    for (const StripItem& item : params.windows) {
        const qreal w = std::max(item.width * (vw - pad) - pad, 4.0);
        result.frames.append(QRectF(x, y, w, h));
        x += w + pad;
    }
    result.stripEnd = x;
    result.viewport = QRectF((W - vw) * 0.5, 0, vw, H);
    return result;
}

qreal StripIllustration::targetScroll(qreal current, const Layout& layout, const Params& params)
{
    const int index = params.focusedIndex;
    if (index < 0 || index >= layout.frames.size())
        return 0;
    const QRectF& f = layout.frames[index];
    const qreal vw = layout.viewport.width(), pad = params.padding;
    qreal t = current;
    if (params.centersFocus) {
        t = f.center().x() - 0.5 * vw;
    } else {
        const qreal left = f.left() - pad;
        if (2 * pad + f.width() >= vw || current > left)
            t = left;
        else if (f.right() + pad > current + vw)
            t = f.right() + pad - vw;
    }
    return std::min(std::max(t, 0.0), std::max(layout.stripEnd - vw, 0.0));
}

int StripIllustration::tintIndex(int tint)
{
    const int n = int(tints.size());
    return (tint % n + n) % n;
}

QColor StripIllustration::tint(int tint) { return QColor::fromRgb(tints[size_t(tintIndex(tint))]); }

bool StripIllustration::showsChrome(QSizeF size, bool detailed)
{
    return detailed && size.width() > 28 && size.height() > 28;
}

bool StripIllustration::showsTitle(qreal width) { return width > 60; }

QPainterPath StripIllustration::topBarPath(const QRectF& rect, qreal corner)
{
    const qreal r = std::max(std::min({corner, rect.height(), rect.width() / 2}), 0.0);
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + r, rect.top()));
    path.lineTo(rect.right() - r, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r));
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

void StripIllustration::paintTile(QPainter& painter, const QRectF& rect, const QColor& tint, qreal focus, bool detailed)
{
    const qreal w = rect.width(), h = rect.height();
    const qreal f = std::clamp(focus, 0.0, 1.0);
    const qreal c = tileCorner(rect.size());
    const QPainterPath shape = LatTheme::continuousRect(rect, c);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(shape, panelWindow);

    if (showsChrome(rect.size(), detailed)) {
        const qreal hb = std::min(std::max(0.13 * h, 9.0), 18.0);
        const qreal d = std::min(std::max(0.36 * hb, 2.5), 6.0);
        const qreal p = std::min(std::max(0.07 * w, 5.0), 12.0);

        // Title bar: the bar's own rounded top comes from the tile's shape.
        const QRectF bar(rect.left(), rect.top(), w, hb);
        QPainterPath barPath;
        barPath.addRect(bar);
        painter.fillPath(shape.intersected(barPath), panelWindowBar);

        // One row, spacing 0.7 d: three lights, a spacer, then (wide tiles) icon, title, spacer.
        const qreal spacing = 0.7 * d;
        const qreal inner = w - 1.6 * p;
        qreal x = rect.left() + 0.8 * p;
        const qreal cy = bar.center().y();
        for (size_t i = 0; i < trafficLights.size(); ++i) {
            const QColor lit = QColor::fromRgb(trafficLights[i]);
            painter.setBrush(f <= 0 ? white(0.16) : f >= 1 ? lit : LatTheme::mix(white(0.16), lit, f));
            painter.drawEllipse(QRectF(x, cy - d / 2, d, d));
            x += d + spacing;
        }
        if (showsTitle(w)) {
            const qreal icon = 1.6 * d;
            const qreal titleWidth = std::min(0.22 * w, 40.0);
            const qreal titleHeight = std::max(0.55 * d, 2.0);
            const qreal fixed = 3 * d + icon + titleWidth + 6 * spacing;
            const qreal spacer = std::max((inner - fixed) / 2, 2.0);
            x += spacer + spacing;
            painter.fillPath(LatTheme::continuousRect(QRectF(x, cy - icon / 2, icon, icon), 0.4 * d), tint);
            x += icon + spacing;
            painter.fillPath(LatTheme::capsule(QRectF(x, cy - titleHeight / 2, titleWidth, titleHeight)), white(0.22));
        }

        painter.setClipPath(shape, Qt::IntersectClip);
        painter.fillRect(QRectF(rect.left(), bar.bottom(), w, 1), white(0.05));

        // Four text lines, the first in the tint.
        static constexpr qreal fractions[] = {0.72, 0.5, 0.62, 0.38};
        const qreal lineHeight = std::min(std::max(0.03 * h, 2.0), 5.0);
        const qreal lineSpacing = std::max(0.055 * h, 3.0);
        const qreal lineWidth = w - 2 * p;
        qreal y = bar.bottom() + 1 + p;
        for (int i = 0; i < 4; ++i) {
            if (y >= rect.bottom())
                break;
            const qreal lw = fractions[i] * lineWidth;
            if (lw > 0)
                painter.fillPath(LatTheme::capsule(QRectF(rect.left() + p, y, lw, lineHeight)),
                                 i == 0 ? withAlpha(tint, 0.45) : white(0.09));
            y += lineHeight + lineSpacing;
        }
        painter.setClipping(false);
    } else {
        const QRectF band(rect.left(), rect.top(), w, std::max(0.16 * h, 3.0));
        painter.fillPath(LatTheme::continuousRect(band, c), withAlpha(tint, lerp(0.28, 0.55, f)));
    }

    // The border, inside the shape: the accent outline takes over from the faint line.
    if (f < 1)
        LatSurface::strokeBorder(painter, rect, c, white(0.1 * (1 - f)), 1);
    if (f > 0)
        LatSurface::strokeBorder(painter, rect, c, withAlpha(panelAccent, f), 1.5);
    painter.restore();
}

// MARK: - The view

StripIllustration::StripIllustration(QWidget* parent) : StripIllustration(Params(), parent) {}

StripIllustration::StripIllustration(const Params& params, QWidget* parent)
    : QWidget(parent)
    , m_params(params)
    , m_animation(LatTheme::spring())
    , m_tileAnimation(new QVariantAnimation(this))
    , m_scrollAnimation(new QVariantAnimation(this))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(stripAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setAccessibleName(QStringLiteral("Illustration: windows side by side in a row"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    for (QVariantAnimation* a : {m_tileAnimation, m_scrollAnimation}) {
        a->setStartValue(0.0);
        a->setEndValue(1.0);
    }
    connect(m_tileAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_tileProgress = v.toReal();
        update();
    });
    connect(m_tileAnimation, &QAbstractAnimation::finished, this, [this] {
        m_tileProgress = 1;
        // The faded tiles go; the rest keep where they landed.
        m_tiles.removeIf([](const Tile& t) { return t.leaving; });
        update();
    });
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_scrollProgress = v.toReal();
        update();
    });
    connect(m_scrollAnimation, &QAbstractAnimation::finished, this, [this] {
        m_scrollProgress = 1;
        update();
    });
    connect(&LatReduceMotionService::shared(), &LatReduceMotionService::changed, this, [this] {
        if (reduceMotion())
            settle();
    });

    placeTiles(false);
    m_key = key();
}

StripIllustration::~StripIllustration() = default;

void StripIllustration::setParams(const Params& params) { apply(params); }

void StripIllustration::setWindows(const QList<StripItem>& windows)
{
    Params next = m_params;
    next.windows = windows;
    apply(next);
}

void StripIllustration::setWindows(const QList<StripItem>& windows, int focusedIndex)
{
    Params next = m_params;
    next.windows = windows;
    next.focusedIndex = focusedIndex;
    apply(next);
}

void StripIllustration::setFocusedIndex(int index)
{
    Params next = m_params;
    next.focusedIndex = index;
    apply(next);
}

void StripIllustration::setPadding(qreal padding)
{
    Params next = m_params;
    next.padding = padding;
    apply(next);
}

void StripIllustration::setViewportRatio(qreal ratio)
{
    Params next = m_params;
    next.viewportRatio = ratio;
    apply(next);
}

void StripIllustration::setDetailed(bool detailed)
{
    Params next = m_params;
    next.detailed = detailed;
    apply(next);
}

void StripIllustration::setShowsViewport(bool shows)
{
    Params next = m_params;
    next.showsViewport = shows;
    apply(next);
}

void StripIllustration::setCentersFocus(bool centers)
{
    Params next = m_params;
    next.centersFocus = centers;
    apply(next);
}

void StripIllustration::setAnimation(const LatMotion* motion)
{
    m_animation = motion ? std::optional<LatMotion>(*motion) : std::nullopt;
}

void StripIllustration::apply(const Params& next)
{
    if (next == m_params)
        return;
    // Only the row, the gap and the focus glide; the frame's proportions and the look jump.
    const bool glides = next.windows != m_params.windows || next.padding != m_params.padding
                        || next.focusedIndex != m_params.focusedIndex;
    m_params = next;
    placeTiles(glides && animates());
    retargetScroll();
    update();
}

StripIllustration::LayoutKey StripIllustration::key() const
{
    return {m_params.windows, m_params.focusedIndex, m_params.padding, QSizeF(size()), m_params.centersFocus};
}

bool StripIllustration::animates() const { return m_didLayout && isVisible() && m_animation && !reduceMotion(); }

void StripIllustration::placeTiles(bool animate)
{
    const Layout next = currentLayout();
    QList<Tile> tiles;
    tiles.reserve(m_params.windows.size() + m_tiles.size());
    QList<Tile> previous = m_tiles;

    for (int i = 0; i < m_params.windows.size() && i < next.frames.size(); ++i) {
        const StripItem& item = m_params.windows[i];
        Tile tile;
        tile.id = item.id;
        tile.tint = item.tint;
        tile.to = next.frames[i];
        tile.focusTo = i == m_params.focusedIndex ? 1 : 0;
        const auto old = std::find_if(previous.begin(), previous.end(),
                                      [&](const Tile& t) { return t.id == item.id && !t.leaving; });
        if (!animate) {
            tile.from = tile.to;
            tile.focusFrom = tile.focusTo;
        } else if (old != previous.end()) {
            // From wherever it is drawn now.
            const ShownTile now = shown(*old);
            tile.from = lerp(old->from, old->to, m_tileProgress);
            tile.focusFrom = now.focus;
            tile.opacityFrom = now.opacity;
            tile.scaleFrom = now.scale;
        } else {
            // A new window grows in from its leading edge.
            tile.from = tile.to;
            tile.focusFrom = tile.focusTo;
            tile.opacityFrom = 0;
            tile.scaleFrom = insertScale;
        }
        if (old != previous.end())
            previous.erase(old);
        tiles.append(tile);
    }

    if (animate) {
        // What is gone fades where it is drawn now, no longer following the scroll.
        for (const Tile& old : std::as_const(previous)) {
            const ShownTile now = shown(old);
            if (now.opacity <= 0)
                continue;
            Tile tile = old;
            tile.from = tile.to = now.rect;
            tile.focusFrom = tile.focusTo = now.focus;
            tile.opacityFrom = now.opacity;
            tile.opacityTo = 0;
            tile.scaleFrom = tile.scaleTo = now.scale;
            tile.leaving = true;
            tiles.prepend(tile);
        }
    }

    m_tiles = tiles;
    m_tileAnimation->stop();
    if (animate) {
        m_tileProgress = 0;
        m_animation->applyTo(*m_tileAnimation, LatMotion::ReduceMotion::honour);
        m_tileAnimation->start();
    } else {
        m_tileProgress = 1;
    }
}

void StripIllustration::retargetScroll()
{
    const LayoutKey next = key();
    if (next == m_key)
        return;
    m_key = next;
    // Until the first showing the scroll stays at the start; the showing places it.
    if (!m_didLayout)
        return;
    const qreal target = targetScroll(m_scroll, currentLayout(), m_params);
    if (target == m_scroll)
        return;
    const qreal from = shownScroll();
    m_scroll = target;
    m_scrollAnimation->stop();
    if (animates()) {
        m_scrollFrom = from;
        m_scrollProgress = 0;
        m_animation->applyTo(*m_scrollAnimation, LatMotion::ReduceMotion::honour);
        m_scrollAnimation->start();
    } else {
        m_scrollProgress = 1;
    }
}

void StripIllustration::settle()
{
    m_tileAnimation->stop();
    m_scrollAnimation->stop();
    m_tiles.removeIf([](const Tile& t) { return t.leaving; });
    for (Tile& t : m_tiles) {
        t.from = t.to;
        t.focusFrom = t.focusTo;
        t.opacityFrom = t.opacityTo;
        t.scaleFrom = t.scaleTo;
    }
    m_tileProgress = 1;
    m_scrollProgress = 1;
    update();
}

qreal StripIllustration::shownScroll() const { return lerp(m_scrollFrom, m_scroll, m_scrollProgress); }

bool StripIllustration::isAnimating() const
{
    return m_tileAnimation->state() == QAbstractAnimation::Running
           || m_scrollAnimation->state() == QAbstractAnimation::Running;
}

StripIllustration::ShownTile StripIllustration::shown(const Tile& tile) const
{
    const qreal p = m_tileProgress;
    ShownTile s;
    s.id = tile.id;
    s.rect = lerp(tile.from, tile.to, p);
    if (!tile.leaving)
        s.rect.translate(currentLayout().viewport.left() - shownScroll(), 0);
    s.opacity = std::clamp(lerp(tile.opacityFrom, tile.opacityTo, p), 0.0, 1.0);
    s.scale = std::max(lerp(tile.scaleFrom, tile.scaleTo, p), 0.0);
    s.focus = std::clamp(lerp(tile.focusFrom, tile.focusTo, p), 0.0, 1.0);
    s.leaving = tile.leaving;
    return s;
}

QList<StripIllustration::ShownTile> StripIllustration::shownTiles() const
{
    QList<ShownTile> result;
    result.reserve(m_tiles.size());
    for (const Tile& t : m_tiles)
        result.append(shown(t));
    return result;
}

void StripIllustration::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size moves the tiles at once; only the scroll may glide to its new place.
    placeTiles(false);
    retargetScroll();
}

void StripIllustration::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_didLayout)
        return;
    // The first showing places the scroll without animation.
    placeTiles(false);
    m_key = key();
    m_scroll = targetScroll(0, currentLayout(), m_params);
    m_scrollFrom = m_scroll;
    m_scrollProgress = 1;
    m_didLayout = true;
}

void StripIllustration::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing runs off screen; the picture comes back at rest.
    settle();
}

// MARK: - Painting

const QImage& StripIllustration::tileImage(QSizeF size, int tint, qreal focus, qreal dpr)
{
    const int level = int(std::lround(std::clamp(focus, 0.0, 1.0) * 32));
    const QList<int> key{int(std::lround(size.width() * dpr)),
                         int(std::lround(size.height() * dpr)),
                         tintIndex(tint),
                         level,
                         m_params.detailed,
                         int(std::lround(dpr * 100))};
    auto used = m_usedImages.find(key);
    if (used != m_usedImages.end())
        return *used;
    QImage image = m_images.value(key);
    if (image.isNull()) {
        const QSizeF body(key[0] / dpr, key[1] / dpr);
        const QSizeF full = body + QSizeF(2 * imageMargin, 2 * imageMargin);
        image = QImage((full * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF rect(QPointF(imageMargin, imageMargin), body);
        const qreal f = level / 32.0;
        drawShadow(p, rect, plainShadow, 1 - f, dpr);
        drawShadow(p, rect, focusedShadow, f, dpr);
        paintTile(p, rect, StripIllustration::tint(tint), f, m_params.detailed);
    }
    return *m_usedImages.insert(key, image);
}

void StripIllustration::drawTile(QPainter& painter, const ShownTile& tile, int tint, bool focusLook)
{
    if (tile.opacity <= 0 || tile.rect.isEmpty() || tile.scale <= 0)
        return;
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QImage& image = tileImage(tile.rect.size(), tint, focusLook ? tile.focus : 0, dpr);
    // Whole device pixels, so a tile at rest is a plain copy of its picture.
    const QPointF origin(std::round((tile.rect.left() - imageMargin) * dpr) / dpr,
                         std::round((tile.rect.top() - imageMargin) * dpr) / dpr);
    painter.save();
    painter.setOpacity(painter.opacity() * tile.opacity);
    if (tile.scale != 1) {
        const QPointF anchor(tile.rect.left(), tile.rect.center().y());
        painter.translate(anchor);
        painter.scale(tile.scale, tile.scale);
        painter.translate(-anchor);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(origin, image);
    painter.restore();
}

void StripIllustration::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout current = currentLayout();
    const QRectF viewport = current.viewport;
    const qreal r = std::min(0.07 * viewport.height(), 12.0);
    const qreal dpr = devicePixelRatioF();

    QList<std::pair<ShownTile, int>> tiles;
    tiles.reserve(m_tiles.size());
    for (const Tile& t : std::as_const(m_tiles))
        tiles.append({shown(t), t.tint});

    m_usedImages.clear();

    // The whole row, faint: what lies beyond the screen frame is seen only here.
    painter.save();
    painter.setOpacity(dimmedOpacity);
    for (const auto& [tile, tint] : std::as_const(tiles))
        drawTile(painter, tile, tint, false);
    painter.restore();

    // The row at full strength inside the screen frame's rounded outline.
    if (!viewport.isEmpty()) {
        const QSize pixels = (viewport.size() * dpr).toSize();
        if (m_visibleLayer.size() != pixels || m_visibleLayer.devicePixelRatio() != dpr || m_visibleCorners.isEmpty()
            || m_visibleCorners.boundingRect().size() != viewport.size()) {
            m_visibleLayer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_visibleLayer.setDevicePixelRatio(dpr);
            QPainterPath corners;
            corners.addRect(QRectF(QPointF(0, 0), viewport.size()));
            corners.addPath(LatTheme::continuousRect(QRectF(QPointF(0, 0), viewport.size()), r));
            corners.setFillRule(Qt::OddEvenFill);
            m_visibleCorners = corners;
        }
        if (!m_visibleLayer.isNull()) {
            m_visibleLayer.fill(Qt::transparent);
            {
                QPainter layer(&m_visibleLayer);
                layer.setRenderHint(QPainter::Antialiasing);
                layer.translate(-viewport.topLeft());
                for (const auto& [tile, tint] : std::as_const(tiles))
                    if (tile.rect.adjusted(-imageMargin, -imageMargin, imageMargin, imageMargin).intersects(viewport))
                        drawTile(layer, tile, tint, true);
                layer.resetTransform();
                layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
                layer.fillPath(m_visibleCorners, Qt::black);
            }
            painter.drawImage(viewport.topLeft(), m_visibleLayer);
        }
    }

    // The screen frame, with the mock menu bar on a detailed picture.
    if (m_params.showsViewport) {
        LatSurface::strokeBorder(painter, viewport, r, white(0.42), 1);
        if (m_params.detailed) {
            const QRectF bar(viewport.left(), viewport.top(), viewport.width(),
                             std::max(0.045 * viewport.height(), 3.0));
            painter.fillPath(topBarPath(bar, r), white(0.08));
        }
    }

    // Only what this frame drew is kept: at rest that is one picture per tile and look.
    m_images = m_usedImages;
}
