#pragma once
#include "Core/Settings/LatSettings.h"

#include <QAbstractButton>
#include <QWidget>

class QVariantAnimation;

// One round colour swatch: a 16-wide dot in its colour with a 3-wide margin around it in
// which a 1.5-wide `ink` ring shows the selection (fading in and out with LatTheme::ease).
// The accent's dot carries a small white mark, since it follows the desktop. 2 more on every
// side hold the keyboard focus ring. A screen reader sees a radio button named after the
// colour, checked while selected, with no description; the same name is the tooltip.
class HighlightSwatch : public QAbstractButton
{
    Q_OBJECT
public:
    HighlightSwatch(LatSettings::HighlightColor color, bool isSelected, QWidget* parent = nullptr);

    static constexpr int dotSize = 16;
    static constexpr int ringRoom = 3;
    static constexpr int focusRingRoom = 2;
    static constexpr int side = dotSize + 2 * (ringRoom + focusRingRoom);

    LatSettings::HighlightColor highlightColor() const { return m_color; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // 0 without the ring .. 1 with it, while it fades.
    qreal ringProgress() const { return m_ringProgress; }
    bool showsFocusRing() const;

    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;

private:
    LatSettings::HighlightColor m_color;
    bool m_selected;
    qreal m_ringProgress;
    QVariantAnimation* m_animation;
};
