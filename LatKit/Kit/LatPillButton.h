#pragma once

#include "Kit/LatHoverButton.h"
#include "Kit/LatPillButtonStyle.h"

#include <QFont>
#include <QString>

// A button drawn in a LatPillButtonStyle: its text, and optionally a symbol before or after
// it. Hovering fades the fill in and out with LatTheme::ease; pressing and disabling change
// the opacity at once. Tab reaches it (a click doesn't take the focus, as on the original),
// Space and Enter press it, and while it has the focus from the keyboard a 2-pixel ring in
// the accent colour (Highlight) runs along the capsule's edge.
class LatPillButton : public LatHoverButton
{
    Q_OBJECT
public:
    LatPillButton(const LatPillButtonStyle& style, const QString& text, QWidget* parent = nullptr);

    LatPillButtonStyle style() const { return m_style; }

    // A symbol beside the text (LatSymbols), at `pointSize` and `weight`, `spacing` pixels
    // from it, before the text for Qt::LeftEdge and after it for Qt::RightEdge.
    void setSymbol(const QString& name, qreal pointSize, QFont::Weight weight, Qt::Edge edge, int spacing);

    // The state that the pill draws now.
    LatPillButtonStyle::State drawState() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF labelSize() const;
    // The text as drawn: on one line when the metrics ask for it.
    QString shownText() const;

    LatPillButtonStyle m_style;
    QString m_symbol;
    qreal m_symbolSize = 0;
    QFont::Weight m_symbolWeight = QFont::Medium;
    Qt::Edge m_symbolEdge = Qt::RightEdge;
    int m_symbolSpacing = 0;
};
