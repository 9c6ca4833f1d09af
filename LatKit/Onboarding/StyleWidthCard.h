#pragma once

#include "Kit/LatHoverButton.h"
#include "Onboarding/StyleWidthPicker.h"

#include <QString>
#include <QWidget>

// One width card's choice: a value of `defaultColumnWidth` and its label.
struct StyleWidthOption
{
    double value = 0.5;
    QString label;

    friend bool operator==(const StyleWidthOption&, const StyleWidthOption&) = default;
};

// One width card: a glyph of the width (a 26 × 15 frame with a bar value × 22 wide, at least 4)
// and the label (Geist 12 medium), centred, 32 high and as wide as it is given; a `lineSoft`
// border (radius 10) over everything. Its fill and the selected card's highlight are drawn by
// the picker behind it, so the highlight can slide between cards. `emphasis` (0..1) is how much
// of the selected look the glyph and label have: the picker raises it as the highlight arrives.
// To a screen reader a RadioButton named "<label> width" in words ("Half width"), checked and
// selected while selected.
class StyleWidthCard : public LatHoverButton
{
    Q_OBJECT
public:
    explicit StyleWidthCard(const StyleWidthOption& option, QWidget* parent = nullptr);

    const StyleWidthOption& option() const { return m_option; }
    bool isSelected() const { return m_selected; }
    qreal emphasis() const { return m_emphasis; }

    static constexpr int cardHeight = 32;
    static constexpr qreal cornerRadius = 10;
    static constexpr QSizeF glyphSize{26, 15};
    static constexpr int spacing = 6;
    static QFont labelFont();
    // The glyph's bar for a width value: value × 22 wide (at least 4), 11 high, inset 2.
    static QRectF barRect(const QRectF& glyph, double value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    friend class StyleWidthPicker;
    void setSelected(bool selected);
    void setEmphasis(qreal emphasis);

    StyleWidthOption m_option;
    bool m_selected = false;
    qreal m_emphasis = 0;
};
