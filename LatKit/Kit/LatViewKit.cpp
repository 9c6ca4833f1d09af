#include "Kit/LatViewKit.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"

#include <QChildEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextLayout>
#include <cmath>

namespace {

void repaintOnAppearanceChange(QWidget* widget)
{
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, widget, qOverload<>(&QWidget::update));
}

} // namespace

// MARK: - Surfaces

namespace {

// Fills `path` a band of rows at a time. Qt hands a fill of more than about 96 rows to its
// thread pool in pieces, even when each row is a few pixels (a card's outline): the hand-offs
// cost far more than the fill, on every card of every page. Clipped to whole device rows, the
// bands cover exactly the pixels of one fill.
void fillPathInBands(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.isRotating() ? 0 : std::abs(toDevice.m22());
    const QRectF bounds = path.boundingRect();
    if (scale <= 0 || bounds.height() * scale <= 64) {
        painter.fillPath(path, color);
        return;
    }
    // Band edges on whole device rows (from the device's own origin), so that no row is in
    // two bands and a translucent colour is never laid twice.
    const qreal origin = toDevice.dy();
    const int first = int(std::floor(bounds.top() * scale + origin));
    const int last = int(std::ceil(bounds.bottom() * scale + origin));
    constexpr int band = 64;
    for (int row = first; row < last; row += band) {
        painter.save();
        painter.setClipRect(QRectF(bounds.left() - 1, (row - origin) / scale, bounds.width() + 2, band / scale),
                            Qt::IntersectClip);
        painter.fillPath(path, color);
        painter.restore();
    }
}

} // namespace

void LatSurface::fill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillPathInBands(painter, LatTheme::continuousRect(rect, radius), color);
    painter.restore();
}

void LatSurface::strokeBorder(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width)
{
    if (rect.adjusted(width / 2, width / 2, -width / 2, -width / 2).isEmpty())
        return;
    // The band between the shape and the same shape `width` inside it, filled: the pixels a
    // pen of that width along the shape inset by half of it would cover, without stroking a
    // path (the stroker cost more than the rest of a small control's paint).
    QPainterPath band = LatTheme::continuousRect(rect, radius);
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    if (!inner.isEmpty())
        band.addPath(LatTheme::continuousRect(inner, std::max<qreal>(0, radius - width)));
    band.setFillRule(Qt::OddEvenFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillPathInBands(painter, band, color);
    painter.restore();
}

namespace {

// How far from each corner of a continuous rounded rectangle its edge is curved.
qreal cornerReach(const QRectF& rect, qreal radius)
{
    constexpr qreal reach = 1.52866483;
    return std::min(radius * reach, std::min(rect.width(), rect.height()) / 2) + 1;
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

} // namespace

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

namespace {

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
                p.fillRect(static_cast<QPaintEvent*>(event)->rect(), LatTheme::bg);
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

QWidget* latCard(QWidget* view, qreal cornerRadius) { return decorate(view, SurfaceKind::card, cornerRadius); }
QWidget* latGlassCard(QWidget* view, qreal cornerRadius) { return latCard(view, cornerRadius); }
QWidget* latPanel(QWidget* view, qreal cornerRadius) { return decorate(view, SurfaceKind::panel, cornerRadius); }
QWidget* latWindowBackground(QWidget* view) { return decorate(view, SurfaceKind::windowBackground, 0); }

// MARK: - Text

LatText::LatText(const QString& text, const QFont& font, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
    repaintOnAppearanceChange(this);
}

void LatText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    forgetMeasures();
    setAccessibleName(text);
    updateGeometry();
    update();
}

void LatText::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

namespace {

// Measures of any text, shared by every LatText: many rows show the same title or caption at
// the same width (a page of a thousand app rules has a thousand of each), and shaping a text
// is most of what a layout pass costs. A measure depends only on what its key holds.
QSize sharedMeasure(QChar kind, const QString& text, const QFont& font, int width, qreal spacing,
                    const std::function<QSize()>& measure)
{
    static QHash<QString, QSize> measures;
    const QString key = kind + QString::number(width) + u'/' + QString::number(spacing) + u'/' + font.key() + u'/'
                        + text;
    if (const auto found = measures.constFind(key); found != measures.constEnd())
        return *found;
    const QSize size = measure();
    if (measures.size() >= 8192)
        measures.clear(); // far more texts than any window shows
    measures.insert(key, size);
    return size;
}

} // namespace

QSize LatText::sizeHint() const
{
    if (m_sizeHint.isValid())
        return m_sizeHint;
    m_sizeHint = sharedMeasure(u's', m_text, font(), 0, 0, [this] {
        const QFontMetricsF fm(font());
        // One pixel more than the advance: the last glyph may reach past it.
        return QSize(int(std::ceil(fm.horizontalAdvance(m_text))) + 1, int(std::ceil(fm.height())));
    });
    return m_sizeHint;
}

QSize LatText::minimumSizeHint() const
{
    if (m_minimumSizeHint.isValid())
        return m_minimumSizeHint;
    m_minimumSizeHint = sharedMeasure(u'm', m_text, font(), 0, 0, [this] {
        const QFontMetricsF fm(font());
        qreal widest = 0;
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        for (const QString& word : m_text.split(spaces, Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        return QSize(int(std::ceil(widest)) + 1, int(std::ceil(fm.height())));
    });
    return m_minimumSizeHint;
}

void LatText::setLineSpacing(qreal spacing)
{
    if (spacing == m_lineSpacing)
        return;
    m_lineSpacing = spacing;
    forgetMeasures();
    updateGeometry();
    update();
}

namespace {

// Lays `layout` out in lines `width` wide and `spacing` apart beyond the font's own line
// height, each line placed by `alignment`; returns the height of the whole.
qreal layOutSpacedLines(QTextLayout& layout, qreal width, qreal spacing, Qt::Alignment alignment)
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (!first)
            y += spacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        first = false;
    }
    layout.endLayout();
    return y;
}

} // namespace

int LatText::heightForWidth(int width) const
{
    return rememberedHeight(width, [this](int w) {
        return sharedMeasure(u'h', m_text, font(), w * 64 + int(m_alignment & Qt::AlignHorizontal_Mask), m_lineSpacing,
                             [&] { return QSize(0, measureHeight(w)); })
            .height();
    });
}

int LatText::measureHeight(int w) const
{
    const QFontMetricsF fm(font());
    if (m_lineSpacing != 0) {
        QTextLayout layout(m_text, font());
        const qreal height = layOutSpacedLines(layout, w, m_lineSpacing, m_alignment);
        return std::max(int(std::ceil(height)), int(std::ceil(fm.height())));
    }
    const QRectF bounds = fm.boundingRect(QRectF(0, 0, w, 1e6), int(m_alignment) | Qt::TextWordWrap, m_text);
    return std::max(int(std::ceil(bounds.height())), int(std::ceil(fm.height())));
}

int LatText::rememberedHeight(int width, const std::function<int(int)>& measure) const
{
    // Width 0 marks an empty slot: a zero-width measure is cheap and never remembered.
    if (width > 0) {
        for (const auto& [w, h] : m_heights)
            if (w == width)
                return h;
    }
    const int height = measure(width);
    if (width > 0) {
        m_heights[size_t(m_nextHeight)] = {width, height};
        m_nextHeight = (m_nextHeight + 1) % int(m_heights.size());
    }
    return height;
}

void LatText::forgetMeasures()
{
    m_heights.fill({0, 0});
    m_sizeHint = QSize();
    m_minimumSizeHint = QSize();
}

void LatText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        forgetMeasures();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void LatText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(m_color.resolve());
    if (m_lineSpacing != 0) {
        QTextLayout layout(m_text, font());
        layOutSpacedLines(layout, width(), m_lineSpacing, m_alignment);
        layout.draw(&p, QPointF(0, 0));
        return;
    }
    p.drawText(QRectF(rect()), int(m_alignment) | Qt::TextWordWrap, m_text);
}

LatEyebrow::LatEyebrow(const QString& text, QWidget* parent)
    : LatText(text, LatTheme::sans(13, QFont::Medium), LatTheme::accent, parent)
{}

QFont LatTitle::fontFor(qreal size)
{
    QFont font = LatTheme::titleFont(size);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.03 * size);
    return font;
}

LatTitle::LatTitle(const QString& text, qreal size, QWidget* parent)
    : LatText(text, fontFor(size), LatTheme::ink, parent), m_size(size)
{}

// MARK: - Hairline

LatHairline::LatHairline(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnAppearanceChange(this);
}

void LatHairline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), LatTheme::line);
}

// MARK: - Key cap

LatKeycap::LatKeycap(const QString& label, QWidget* parent) : QWidget(parent), m_label(label)
{
    setFont(LatTheme::keycapFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
    repaintOnAppearanceChange(this);
}

QSize LatKeycap::sizeHint() const
{
    const QFontMetricsF fm(font());
    const int width = int(std::ceil(fm.horizontalAdvance(m_label) + 2 * padding));
    const int height = int(std::ceil(fm.height()));
    return {std::max(width, minimumCapSize.width()), std::max(height, minimumCapSize.height())};
}

void LatKeycap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r(rect());
    LatSurface::fill(p, r, cornerRadius, LatTheme::chip);
    LatSurface::strokeBorder(p, r, cornerRadius, LatTheme::lineSoft);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::ink.resolve());
    p.drawText(r, Qt::AlignCenter, m_label);
}

void latThinScrollBar(QScrollBar* bar)
{
    auto apply = [bar] {
        QColor handle = LatTheme::muted;
        handle.setAlphaF(0.45f);
        bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
                                          "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                                          " min-height: 20px; margin: 1px 1px 1px 1px; }"
                                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                                          " { background: transparent; }")
                               .arg(handle.name(QColor::HexArgb)));
    };
    apply();
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, bar, apply);
}
