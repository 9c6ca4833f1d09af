/*
 * Measures and paints wrapping text. Size hints and heights are looked up first in each widget's
 * own memory (the cached hints and four remembered heights). Only then do they go to a
 * process-wide table keyed by kind, width, spacing, font key and text, so identical labels shape
 * their text once. setText, setLineSpacing and font changes clear the widget's memory. Painting
 * lays text out the same way measuring does: a spaced QTextLayout when line spacing is set, else
 * QPainter::drawText, and it paints directly only when latDrawTextPicture returns false.
 */
#include "Kit/LatLabel.h"

#include "Core/Design/LatAppearance.h"
#include "Kit/LatTextPicture.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace {

// Measures of any text, shared by every LatLabel: many rows show the same title or caption at
// the same width (a page of a thousand app rules has a thousand of each), and shaping a text
// is most of what a layout pass costs. A measure depends only on what its key holds.
struct MeasureKey
{
    QChar kind;
    int width;
    qreal spacing;
    QString font;
    QString text;
    bool operator==(const MeasureKey&) const = default;
};

size_t qHash(const MeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.kind, key.width, key.spacing, key.font, key.text);
}

QSize sharedMeasure(QChar kind, const QString& text, const QString& fontKey, int width, qreal spacing,
                    const std::function<QSize()>& measure)
{
    // Shared by every label in the process; entries are never dropped one by one, only all
    // together once the table holds 8192.
    static QHash<MeasureKey, QSize> measures;
    const MeasureKey key{kind, width, spacing, fontKey, text};
    if (const auto found = measures.constFind(key); found != measures.constEnd())
        return *found;
    const QSize size = measure();
    if (measures.size() >= 8192)
        measures.clear(); // far more texts than any window shows
    measures.insert(key, size);
    return size;
}

// Lays `layout` out in lines `width` wide and `spacing` apart beyond the font's own line
// height, each line placed by `alignment`; returns the height of the whole.
qreal layOutSpacedLines(QTextLayout& layout, qreal width, qreal spacing, Qt::Alignment alignment)
{
    // Only the horizontal part of the alignment applies to a line; the vertical part is dropped
    // here.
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

LatLabel::LatLabel(const QString& text, const QFont& font, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void LatLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    forgetMeasures();
    setAccessibleName(text);
    updateGeometry();
    update();
}

void LatLabel::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

const QString& LatLabel::measureFontKey() const
{
    if (m_fontKey.isEmpty())
        m_fontKey = latFontKey(font());
    return m_fontKey;
}

QSize LatLabel::sizeHint() const
{
    if (m_sizeHint.isValid())
        return m_sizeHint;
    // Kind 's' with width and spacing 0, because the single-line size depends on neither.
    m_sizeHint = sharedMeasure(u's', m_text, measureFontKey(), 0, 0, [this] {
        const QFontMetricsF fm(font());
        // One pixel more than the advance: the last glyph may reach past it.
        return QSize(int(std::ceil(fm.horizontalAdvance(m_text))) + 1, int(std::ceil(fm.height())));
    });
    return m_sizeHint;
}

QSize LatLabel::minimumSizeHint() const
{
    if (m_minimumSizeHint.isValid())
        return m_minimumSizeHint;
    // The minimum width is the widest word, since word wrap never breaks inside a word: "Open
    // settings" needs only the advance of "settings" plus one pixel.
    m_minimumSizeHint = sharedMeasure(u'm', m_text, measureFontKey(), 0, 0, [this] {
        const QFontMetricsF fm(font());
        qreal widest = 0;
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        for (const QString& word : m_text.split(spaces, Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        return QSize(int(std::ceil(widest)) + 1, int(std::ceil(fm.height())));
    });
    return m_minimumSizeHint;
}

void LatLabel::setLineSpacing(qreal spacing)
{
    if (spacing == m_lineSpacing)
        return;
    m_lineSpacing = spacing;
    forgetMeasures();
    updateGeometry();
    update();
}

int LatLabel::heightForWidth(int width) const
{
    return rememberedHeight(width, [this](int w) {
        // The horizontal alignment flags all stay below 64, so they are folded into the width key.
        // Width 200 aligned right (2) keys as 12802, and so different alignments never share a
        // height.
        return sharedMeasure(u'h', m_text, measureFontKey(), w * 64 + int(m_alignment & Qt::AlignHorizontal_Mask),
                             m_lineSpacing, [&] { return QSize(0, measureHeight(w)); })
            .height();
    });
}

int LatLabel::measureHeight(int w) const
{
    const QFontMetricsF fm(font());
    // Extra spacing needs line-by-line layout; without it, the wrapped bounding rectangle in a box
    // 1e6 tall gives the height.
    if (m_lineSpacing != 0) {
        QTextLayout layout(m_text, font());
        const qreal height = layOutSpacedLines(layout, w, m_lineSpacing, m_alignment);
        return std::max(int(std::ceil(height)), int(std::ceil(fm.height())));
    }
    const QRectF bounds = fm.boundingRect(QRectF(0, 0, w, 1e6), int(m_alignment) | Qt::TextWordWrap, m_text);
    // Both paths keep at least one line's height, so an empty text still takes a full line.
    return std::max(int(std::ceil(bounds.height())), int(std::ceil(fm.height())));
}

int LatLabel::rememberedHeight(int width, const std::function<int(int)>& measure) const
{
    // Width 0 marks an empty slot: a zero-width measure is cheap and never remembered.
    if (width > 0) {
        for (const auto& [w, h] : m_heights)
            if (w == width)
                return h;
    }
    const int height = measure(width);
    if (width > 0) {
        // Slots are overwritten in turn, so a fifth distinct width replaces the oldest of the
        // four.
        m_heights[size_t(m_nextHeight)] = {width, height};
        m_nextHeight = (m_nextHeight + 1) % int(m_heights.size());
    }
    return height;
}

void LatLabel::forgetMeasures()
{
    // The font key is cleared too, so the next measure rebuilds it from the current font.
    m_heights.fill({0, 0});
    m_fontKey.clear();
    m_sizeHint = QSize();
    m_minimumSizeHint = QSize();
}

void LatLabel::changeEvent(QEvent* event)
{
    // A new font changes every measure, so the cached sizes go and the layout is asked to query
    // again.
    if (event->type() == QEvent::FontChange) {
        forgetMeasures();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void LatLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(m_color.resolve());
    const auto paint = [this](QPainter& painter) {
        if (m_lineSpacing != 0) {
            QTextLayout layout(m_text, font());
            layOutSpacedLines(layout, width(), m_lineSpacing, m_alignment);
            layout.draw(&painter, QPointF(0, 0));
            return;
        }
        painter.drawText(QRectF(rect()), int(m_alignment) | Qt::TextWordWrap, m_text);
    };
    // The picture key adds alignment and spacing: the default top-left alignment with no spacing
    // gives "33/0".
    const QByteArray layout = QByteArray::number(int(m_alignment)) + '/' + QByteArray::number(m_lineSpacing);
    if (!latDrawTextPicture(p, QRectF(rect()), m_text, measureFontKey(), layout, paint))
        paint(p);
}
