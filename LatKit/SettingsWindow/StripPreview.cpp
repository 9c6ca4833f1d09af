#include "SettingsWindow/StripPreview.h"

#include "Core/Design/LatAppearance.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatMockWindow.h"
#include "Kit/LatStatusDot.h"
#include "Kit/LatSurface.h"
#include "Platform/ReduceMotion.h"
#include "SettingsWindow/LayoutPreviewColors.h"
#include "SettingsWindow/SettingsColors.h"
#include "SettingsWindow/StripMinimap.h"
#include "SettingsWindow/WidthLabel.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// The screen and the focus move with the spring of the animation speed; "off" jumps.
const LatMotion* stepMotion(LatSettings::AnimationSpeed speed)
{
    switch (speed) {
    case LatSettings::AnimationSpeed::smooth: return &latSpring<600, 860>();
    case LatSettings::AnimationSpeed::snappy: return &latSpring<300, 820>();
    case LatSettings::AnimationSpeed::off: break;
    }
    return nullptr;
}

bool reduceMotion() { return LatReduceMotionService::shared().isOn(); }

const QFont& headerFont()
{
    static const QFont font = LatTheme::mono(10, QFont::Medium);
    return font;
}

constexpr qreal headerInset = 16;
constexpr qreal headerTop = 14;
constexpr qreal headerSpacing = 8;
constexpr qreal dotSize = 6;
constexpr qreal stripBottom = 14;
constexpr qreal stackSpacing = 14;
constexpr qreal screenRadius = 8;
constexpr qreal ghostOpacity = 0.28;

// The whole preview is one picture to a screen reader; what it shows is not read out.
class StripPreviewAccessible : public LatAccessibleLeaf
{
public:
    explicit StripPreviewAccessible(QWidget* widget) : LatAccessibleLeaf(widget, QAccessible::Graphic) {}
};

} // namespace

StripPreview::Settings StripPreview::Settings::from(const LatSettings& s)
{
    Settings v;
    v.defaultWidth = shownWidth(s.defaultColumnWidth);
    v.padding = s.padding;
    v.autoCenter = s.autoCenter;
    v.animation = s.animation;
    v.dimInactive = s.dimInactiveWindows;
    v.focusBorder = false;
    v.animates = true;
    return v;
}

QList<StripPreview::Column> StripPreview::layout(double w)
{
    const double widths[columnCount] = {0.5, w, 0.33, w, 0.66, 0.5};
    QList<Column> columns;
    columns.reserve(columnCount);
    double x = 0;
    for (double width : widths) {
        columns.append({x, width});
        x += width;
    }
    return columns;
}

double StripPreview::viewportOffset(const QList<Column>& columns, int focused, bool autoCenter, double viewportX)
{
    if (columns.isEmpty())
        return 0;
    const Column& c = columns[std::clamp<qsizetype>(focused, 0, columns.size() - 1)];
    if (autoCenter)
        return c.x + c.width / 2 - 0.5;
    double v = std::min(c.x, viewportX);
    if (c.x + c.width > v + 1)
        v = c.x + c.width - 1;
    return std::max(v, 0.0);
}

StripPreview::StepState StripPreview::advanced(const StepState& state, const QList<Column>& columns, bool autoCenter)
{
    StepState next = state;
    int to = state.focused + state.step;
    if (to < 0 || to > columnCount - 1) {
        next.step = -state.step;
        to = state.focused + next.step;
    }
    next.viewportX = viewportOffset(columns, state.focused, autoCenter, state.viewportX);
    next.focused = to;
    return next;
}

QString StripPreview::summary(double defaultWidth, LatSettings::PaddingPreset padding,
                              LatSettings::AnimationSpeed animation)
{
    QString paddingName;
    switch (padding) {
    case LatSettings::PaddingPreset::none: paddingName = QStringLiteral("none"); break;
    case LatSettings::PaddingPreset::comfy: paddingName = QStringLiteral("comfy"); break;
    case LatSettings::PaddingPreset::spacious: paddingName = QStringLiteral("spacious"); break;
    }
    QString speedName;
    switch (animation) {
    case LatSettings::AnimationSpeed::off: speedName = QStringLiteral("off"); break;
    case LatSettings::AnimationSpeed::smooth: speedName = QStringLiteral("smooth"); break;
    case LatSettings::AnimationSpeed::snappy: speedName = QStringLiteral("snappy"); break;
    }
    const QString dot = QStringLiteral(" \u00B7 ");
    return QStringLiteral("New ") + WidthLabel::label(defaultWidth) + dot + paddingName + dot + speedName;
}

double StripPreview::shownWidth(double defaultWidth)
{
    if (std::isnan(defaultWidth))
        return 0.5;
    return std::clamp(defaultWidth, 0.1, 1.0);
}

qreal StripPreview::gap(LatSettings::PaddingPreset padding)
{
    switch (padding) {
    case LatSettings::PaddingPreset::none: return 1.5;
    case LatSettings::PaddingPreset::comfy: return 6;
    case LatSettings::PaddingPreset::spacious: return 11;
    }
    return 6;
}

QSizeF StripPreview::screenSize(QSizeF available)
{
    const qreal sw = std::max(std::min(0.56 * available.width(), 340.0), 0.0);
    const qreal sh = std::max(std::min(0.6 * sw, available.height() - 34), 0.0);
    return {sw, sh};
}

QRectF StripPreview::windowRect(const Column& column, QSizeF screen, qreal gap)
{
    constexpr qreal smallest = 4;
    return QRectF(column.x * screen.width() + gap / 2, gap, std::max(column.width * screen.width() - gap, smallest),
                  std::max(screen.height() - 2 * gap, smallest));
}

// The strip's part of the panel as a child of its own that paints every pixel it covers
// (the panel's flat colour, then the strip): a step's frames repaint it alone, where a frame
// of the see-through panel would repaint every ancestor beneath it too.
class StripArea : public QWidget
{
public:
    explicit StripArea(StripPreview* preview) : QWidget(preview), m_preview(preview)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.translate(-QPointF(pos()));
        m_preview->paintStripArea(painter, event->rect().translated(pos()), true);
    }

private:
    StripPreview* m_preview;
};

StripPreview::StripPreview(QWidget* parent) : StripPreview(Settings(), parent) {}

StripPreview::StripPreview(const Settings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_timer(new QTimer(this))
    , m_dot(new LatStatusDot(SettingsColors::live, settings.animates, dotSize, this))
    , m_stripArea(new StripArea(this))
    , m_offsetAnimation(new QVariantAnimation(this))
    , m_focusAnimation(new QVariantAnimation(this))
    , m_easeAnimation(new QVariantAnimation(this))
{
    static const LatAccessibleRegistration registration{
        {"StripPreview", latAccessible<StripPreviewAccessible>},
    };

    m_settings.defaultWidth = shownWidth(m_settings.defaultWidth);
    setAccessibleName(QStringLiteral("Preview of windows in a row"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_width = {m_settings.defaultWidth, m_settings.defaultWidth};
    m_gap = {gap(m_settings.padding), gap(m_settings.padding)};
    m_dim = {m_settings.dimInactive ? 1.0 : 0.0, m_settings.dimInactive ? 1.0 : 0.0};
    m_outline = {m_settings.focusBorder ? 1.0 : 0.0, m_settings.focusBorder ? 1.0 : 0.0};
    m_focusFrom = m_state.focused;
    const double offset
        = viewportOffset(layout(m_settings.defaultWidth), m_state.focused, m_settings.autoCenter, m_state.viewportX);
    m_offset = {offset, offset};

    // Exact 2.2 s steps, as long as the preview is on screen.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(stepInterval);
    connect(m_timer, &QTimer::timeout, this, &StripPreview::advance);

    for (QVariantAnimation* a : {m_offsetAnimation, m_focusAnimation, m_easeAnimation}) {
        a->setStartValue(0.0);
        a->setEndValue(1.0);
    }
    connect(m_offsetAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_offsetProgress = v.toReal();
        updateIfMoved();
    });
    connect(m_focusAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_focusProgress = v.toReal();
        updateIfMoved();
    });
    connect(m_easeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_easeProgress = v.toReal();
        updateStrip();
    });

    connect(&LatReduceMotionService::shared(), &LatReduceMotionService::changed, this, [this] {
        if (reduceMotion())
            settleAll();
        updateTimer();
    });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    // Beneath the dot, whose ping reaches into the strip's top, and beneath the panel's border.
    m_stripArea->lower();
    placeDot();
    placeStripArea();
}

StripPreview::~StripPreview() = default;

void StripPreview::setSettings(const Settings& incoming)
{
    Settings next = incoming;
    next.defaultWidth = shownWidth(next.defaultWidth);
    if (next == m_settings)
        return;
    easeTo(next);
    m_settings = next;
    m_dot->setPings(next.animates);
    retargetOffset();
    updateTimer();
    update();
}

void StripPreview::easeTo(const Settings& next)
{
    const double width = next.defaultWidth, g = gap(next.padding);
    const double dim = next.dimInactive ? 1 : 0, outline = next.focusBorder ? 1 : 0;
    if (width == m_width.to && g == m_gap.to && dim == m_dim.to && outline == m_outline.to)
        return;
    const qreal p = m_easeProgress;
    m_width = {m_width.at(p), width};
    m_gap = {m_gap.at(p), g};
    m_dim = {m_dim.at(p), dim};
    m_outline = {m_outline.at(p), outline};
    m_easeAnimation->stop();
    if (!isVisible() || reduceMotion()) {
        m_easeProgress = 1;
        return;
    }
    m_easeProgress = 0;
    LatTheme::ease().applyTo(*m_easeAnimation, LatMotion::ReduceMotion::honour);
    m_easeAnimation->start();
}

void StripPreview::retargetOffset()
{
    const double target
        = viewportOffset(layout(m_settings.defaultWidth), m_state.focused, m_settings.autoCenter, m_state.viewportX);
    if (target == m_offset.to)
        return;
    m_offset = {shownOffset(), target};
    m_offsetAnimation->stop();
    const LatMotion* motion = stepMotion(m_settings.animation);
    if (!motion || !isVisible() || reduceMotion()) {
        m_offsetProgress = 1;
        return;
    }
    m_offsetProgress = 0;
    motion->applyTo(*m_offsetAnimation, LatMotion::ReduceMotion::honour);
    m_offsetAnimation->start();
}

void StripPreview::advance()
{
    if (!m_settings.animates || reduceMotion())
        return;
    const int from = m_state.focused;
    m_state = advanced(m_state, layout(m_settings.defaultWidth), m_settings.autoCenter);

    m_focusFrom = from;
    m_focusAnimation->stop();
    const LatMotion* motion = stepMotion(m_settings.animation);
    if (motion && isVisible()) {
        m_focusProgress = 0;
        motion->applyTo(*m_focusAnimation, LatMotion::ReduceMotion::honour);
        m_focusAnimation->start();
    } else {
        m_focusProgress = 1;
    }
    retargetOffset();
    updateStrip();
    emit stepped();
}

void StripPreview::settleAll()
{
    for (QVariantAnimation* a : {m_offsetAnimation, m_focusAnimation, m_easeAnimation})
        a->stop();
    m_offsetProgress = m_focusProgress = m_easeProgress = 1;
    update();
}

void StripPreview::updateTimer()
{
    const bool run = isVisible() && m_settings.animates && !reduceMotion();
    if (run && !m_timer->isActive())
        m_timer->start();
    else if (!run && m_timer->isActive())
        m_timer->stop();
}

void StripPreview::setStepInterval(int ms)
{
    m_timer->setInterval(ms);
    if (m_timer->isActive())
        m_timer->start();
}

// While the focus moves, the two windows it moves between are drawn as a cross-fade of their
// pictures at rest rather than painted afresh every frame: a window's colours, shadows and
// dimming are each linear in the focus amount, so the fade shows what painting at that amount
// would. Mixed here, not drawn twice in Qt's Plus mode at two opacities: Plus saturates before
// it applies the opacity, so where both pictures were opaque the mix lost up to a quarter of
// its alpha midway and the panel showed through both windows. Two channels are mixed at a
// time; the weights sum to 256, so no channel carries into the next.
QImage StripPreview::crossFade(const QImage& from, const QImage& to, qreal amount)
{
    const QImage a = from.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = to.convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(a.size());
    QImage out(a.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(from.devicePixelRatio());
    const quint32 wb = quint32(std::lround(std::clamp(amount, 0.0, 1.0) * 256)), wa = 256 - wb;
    const int width = out.width(), height = out.height();
    for (int y = 0; y < height; ++y) {
        const auto* p = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const quint32*>(b.constScanLine(y));
        auto* o = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 rb = (((p[x] & 0x00ff00ffu) * wa + (q[x] & 0x00ff00ffu) * wb) >> 8) & 0x00ff00ffu;
            const quint32 ag = (((p[x] >> 8) & 0x00ff00ffu) * wa + ((q[x] >> 8) & 0x00ff00ffu) * wb) & 0xff00ff00u;
            o[x] = rb | ag;
        }
    }
    return out;
}

double StripPreview::shownOffset() const { return m_offset.at(m_offsetProgress); }

bool StripPreview::isStepping() const { return m_timer->isActive(); }

bool StripPreview::isAnimating() const
{
    for (const QVariantAnimation* a : {m_offsetAnimation, m_focusAnimation, m_easeAnimation})
        if (a->state() == QAbstractAnimation::Running)
            return true;
    return false;
}

qreal StripPreview::focusOf(int index) const
{
    const qreal p = std::clamp(m_focusProgress, 0.0, 1.0);
    qreal f = 0;
    if (index == m_focusFrom)
        f += 1 - p;
    if (index == m_state.focused)
        f += p;
    return f;
}

QSize StripPreview::sizeHint() const { return QSize(555, int(panelHeight)); }

qreal StripPreview::stripTop() const { return headerTop + QFontMetricsF(headerFont()).height(); }

QRectF StripPreview::headerRect() const
{
    return QRectF(headerInset, headerTop, width() - 2 * headerInset, QFontMetricsF(headerFont()).height());
}

QRectF StripPreview::screenRect() const
{
    const qreal top = stripTop();
    const QSizeF strip(width(), std::max(height() - top - stripBottom, 0.0));
    const QSizeF screen = screenSize(strip);
    const qreal stack = screen.height() + stackSpacing + StripMinimap::height;
    return QRectF((strip.width() - screen.width()) / 2, top + (strip.height() - stack) / 2, screen.width(),
                  screen.height());
}

QRectF StripPreview::minimapRect() const
{
    const QRectF screen = screenRect();
    return QRectF((width() - StripMinimap::width) / 2, screen.bottom() + stackSpacing, StripMinimap::width,
                  StripMinimap::height);
}

void StripPreview::placeDot()
{
    const QRectF header = headerRect();
    m_dot->move(int(std::lround(header.left())), int(std::lround(header.center().y() - dotSize / 2)));
}

void StripPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeDot();
    placeStripArea();
}

void StripPreview::placeStripArea()
{
    // Only the rows where the panel is one flat colour, clear of its rounded corners; the
    // strip's few rows beside the corners stay this view's to paint.
    const QRect content = stripContentRect();
    const int corner = int(std::ceil(panelCornerRadius)) + 1;
    const QRect flat = content & QRect(0, corner, width(), height() - 2 * corner);
    if (!flat.isEmpty())
        m_stripArea->setGeometry(flat);
    m_stripArea->setVisible(!flat.isEmpty());
}

void StripPreview::updateStrip()
{
    const QRegion content(stripContentRect());
    if (!m_stripArea->isVisible()) {
        update(content);
        return;
    }
    m_stripArea->update();
    const QRegion rest = content - m_stripArea->geometry();
    if (!rest.isEmpty())
        update(rest);
}

void StripPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void StripPreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing runs while the preview is off screen; it comes back at rest.
    m_timer->stop();
    settleAll();
}

void StripPreview::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF header = headerRect();
    const qreal titleLeft = header.left() + dotSize + headerSpacing;
    // The dot's ping repaints only the area around the dot: the texts are left alone then.
    if (event->rect().intersects(header.toAlignedRect().adjusted(int(titleLeft - header.left()), 0, 0, 0))) {
        const QString title = QStringLiteral("Row preview");
        const QFontMetricsF metrics(headerFont());
        const qreal titleWidth = metrics.horizontalAdvance(title);
        const QRectF titleRect(titleLeft, header.top(), titleWidth, header.height());
        const qreal summaryLeft = titleLeft + titleWidth + headerSpacing;
        const QRectF summaryRect(summaryLeft, header.top(), std::max(header.right() - summaryLeft, 0.0),
                                 header.height());
        painter.setFont(headerFont());
        painter.setPen(QColor(LatTheme::panelMuted));
        if (event->rect().intersects(titleRect.toAlignedRect()))
            painter.drawText(titleRect.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
        if (event->rect().intersects(summaryRect.toAlignedRect())) {
            const QString text
                = metrics.elidedText(summary(m_settings.defaultWidth, m_settings.padding, m_settings.animation),
                                     Qt::ElideRight, summaryRect.width());
            painter.drawText(summaryRect, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

    // The dot's ping reaches into the strip's top: the strip is drawn only where it has
    // something to show, from a picture made once per frame of its own motion.
    // What the strip's own child doesn't cover (Qt clips the rest away).
    paintStripArea(painter, event->rect(), false);
}

void StripPreview::paintStripArea(QPainter& painter, const QRect& requested, bool opaque)
{
    const QRect content = stripContentRect();
    const QRect area = requested & content;
    if (area.isEmpty())
        return;
    if (opaque)
        LatSurface::fillRect(painter, area, LatTheme::panel.resolve());
    // The scale the painter draws at, not the widget's ratio: a grab may render larger.
    const QTransform toDevice = painter.deviceTransform();
    const qreal dpr
        = toDevice.isScaling() && !toDevice.isRotating() && toDevice.m11() > 0 ? toDevice.m11() : devicePixelRatioF();
    const StripKey key{content.size(),
                       dpr,
                       LatAppearance::shared().isDark(),
                       m_width.at(m_easeProgress),
                       m_gap.at(m_easeProgress),
                       m_dim.at(m_easeProgress),
                       m_outline.at(m_easeProgress),
                       shownOffset(),
                       m_focusFrom,
                       m_state.focused,
                       m_focusProgress};
    if (m_stripPicture.isNull() || !(key == m_stripKey)) {
        m_stripPicture = QImage((QSizeF(content.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_stripPicture.setDevicePixelRatio(dpr);
        m_stripPicture.fill(Qt::transparent);
        QPainter picture(&m_stripPicture);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.translate(-QPointF(content.topLeft()));
        paintStrip(picture);
        m_stripKey = key;
    }
    // In bands: Qt splits a blend taller than about 96 rows over its thread pool, which costs
    // more in hand-offs than a frame of this size saves.
    constexpr int band = 64;
    for (int top = area.top(); top <= area.bottom(); top += band) {
        const QRect rows(area.left(), top, area.width(), std::min(band, area.bottom() - top + 1));
        const QRectF source(QPointF(rows.topLeft() - content.topLeft()) * dpr, QSizeF(rows.size()) * dpr);
        painter.drawImage(QRectF(rows), m_stripPicture, source);
    }
}

void StripPreview::updateIfMoved()
{
    // A spring spends its last part moving less than a pixel: the row sits on whole device
    // pixels and colours have 255 steps, so such frames would draw the same picture again.
    const qreal dpr = devicePixelRatioF();
    const QRectF screen = screenRect();
    const std::array<int, 2> shown{int(std::round((screen.left() - shownOffset() * screen.width()) * dpr)),
                                   int(std::round(m_focusProgress * 255))};
    if (shown == m_shownMotion)
        return;
    m_shownMotion = shown;
    updateStrip();
}

QRect StripPreview::stripContentRect() const
{
    const qreal top = stripTop();
    const QRectF strip(0, top, width(), std::max(height() - top - stripBottom, 0.0));
    if (strip.isEmpty())
        return {};
    // The row with the windows' shadows (faint beyond the screen) down to the minimap.
    const QRectF screen = screenRect();
    const qreal reach = LatMockWindow::imageMargin + 2;
    const QRectF content(0, screen.top() - reach, width(), minimapRect().bottom() + 2 - (screen.top() - reach));
    return (content & strip).toAlignedRect();
}

void StripPreview::paintStrip(QPainter& painter)
{
    const qreal top = stripTop();
    const QRectF strip(0, top, width(), std::max(height() - top - stripBottom, 0.0));
    const QRectF screen = screenRect();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (strip.size() * dpr).toSize();
    const bool dark = LatAppearance::shared().isDark();

    // The row once, into a layer the size of the strip; drawn faintly for the ghost and in
    // full within the screen.
    if (m_layer.size() != pixels || m_layer.devicePixelRatio() != dpr) {
        m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(dpr);
    }
    m_layer.fill(Qt::transparent);

    const qreal width = m_width.at(m_easeProgress);
    const qreal g = std::max(m_gap.at(m_easeProgress), 0.0);
    const qreal dim = m_dim.at(m_easeProgress);
    const qreal outline = m_outline.at(m_easeProgress);
    const double offset = shownOffset();
    const QList<Column> columns = layout(width);
    // Windows sit on whole device pixels and the row moves as one piece, so the gaps stay even
    // while the screen slides and a window's picture can be reused from frame to frame.
    auto snap = [dpr](qreal v) { return std::round(v * dpr) / dpr; };
    const QPointF origin(snap(screen.left() - offset * screen.width() - strip.left()),
                         snap(screen.top() - strip.top()));
    {
        QPainter layer(&m_layer);
        const QRectF bounds(QPointF(0, 0), strip.size());
        QHash<QList<int>, QImage> used;
        for (int i = 0; i < columns.size(); ++i) {
            const QRectF exact = windowRect(columns[i], screen.size(), g);
            const QRectF rect(QPointF(snap(exact.left()), snap(exact.top())) + origin,
                              QSizeF(snap(exact.width()), snap(exact.height())));
            if (!rect.adjusted(-LatMockWindow::imageMargin, -LatMockWindow::imageMargin, LatMockWindow::imageMargin,
                               LatMockWindow::imageMargin)
                     .intersects(bounds))
                continue;
            // The window's picture for a focus amount, kept while frames use it.
            const auto imageFor = [&](qreal focus) {
                const LatMockWindow window{focus, i, outline, dim * (1 - focus), true, LatTheme::panelAccent};
                const QList<int> key{i,
                                     int(std::lround(rect.width() * dpr)),
                                     int(std::lround(rect.height() * dpr)),
                                     int(std::lround(focus * 1000)),
                                     int(std::lround(window.outlined * 1000)),
                                     int(std::lround(window.dimmed * 1000)),
                                     dark,
                                     int(std::lround(dpr * 100))};
                QImage image = m_windowImages.value(key);
                if (image.isNull())
                    image = window.image(rect.size(), dark, dpr);
                used.insert(key, image);
                return image;
            };
            const qreal f = focusOf(i);
            const QPointF at = rect.topLeft() - QPointF(LatMockWindow::imageMargin, LatMockWindow::imageMargin);
            if (f > 0 && f < 1)
                LatSurface::drawImageInBands(layer, at, crossFade(imageFor(0), imageFor(1), f));
            else
                LatSurface::drawImageInBands(layer, at, imageFor(f));
        }
        // Only what this frame drew is kept: at rest that is one picture per window.
        m_windowImages = std::move(used);
    }

    painter.save();
    painter.setClipRect(strip);
    painter.setOpacity(ghostOpacity);
    LatSurface::drawImageInBands(painter, strip.topLeft(), m_layer);
    painter.setOpacity(1);

    if (!screen.isEmpty()) {
        const QSize screenPixels = (screen.size() * dpr).toSize();
        if (m_screenLayer.size() != screenPixels || m_screenLayer.devicePixelRatio() != dpr) {
            m_screenLayer = QImage(screenPixels, QImage::Format_ARGB32_Premultiplied);
            m_screenLayer.setDevicePixelRatio(dpr);
            // What lies outside the rounded screen: only its corners.
            QPainterPath corners;
            corners.addRect(QRectF(QPointF(0, 0), screen.size()));
            corners.addPath(LatTheme::continuousRect(QRectF(QPointF(0, 0), screen.size()), screenRadius));
            corners.setFillRule(Qt::OddEvenFill);
            m_screenCorners = corners;
        }
        {
            QPainter masked(&m_screenLayer);
            masked.setCompositionMode(QPainter::CompositionMode_Source);
            LatSurface::drawImageInBands(masked, strip.topLeft() - screen.topLeft(), m_layer);
            masked.setRenderHint(QPainter::Antialiasing);
            masked.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            masked.fillPath(m_screenCorners, Qt::black);
        }
        LatSurface::drawImageInBands(painter, screen.topLeft(), m_screenLayer);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(LayoutPreviewColors::white(0.28), 1));
        painter.drawPath(LatTheme::continuousRect(screen.adjusted(0.5, 0.5, -0.5, -0.5), screenRadius - 0.5));
    }

    StripMinimap minimap;
    for (const Column& c : columns)
        minimap.ratios.append(c.width);
    minimap.focused = m_state.focused;
    minimap.offset = offset;
    minimap.paint(painter, minimapRect().topLeft(), [this](int i) { return focusOf(i); });
    painter.restore();
}
