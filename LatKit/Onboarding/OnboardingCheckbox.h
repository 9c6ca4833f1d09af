#pragma once

#include "Kit/LatHoverButton.h"

#include <QString>
#include <QWidget>

// A checkbox: a 15 × 15 box (radius 4), filled `buttonBg` with a `buttonInk` "checkmark"
// symbol (8.5, bold) when on, a clear box with a 1-pixel `line` border when off; 8 to its right
// the label in Geist 12.5 regular, `ink`. It flips without animation. The whole row takes
// clicks. To a screen reader a CheckBox named by the label, checked while on, with the value
// "On" or "Off". Tab reaches it, Space, Return and Enter flip it; with keyboard focus a
// 2-pixel Highlight ring hugs the box (the row keeps 2 pixels of room around it for that).
class OnboardingCheckbox : public LatHoverButton
{
    Q_OBJECT
public:
    explicit OnboardingCheckbox(const QString& label, bool on = false, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QRectF boxRect() const;

    static constexpr qreal boxSide = 15;
    static constexpr qreal boxRadius = 4;
    static constexpr qreal gap = 8;
    static constexpr int ringRoom = 2;
    static QFont labelFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;

private:
    QString m_label;
};
