#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// What the kit's custom-painted buttons share: a hover flag that follows the pointer inside
// the button's own shape (hitButton(); a capsule of its rectangle unless a subclass says
// otherwise), a hover amount that fades between 0 and 1 with LatTheme::ease (a colour fade, so
// reduce motion doesn't stop it), Return and keypad Enter clicking like Space, and the rule for
// drawing a focus ring: the button has the focus and the window's focus last moved by keyboard.
// They take Tab focus only (a click leaves the focus where it was) and repaint when the
// appearance changes.
class LatHoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LatHoverButton(QWidget* parent = nullptr);

    bool isHovering() const { return m_hovering; }
    // 0 away from the pointer .. 1 under it, while it fades.
    qreal hoverProgress() const { return m_hoverProgress; }
    bool showsFocusRing() const;
    // Whether a key press clicks a button: Return or Enter without modifiers (Space is
    // QAbstractButton's own).
    static bool isActivationKey(const QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovering(bool hovering);

    bool m_hovering = false;
    qreal m_hoverProgress = 0;
    QVariantAnimation* m_hoverAnimation;
};
