#pragma once

#include "Core/Design/LatTheme.h"

#include <QWidget>
#include <array>
#include <functional>

class QImage;
class QPainter;
class QScrollBar;

// The building blocks that give the settings, onboarding, About and feedback windows one look:
// the card and panel surfaces, the window background, the eyebrow, title and hairline, and the
// key cap. Every colour is a LatTheme token read while painting, so an appearance change
// recolours them in place.

// Painting the surfaces, for widgets that draw themselves.
namespace LatSurface {
// Fills the continuous rounded rectangle of `rect` and `radius`.
void fill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
// Strokes the same shape inside its edge: the line never spills out of the shape.
void strokeBorder(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width = 1);
// Fills `rect` with `color` (a translucent colour too) as QPainter::fillRect does, in bands
// small enough that Qt keeps the fill on this thread.
void fillRect(QPainter& painter, const QRectF& rect, const QColor& color);
// Draws `image` with its top left at `at` in bands of at most 64 of its rows, for the same
// reason: the hand-offs of a taller picture cost more than the copy.
void drawImageInBands(QPainter& painter, const QPointF& at, const QImage& image);
// Fills a hairline: `line` is a horizontal line (wider than high) or a vertical one. Its ends
// and its top (left) edge go to the nearest device pixel, or with `fromEnd` its bottom (right)
// edge, as for a line along a widget's far side; it is as many whole device pixels thick as fit
// in its thickness wherever it lies (at least one: one at 1.5×, two at 2×). Filled plainly, a
// 1-pixel line at 1.5× covers one device row here and two there.
void fillHairline(QPainter& painter, const QRectF& line, const QColor& color, bool fromEnd = false);
// Device pixels per pixel of the painter: its own scale while it only scales and moves, else its
// device's ratio. A picture kept for a widget is drawn at this scale: a widget rendered into an
// image of another ratio than its screen's (a grab, a fade's snapshot) paints at the image's.
qreal deviceScale(const QPainter& painter);
// `raised` with a 1-pixel `line` border.
void paintCard(QPainter& painter, const QRectF& rect, qreal radius);
// `panel` with a 1-pixel `panelLine` border; dark in both appearances.
void paintPanel(QPainter& painter, const QRectF& rect, qreal radius);
} // namespace LatSurface

// Surfaces for existing widgets. Each draws behind the widget's content (the border over it)
// for as long as the widget lives, and returns the widget. Applying another surface to the
// same widget replaces the first.
QWidget* latCard(QWidget* view, qreal cornerRadius);
QWidget* latGlassCard(QWidget* view, qreal cornerRadius); // the same as latCard
QWidget* latPanel(QWidget* view, qreal cornerRadius);
QWidget* latWindowBackground(QWidget* view);

// A thin vertical scroll bar without arrows or track, like the overlay bars of the original
// (Fusion's bar with its arrows overwhelms a text box or a settings page); its handle follows
// the appearance. `overlay`: the bar lies over the right edge of its scroll area's viewport
// instead of taking width from it, for content whose own margin leaves the bar room (a
// settings page: its rows keep the width the design gives them).
enum class LatScrollBarPlacement { beside, overlay };
void latThinScrollBar(QScrollBar* bar, LatScrollBarPlacement placement = LatScrollBarPlacement::beside);

// Draws `text` as QPainter::drawText(rect, flags, text) does, in the painter's font and pen,
// from a picture kept process-wide for the text, font, colour, flags and size: the windows show
// the same texts each time they open, and shaping them cost more than the rest of a frame.
void latDrawText(QPainter& painter, const QRectF& rect, int flags, const QString& text);
// QFontMetricsF(font).horizontalAdvance(text), remembered process-wide: size hints ask for it
// again and again while a window's layouts settle.
qreal latTextAdvance(const QFont& font, const QString& text);

// A text in one font and token colour that wraps onto further lines when it is given less
// width than it needs. Texts are shown as written.
class LatLabel : public QWidget
{
    Q_OBJECT
public:
    LatLabel(const QString& text, const QFont& font, const LatColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Extra room between wrapped lines beyond the font's own line height (0 by default).
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The height that `measure` gives for `width`, remembered for the last few widths until
    // the text or the font changes: layouts ask again and again while a page settles, and
    // laying out text is most of what a page's first frame costs.
    int rememberedHeight(int width, const std::function<int(int)>& measure) const;
    // The height of the text laid out `width` wide, measured now.
    int measureHeight(int width) const;

private:
    void forgetMeasures();
    // The font's part of a shared measure's key.
    const QString& measureFontKey() const;

    QString m_text;
    LatColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    qreal m_lineSpacing = 0;
    mutable std::array<std::pair<int, int>, 4> m_heights{};
    mutable int m_nextHeight = 0;
    mutable QSize m_sizeHint;
    mutable QSize m_minimumSizeHint;
    mutable QString m_fontKey;
};

// A small accent-coloured label above a title: Geist 13 medium in `accent`.
class LatEyebrow : public LatLabel
{
    Q_OBJECT
public:
    explicit LatEyebrow(const QString& text, QWidget* parent = nullptr);
};

// A title: Geist medium at `size`, tracked in by 3 % of the size, in `ink`.
class LatTitle : public LatLabel
{
    Q_OBJECT
public:
    LatTitle(const QString& text, qreal size, QWidget* parent = nullptr);
    // The font size (QWidget::size() stays the widget's size).
    qreal titleSize() const { return m_size; }

    // The font of a title of `size`, with its tracking.
    static QFont fontFor(qreal size);

private:
    qreal m_size;
};

// A 1-pixel line in `line`, as wide as its layout offers.
class LatHairline : public QWidget
{
    Q_OBJECT
public:
    explicit LatHairline(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A key cap: the label in Geist Mono 12 medium on a `chip` rounded rectangle (radius 6) with a
// `lineSoft` border, at least 24 × 22 and 7 wider than the label on each side.
class LatKeycap : public QWidget
{
    Q_OBJECT
public:
    explicit LatKeycap(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int padding = 7;
    static constexpr QSize minimumCapSize{24, 22};
    static constexpr qreal cornerRadius = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
};
