#pragma once

#include "Core/Design/LatTheme.h"

#include <QAbstractButton>

class QVariantAnimation;

// The capsule button of the kit: `primary` is filled (`buttonBg`, `buttonHover` under the
// pointer, label `buttonInk`), `secondary` is outlined (clear, `fillStrong` under the pointer,
// a 1-pixel `line` border, label `ink`). The label is Geist 13 medium with 18 pixels on each
// side, the pill at least 34 high. It draws at opacity 0.8 while pressed and 0.4 while
// disabled, whatever else holds.
class LatPillButtonStyle
{
public:
    enum class Kind {
        primary,
        secondary,
    };

    constexpr explicit LatPillButtonStyle(Kind kind) : kind(kind) {}
    const Kind kind;

    static const LatPillButtonStyle latPrimary;
    static const LatPillButtonStyle latSecondary;

    static constexpr int horizontalPadding = 18;
    static constexpr int minimumHeight = 34;
    static constexpr qreal pressedOpacity = 0.8;
    static constexpr qreal disabledOpacity = 0.4;

    // What a pill shows at one moment; `hover` runs from 0 (away) to 1 (under the pointer).
    struct State
    {
        qreal hover = 0;
        bool pressed = false;
        bool enabled = true;
    };

    static QFont font();
    QColor labelColor() const;
    // The fill at a hover amount, between the resting and the hovered colour.
    QColor fillColor(qreal hover) const;
    static qreal opacity(const State& state);

    // The capsule: the pill's shape, and the area that takes clicks and hover.
    static QPainterPath shape(const QRectF& rect);
    // Draws the capsule of `rect` (fill, and the border for `secondary`) at the state's
    // opacity. The caller draws the label over it at the same opacity.
    void paintBackground(QPainter& painter, const QRectF& rect, const State& state) const;
};

inline constexpr LatPillButtonStyle LatPillButtonStyle::latPrimary{LatPillButtonStyle::Kind::primary};
inline constexpr LatPillButtonStyle LatPillButtonStyle::latSecondary{LatPillButtonStyle::Kind::secondary};

// A button drawn in a LatPillButtonStyle: its text, and optionally a symbol before or after
// it. Hovering fades the fill in and out with LatTheme::ease; pressing and disabling change
// the opacity at once. Tab reaches it (a click doesn't take the focus, as on the original),
// Space and Enter press it, and while it has the focus from the keyboard a 2-pixel ring in
// the accent colour (Highlight) runs along the capsule's edge.
class LatPillButton : public QAbstractButton
{
    Q_OBJECT
public:
    LatPillButton(const LatPillButtonStyle& style, const QString& text, QWidget* parent = nullptr);

    LatPillButtonStyle style() const { return m_style; }

    // A symbol beside the text (LatSymbols), at `pointSize` and `weight`, `spacing` pixels
    // from it, before the text for Qt::LeftEdge and after it for Qt::RightEdge.
    void setSymbol(const QString& name, qreal pointSize, QFont::Weight weight, Qt::Edge edge, int spacing);

    bool isHovering() const { return m_hovering; }
    qreal hoverProgress() const { return m_hoverProgress; }
    // The state that the pill draws now.
    LatPillButtonStyle::State drawState() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Whether the focus ring shows: the pill has the focus and the window's focus last moved
    // by keyboard.
    bool showsFocusRing() const;
    static constexpr qreal focusRingWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovering(bool hovering);
    QSizeF labelSize() const;

    LatPillButtonStyle m_style;
    QString m_symbol;
    qreal m_symbolSize = 0;
    QFont::Weight m_symbolWeight = QFont::Medium;
    Qt::Edge m_symbolEdge = Qt::RightEdge;
    int m_symbolSpacing = 0;
    bool m_hovering = false;
    qreal m_hoverProgress = 0;
    QVariantAnimation* m_hoverAnimation;
};
