#pragma once

#include <QList>
#include <QWidget>

class QVariantAnimation;
class StyleWidthCard;
class StyleWidthOption;

// The three width cards side by side, 6 apart, sharing the width equally. A card's click emits
// widthChosen() with its value (also for the selected card: a width set elsewhere, say 0.58,
// becomes the card's own) and slides the highlight to it on LatTheme::spring() (at once under
// reduce motion or while hidden); setSelectedIndex() from the page puts it in place at once and
// leaves a slide to the same card running. A Grouping named "New windows" to a screen reader.
class StyleWidthPicker : public QWidget
{
    Q_OBJECT
public:
    StyleWidthPicker(const QList<StyleWidthOption>& options, int selectedIndex, QWidget* parent = nullptr);

    const QList<StyleWidthCard*>& cards() const { return m_cards; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // Where the highlight is drawn now, in the picker's coordinates.
    QRectF highlightRect() const;
    bool isSliding() const;

signals:
    void widthChosen(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(int index);
    void place(int index, bool slide);
    void setHighlight(qreal position);

    QList<StyleWidthCard*> m_cards;
    int m_selected = 0;
    qreal m_highlight = 0; // a card index, fractional while it slides
    QVariantAnimation* m_slide;
};
