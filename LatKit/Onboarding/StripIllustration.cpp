#include "Onboarding/StripIllustration.h"

#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"

#include "Onboarding/OnboardingPanel.h"

#include "Kit/LatShadow.h"
#include "Kit/LatSurface.h"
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

// The mock-panel colours are fixed: the same in both appearances.
const QColor panelWindow = OnboardingPanel::window.resolve(false);
const QColor panelWindowBar = OnboardingPanel::windowBar.resolve(false);
const QColor panelAccent = LatTheme::panelAccent.resolve(false);

QColor withAlpha(const QColor& color, qreal alpha)
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0) * color.alphaF()));
    return c;
}

QColor white(qreal alpha) { return withAlpha(Qt::white, alpha); }

// `top` laid over the opaque `bottom`.
QColor overOpaque(const QColor& top, const QColor& bottom)
{
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

qreal lerp(qreal from, qreal to, qreal t) { return from + (to - from) * t; }

QRectF lerp(const QRectF& from, const QRectF& to, qreal t)
{
    return QRectF(lerp(from.x(), to.x(), t), lerp(from.y(), to.y(), t), lerp(from.width(), to.width(), t),
                  lerp(from.height(), to.height(), t));
}

bool reduceMotion() { return LatReduceMotionService::shared().isOn(); }

qreal tileCorner(QSizeF size) { return std::min({0.12 * size.width(), 0.06 * size.height(), 7.0}); }

// Shadows

// The two shadows a tile casts: black at `alpha`, blurred by `radius`, moved down by `offset`.
struct ShadowStyle
{
    qreal alpha, radius, offset;
};
constexpr ShadowStyle plainShadow{0.3, 4, 2};
constexpr ShadowStyle focusedShadow{0.5, 10, 5};
// Room around a tile's picture for its shadows: the focused one reaches further.
QMarginsF imageMargins(bool focused)
{
    const ShadowStyle& s = focused ? focusedShadow : plainShadow;
    const qreal m = std::ceil(s.radius * 1.5) + 1;
    return QMarginsF(m, m - s.offset, m, m + s.offset);
}

// Accessibility

// One picture to a screen reader: its name, nothing inside.
class StripAccessible : public LatAccessibleLeaf
{
public:
    explicit StripAccessible(QWidget* widget) : LatAccessibleLeaf(widget, QAccessible::Graphic) {}
};

} // namespace

// Arithmetic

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

    // The border lies inside the shape, over the opaque body: the whole shape in the border's
    // colour on the body, then the body inside it. Two opaque fills cost far less than a
    // translucent ring.
    const qreal border = lerp(1, 1.5, f);
    const QColor borderColour
        = LatTheme::mix(overOpaque(white(0.1), panelWindow), overOpaque(panelAccent, panelWindow), f);
    const QRectF innerRect = rect.adjusted(border, border, -border, -border);
    const qreal innerCorner = std::max(c - border, 0.0);
    const QPainterPath inner = LatTheme::continuousRect(innerRect, innerCorner);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(shape, borderColour);
    painter.fillPath(inner, panelWindow);

    if (showsChrome(rect.size(), detailed)) {
        const qreal hb = std::min(std::max(0.13 * h, 9.0), 18.0);
        const qreal d = std::min(std::max(0.36 * hb, 2.5), 6.0);
        const qreal p = std::min(std::max(0.07 * w, 5.0), 12.0);

        // Title bar: the bar's own rounded top comes from the tile's shape.
        const QRectF bar(rect.left(), rect.top(), w, hb);
        painter.save();
        painter.setClipRect(bar, Qt::IntersectClip);
        painter.fillPath(inner, panelWindowBar);
        painter.restore();

        // One row, spacing 0.7 d: three lights, a spacer, then (wide tiles) icon, title, spacer.
        const qreal spacing = 0.7 * d;
        const qreal inner = w - 1.6 * p;
        qreal x = rect.left() + 0.8 * p;
        const qreal cy = bar.center().y();
        for (const LatColor& light : LatTheme::trafficLights) {
            const QColor lit = light;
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

        // Below the title bar the tile's sides are straight: a rectangle clips as well as the
        // shape and costs nothing.
        painter.save();
        painter.setClipRect(rect.adjusted(0, 0, 0, -1.6 * c), Qt::IntersectClip);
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
        painter.restore();
    } else {
        const QRectF band(innerRect.left(), innerRect.top(), innerRect.width(), std::max(0.16 * h, 3.0) - border);
        painter.fillPath(LatTheme::continuousRect(band, innerCorner), withAlpha(tint, lerp(0.28, 0.55, f)));
    }

    painter.restore();
}

// The view

StripIllustration::StripIllustration(QWidget* parent) : StripIllustration(Params(), parent) {}

StripIllustration::StripIllustration(const Params& params, QWidget* parent)
    : QWidget(parent)
    , m_params(params)
    , m_animation(LatTheme::spring())
    , m_tileAnimation(new QVariantAnimation(this))
    , m_scrollAnimation(new QVariantAnimation(this))
{
    static const LatAccessibleRegistration registration{
        {"StripIllustration", latAccessible<StripAccessible>},
    };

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
        animationStepped();
    });
    connect(m_tileAnimation, &QAbstractAnimation::finished, this, [this] {
        m_tileProgress = 1;
        // The faded tiles go; the rest keep where they landed.
        m_tiles.removeIf([](const Tile& t) { return t.leaving; });
        update();
    });
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_scrollProgress = v.toReal();
        animationStepped();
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

namespace {

// `params` with one field set: each single-field setter applies the whole set through apply().
template <typename T, typename Value>
StripIllustration::Params with(StripIllustration::Params params, T StripIllustration::Params::*field,
                               const Value& value)
{
    params.*field = value;
    return params;
}

} // namespace

void StripIllustration::setWindows(const QList<StripItem>& windows)
{
    apply(with(m_params, &Params::windows, windows));
}

void StripIllustration::setWindows(const QList<StripItem>& windows, int focusedIndex)
{
    Params next = with(m_params, &Params::windows, windows);
    next.focusedIndex = focusedIndex;
    apply(next);
}

void StripIllustration::setFocusedIndex(int index) { apply(with(m_params, &Params::focusedIndex, index)); }

void StripIllustration::setPadding(qreal padding) { apply(with(m_params, &Params::padding, padding)); }

void StripIllustration::setViewportRatio(qreal ratio) { apply(with(m_params, &Params::viewportRatio, ratio)); }

void StripIllustration::setDetailed(bool detailed) { apply(with(m_params, &Params::detailed, detailed)); }

void StripIllustration::setShowsViewport(bool shows) { apply(with(m_params, &Params::showsViewport, shows)); }

void StripIllustration::setCentersFocus(bool centers) { apply(with(m_params, &Params::centersFocus, centers)); }

void StripIllustration::setAnimation(const LatMotion* motion)
{
    m_animation = motion ? std::optional<LatMotion>(*motion) : std::nullopt;
}

size_t StripIllustration::frameKey() const
{
    const qreal dpr = devicePixelRatioF();
    auto px = [dpr](qreal v) { return qint64(std::lround(v * dpr)); };
    size_t key = qHash(px(2 * shownScroll()));
    for (const ShownTile& t : shownTiles()) {
        key = qHashMulti(key, t.id, px(t.rect.x()), px(t.rect.y()), px(t.rect.width()), px(t.rect.height()),
                         std::lround(t.opacity * 255), std::lround(t.focus * 255), std::lround(t.scale * 512),
                         t.leaving);
    }
    return key;
}

void StripIllustration::animationStepped()
{
    if (frameKey() != m_paintedKey)
        update();
}

void StripIllustration::setBackdrop(const LatColor* color)
{
    m_backdrop = color;
    setAttribute(Qt::WA_OpaquePaintEvent, color != nullptr);
    update();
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

// Painting

const QImage& StripIllustration::tileImage(QSizeF size, int tint, bool focused, qreal dpr)
{
    const QList<int> key{int(std::lround(size.width() * dpr)),
                         int(std::lround(size.height() * dpr)),
                         tintIndex(tint),
                         focused,
                         m_params.detailed,
                         int(std::lround(dpr * 100))};
    auto used = m_usedImages.find(key);
    if (used != m_usedImages.end())
        return *used;
    QImage image = m_images.value(key);
    if (image.isNull()) {
        const QSizeF body(key[0] / dpr, key[1] / dpr);
        const QMarginsF margins = imageMargins(focused);
        const QSizeF full = body + QSizeF(margins.left() + margins.right(), margins.top() + margins.bottom());
        image = QImage((full * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF rect(QPointF(margins.left(), margins.top()), body);
        const ShadowStyle& shadow = focused ? focusedShadow : plainShadow;
        latDrawShadow(p, rect, tileCorner(rect.size()), shadow.radius, shadow.offset, shadow.alpha);
        paintTile(p, rect, StripIllustration::tint(tint), focused ? 1 : 0, m_params.detailed);
    }
    return *m_usedImages.insert(key, image);
}

void StripIllustration::drawTile(QPainter& painter, const ShownTile& tile, int tint, bool focusLook,
                                 const QRectF& hidden)
{
    if (tile.opacity <= 0 || tile.rect.isEmpty() || tile.scale <= 0)
        return;
    const qreal dpr = LatSurface::deviceScale(painter);
    // Where the painter's origin lies on the device: the tile is placed on the device's own
    // pixels, so that the same tile drawn through another painter (a corner's picture) lands on
    // the same pixels.
    const QPointF shift = painter.deviceTransform().map(QPointF(0, 0));
    // Within a step of 8-bit alpha of either look, that look alone.
    qreal focus = focusLook ? std::clamp(tile.focus, 0.0, 1.0) : 0;
    if (focus < 1.0 / 255)
        focus = 0;
    else if (focus > 254.0 / 255)
        focus = 1;
    painter.save();
    painter.setOpacity(painter.opacity() * tile.opacity);
    QTransform scaling;
    if (tile.scale != 1) {
        const QPointF anchor(tile.rect.left(), tile.rect.center().y());
        scaling.translate(anchor.x(), anchor.y());
        scaling.scale(tile.scale, tile.scale);
        scaling.translate(-anchor.x(), -anchor.y());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // The plain look, and the focused one over it as far as the focus has come: two pictures
    // per tile size, however the focus moves.
    const qreal base = painter.opacity();
    for (bool focused : {false, true}) {
        const qreal amount = focused ? focus : 1;
        if (amount <= 0 || (!focused && focus >= 1))
            continue;
        const QImage& image = tileImage(tile.rect.size(), tint, focused, dpr);
        const QMarginsF margins = imageMargins(focused);
        // Whole device pixels, so a tile at rest is a plain copy of its picture. Halves round
        // up on either side of the origin, and the painters' origins, a whole number of pixels
        // apart, differ by a little rounding error: a tile on half a pixel rounds alike in both.
        auto snap = [&](qreal v, qreal at) { return (std::floor(v * dpr + at + 0.5 + 1e-6) - at) / dpr; };
        const QPointF origin(snap(tile.rect.left() - margins.left(), shift.x()),
                             snap(tile.rect.top() - margins.top(), shift.y()));
        painter.setOpacity(base * amount);
        const QRectF placed(origin, QSizeF(image.size()) / dpr);
        if (!hidden.isEmpty()) {
            // What another layer covers with opaque pixels needs no drawing here.
            painter.setClipRegion(
                QRegion(scaling.mapRect(placed).toAlignedRect()).subtracted(QRegion(hidden.toRect())));
        }
        if (tile.scale == 1) {
            LatSurface::drawImageInBands(painter, origin, image);
            continue;
        }
        // A scaled tile is one filtered draw, cut by clips into bands of whole device rows:
        // bands of the picture would each be filtered on their own, and show. Qt hands a draw
        // of 96 spans or more to its thread pool, whose hand-offs cost more than the draw, and
        // a row of a scaled, antialiased picture is three spans (its two soft edges and the
        // rest): 24 rows stay below that.
        const QTransform toDevice = painter.deviceTransform();
        const qreal rows = toDevice.isRotating() ? 0 : std::abs(toDevice.m22());
        const QRectF shown = scaling.mapRect(placed);
        constexpr int band = 24;
        if (rows <= 0 || shown.height() * rows <= band) {
            painter.save();
            painter.setTransform(scaling, true);
            painter.drawImage(origin, image);
            painter.restore();
            continue;
        }
        const qreal dy = toDevice.dy();
        const int first = int(std::floor(shown.top() * rows + dy));
        const int last = int(std::ceil(shown.bottom() * rows + dy));
        for (int row = first; row < last; row += band) {
            const qreal top = (row - dy) / rows;
            const qreal bottom = (std::min(row + band, last) - dy) / rows;
            painter.save();
            const qreal left = std::floor(shown.left()) - 1, right = std::ceil(shown.right()) + 1;
            painter.setClipRect(QRectF(left, top, right - left, bottom - top), Qt::IntersectClip);
            painter.setTransform(scaling, true);
            painter.drawImage(origin, image);
            painter.restore();
        }
    }
    painter.restore();
}

void StripIllustration::paintEvent(QPaintEvent* event)
{
    m_paintedKey = frameKey();
    QPainter painter(this);
    if (m_backdrop)
        painter.fillRect(event->rect(), m_backdrop->resolve());
    if (isAnimating()) {
        m_picture = QImage();
        paintPicture(painter);
        return;
    }
    // At rest the picture is kept whole: a page sliding or fading in over it repaints the
    // strip every frame, and that then costs one copy.
    const qreal dpr = LatSurface::deviceScale(painter);
    const RestingPicture state{m_params, size(), dpr, m_scroll, shownTiles()};
    if (m_picture.isNull() || state != m_pictureState) {
        const QSize pixels = (QSizeF(size()) * dpr).toSize();
        if (m_picture.size() != pixels || m_picture.devicePixelRatio() != dpr) {
            m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_picture.setDevicePixelRatio(dpr);
        }
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        paintPicture(picture);
        m_pictureState = state;
    }
    LatSurface::drawImageInBands(painter, QPointF(0, 0), m_picture);
}

void StripIllustration::paintPicture(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout current = currentLayout();
    const QRectF viewport = current.viewport;
    const qreal r = std::min(0.07 * viewport.height(), 12.0);
    const qreal dpr = LatSurface::deviceScale(painter);
    // The painter's origin on the device, and a device pixel's edge as the painter's coordinate.
    const QPointF shift = painter.deviceTransform().map(QPointF(0, 0));
    auto fromDevice = [&](const QRect& pixels) {
        return QRectF((pixels.left() - shift.x()) / dpr, (pixels.top() - shift.y()) / dpr, pixels.width() / dpr,
                      pixels.height() / dpr);
    };

    QList<std::pair<ShownTile, int>> tiles;
    tiles.reserve(m_tiles.size());
    for (const Tile& t : std::as_const(m_tiles))
        tiles.append({shown(t), t.tint});

    m_usedImages.clear();

    // The frame on whole device pixels, and the pieces it is drawn in below as well: they meet
    // on device pixels, so no device row is left to the faint row alone or covered twice. (In
    // whole points at 1.5×, a piece ending on half a device pixel and its neighbour rounded that
    // pixel apart, and a corner's picture sat a pixel off the rest.)
    const QRect frameDevice(
        QPoint(int(std::round(viewport.left() * dpr + shift.x())), int(std::round(viewport.top() * dpr + shift.y()))),
        QPoint(int(std::round(viewport.right() * dpr + shift.x())) - 1,
               int(std::round(viewport.bottom() * dpr + shift.y())) - 1));
    const qreal cornerReach = 1.6 * r + 1;

    const QRectF frame = fromDevice(frameDevice);
    const QMarginsF reach = imageMargins(true);
    const int k = std::min(int(std::ceil(cornerReach * dpr)), std::min(frameDevice.width(), frameDevice.height()) / 2);
    // Where the full-strength row below goes straight through a rectangular clip, in whole
    // points inside it.
    const QRectF middleArea = fromDevice(
        QRect(frameDevice.left(), frameDevice.top() + k, frameDevice.width(), frameDevice.height() - 2 * k));
    const QRect middle(QPoint(int(std::ceil(middleArea.left())), int(std::ceil(middleArea.top()))),
                       QPoint(int(std::floor(middleArea.right())) - 1, int(std::floor(middleArea.bottom())) - 1));

    // The whole row, faint: what lies beyond the screen frame is seen only here.
    painter.save();
    painter.setOpacity(dimmedOpacity);
    const QRectF bounds(rect());
    // Drawn under the full-strength tiles, but not under the opaque middle of a tile that the
    // full-strength row lays at full opacity and scale inside `middle`: an opaque pixel
    // replaces what lies beneath it, so the faint one there is never seen, and it was most of
    // a frame's faint row. Around that middle it is drawn in up to four rectangles: cutting
    // the middle out of one clip would make it a region, and a region sends every picture
    // down Qt's span path (and its thread pool).
    for (const auto& [tile, tint] : std::as_const(tiles)) {
        if (!tile.rect.marginsAdded(imageMargins(false)).intersects(bounds))
            continue;
        QRect hidden;
        if (tile.opacity >= 1 && tile.scale == 1 && !tile.leaving) {
            // Clear of the rounded corners and the antialiased edge, with a pixel to spare for
            // either look's picture placement.
            const qreal c = tileCorner(tile.rect.size());
            const QRectF inner = tile.rect.adjusted(c + 2, 2, -c - 2, -2);
            hidden = QRect(QPoint(int(std::ceil(inner.left())), int(std::ceil(inner.top()))),
                           QPoint(int(std::floor(inner.right())) - 1, int(std::floor(inner.bottom())) - 1))
                     & middle;
        }
        if (hidden.isEmpty()) {
            drawTile(painter, tile, tint, false);
            continue;
        }
        const QRect all = tile.rect.marginsAdded(reach).toAlignedRect().adjusted(-2, -2, 2, 2);
        const int hiddenRight = hidden.x() + hidden.width(), hiddenBottom = hidden.y() + hidden.height();
        const QRect around[] = {
            {all.x(), all.y(), all.width(), hidden.y() - all.y()},
            {all.x(), hiddenBottom, all.width(), all.y() + all.height() - hiddenBottom},
            {all.x(), hidden.y(), hidden.x() - all.x(), hidden.height()},
            {hiddenRight, hidden.y(), all.x() + all.width() - hiddenRight, hidden.height()},
        };
        for (const QRect& part : around) {
            if (part.width() <= 0 || part.height() <= 0)
                continue;
            painter.save();
            painter.setClipRect(part, Qt::IntersectClip);
            drawTile(painter, tile, tint, false);
            painter.restore();
        }
    }
    painter.restore();

    // The row at full strength inside the screen frame's rounded outline: straight through a
    // rectangular clip, except in the four corners, which are drawn on small pictures that
    // the rounded outline then cuts.
    if (!frameDevice.isEmpty()) {
        const QRect& f = frameDevice;
        const QRect squares[] = {
            {f.left(), f.top(), k, k},
            {f.right() + 1 - k, f.top(), k, k},
            {f.left(), f.bottom() + 1 - k, k, k},
            {f.right() + 1 - k, f.bottom() + 1 - k, k, k},
        };
        // The frame less its corner squares, as three rectangles: a rectangular clip keeps
        // each picture a plain blend (a region clip would take the span path).
        const QRect bands[] = {
            {f.left() + k, f.top(), f.width() - 2 * k, k},
            {f.left(), f.top() + k, f.width(), f.height() - 2 * k},
            {f.left() + k, f.bottom() + 1 - k, f.width() - 2 * k, k},
        };
        for (const QRect& pixels : bands) {
            if (pixels.isEmpty())
                continue;
            const QRectF band = fromDevice(pixels);
            painter.save();
            // Set without antialiasing, a rectangle on device pixels stays a rectangular clip
            // of exactly those pixels.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setClipRect(band);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const auto& [tile, tint] : std::as_const(tiles))
                if (tile.rect.marginsAdded(reach).intersects(band))
                    drawTile(painter, tile, tint, true);
            painter.restore();
        }

        if (k > 0) {
            const QSize pixels(k, k);
            if (m_cornerLayer.size() != pixels || m_cornerLayer.devicePixelRatio() != dpr) {
                m_cornerLayer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                m_cornerLayer.setDevicePixelRatio(dpr);
            }
            // What lies outside the rounded outline in each square, as the coverage the
            // rasterizer gives it, made once per frame and scale: cutting with the picture
            // takes the same pixels away as filling the outline on every frame (both scale a
            // pixel by 255 less the coverage), without rasterizing it four times a frame.
            const QList<qreal> masksKey{frame.x(), frame.y(), frame.width(), frame.height(), r, qreal(k), dpr};
            if (m_cornerMasksKey != masksKey) {
                QPainterPath outside;
                outside.addRect(frame);
                outside.addPath(LatTheme::continuousRect(frame, r));
                outside.setFillRule(Qt::OddEvenFill);
                for (int i = 0; i < 4; ++i) {
                    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
                    mask.setDevicePixelRatio(dpr);
                    mask.fill(Qt::transparent);
                    QPainter cut(&mask);
                    cut.setRenderHint(QPainter::Antialiasing);
                    cut.translate(-fromDevice(squares[i]).topLeft());
                    cut.fillPath(outside, Qt::black);
                    m_cornerMasks[size_t(i)] = mask;
                }
                m_cornerMasksKey = masksKey;
            }
            for (int i = 0; i < 4; ++i) {
                const QRectF square = fromDevice(squares[i]);
                m_cornerLayer.fill(Qt::transparent);
                {
                    QPainter layer(&m_cornerLayer);
                    layer.setRenderHint(QPainter::Antialiasing);
                    layer.translate(-square.topLeft());
                    for (const auto& [tile, tint] : std::as_const(tiles))
                        if (tile.rect.marginsAdded(reach).intersects(square))
                            drawTile(layer, tile, tint, true);
                    layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
                    layer.drawImage(square.topLeft(), m_cornerMasks[size_t(i)]);
                }
                painter.drawImage(square.topLeft(), m_cornerLayer);
            }
        }
    }

    // The screen frame, with the mock menu bar on a detailed picture.
    if (m_params.showsViewport) {
        const QSize pixels = frameDevice.size();
        if (m_frameLayer.size() != pixels || m_frameLayer.devicePixelRatio() != dpr || m_frameLayerRect != frame
            || m_frameLayer.text(QStringLiteral("detailed")) != QString::number(m_params.detailed)) {
            m_frameLayer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_frameLayer.setDevicePixelRatio(dpr);
            m_frameLayer.setText(QStringLiteral("detailed"), QString::number(m_params.detailed));
            m_frameLayer.fill(Qt::transparent);
            m_frameLayerRect = frame;
            QPainter layer(&m_frameLayer);
            layer.setRenderHint(QPainter::Antialiasing);
            const QRectF local(QPointF(0, 0), frame.size());
            LatSurface::strokeBorder(layer, local, r, white(0.42), 1);
            if (m_params.detailed) {
                const QRectF bar(0, 0, local.width(), std::max(0.045 * local.height(), 3.0));
                layer.fillPath(topBarPath(bar, r), white(0.08));
            }
        }
        // Only the outline and the menu bar have pixels: the middle of the picture is empty,
        // and laying empty pixels costs as much as any. The rest is laid in pieces of whole
        // device pixels, where the frame sits on them.
        const int w = m_frameLayer.width(), h = m_frameLayer.height();
        const int edge = int(std::ceil((std::ceil(r) + 2) * dpr));
        const int top = std::max(edge, int(std::ceil((std::ceil(std::max(0.045 * frame.height(), 3.0)) + 1) * dpr)));
        const QPointF at = frame.topLeft() * dpr;
        if (w <= 2 * edge || h <= top + edge || at != at.toPoint()) {
            LatSurface::drawImageInBands(painter, frame.topLeft(), m_frameLayer);
        } else {
            const QRect pieces[] = {{0, 0, w, top},
                                    {0, h - edge, w, edge},
                                    {0, top, edge, h - top - edge},
                                    {w - edge, top, edge, h - top - edge}};
            constexpr int band = 64;
            for (const QRect& piece : pieces) {
                for (int row = piece.top(); row <= piece.bottom(); row += band) {
                    const QRect source(piece.left(), row, piece.width(), std::min(band, piece.bottom() - row + 1));
                    painter.drawImage(
                        QRectF(frame.topLeft() + QPointF(source.topLeft()) / dpr, QSizeF(source.size()) / dpr),
                        m_frameLayer, source);
                }
            }
        }
    }

    // Only what this frame drew is kept: at rest that is one picture per tile and look.
    m_images = m_usedImages;
}
