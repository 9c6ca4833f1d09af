#pragma once

#include "Core/Design/LatTheme.h"

#include <QRect>
#include <QSize>
#include <QWidget>

// Two arrows stacked in one small body, the upper one stepping up and the lower one down: the
// control beside a number that the user changes a step at a time. It holds the value only to
// know which arrows can act; a press emits valueRequested() with the next value and leaves the
// rest to its owner, which shows the stored value back through setValue() (that emits
// nothing). A step is kept within the range; a value outside the range is shown as given, the
// arrow pointing back into the range goes to its nearest end and the other one is off.
//
// An arrow acts as the mouse goes down, like the system's steppers. Tab reaches it (a click
// leaves the focus where it was); while the focus came by keyboard a 2-wide Highlight ring
// runs around the body. Disabled, it is drawn at LatTheme::disabledOpacity and nothing acts.
// To a screen reader it is a SpinBox (its owner names it): the value as its text, a value
// interface over the range, and the increase and decrease actions offered only where they
// can act; a value set there is kept within the range and asked for like a step.
class LatStepper : public QWidget
{
    Q_OBJECT
public:
    // Its look: the body, its fill and dividing line, the chevrons and how an arrow that can't
    // act is drawn. A chevron is 3 high and 2 × `chevronHalfWidth` wide, in `ink`.
    struct Metrics
    {
        QSize body;
        qreal radius;
        LatColor fill;
        qreal dividerHeight;
        qreal chevronHalfWidth;
        qreal chevronPenWidth;
        // The arrow that can't act: this colour, its alpha times `faintAlpha`.
        LatColor faintInk;
        qreal faintAlpha;

        // 15 × 24 on `chip`, faint arrows in half-strength `muted` (the workspace count).
        static const Metrics standard;
        // 14 × 22 on `raised`, faint arrows in `ink` at 0.3 (beside a number field).
        static const Metrics compact;
    };

    // Which keys step it.
    enum class Keys {
        // Up and Down alone; with a modifier, or any other key, the key goes on to the parent
        // (a scrolling page scrolls).
        arrows,
        // Up and Page Up, Down and Page Down, with or without modifiers, as in a spin box.
        spinBox,
    };

    static constexpr int focusRingRoom = 2;

    LatStepper(qint64 minimum, qint64 maximum, qint64 step = 1, const Metrics& metrics = Metrics::standard,
               QWidget* parent = nullptr);

    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    qint64 step() const { return m_step; }
    const Metrics& metrics() const { return m_metrics; }
    Keys keys() const { return m_keys; }
    void setKeys(Keys keys) { m_keys = keys; }

    // The value shown, as given (it may lie outside the range); setting it emits nothing.
    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    bool canIncrement() const { return m_value < m_maximum; }
    bool canDecrement() const { return m_value > m_minimum; }
    // The value a press of either arrow asks for: a step on, kept within the range.
    qint64 incremented() const;
    qint64 decremented() const;

    // Press an arrow as the user would: emits valueRequested() when it can act.
    void stepUp();
    void stepDown();

    QRect upRect() const;
    QRect downRect() const;
    bool showsFocusRing() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user asked for this value (an arrow, a key, a screen reader); the owner stores it
    // and shows it back through setValue().
    void valueRequested(qint64 value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Half { none, up, down };
    QRectF bodyRect() const;

    qint64 m_minimum;
    qint64 m_maximum;
    qint64 m_step;
    Metrics m_metrics;
    Keys m_keys = Keys::arrows;
    qint64 m_value;
    Half m_pressed = Half::none;
};

inline constexpr LatStepper::Metrics LatStepper::Metrics::standard{{15, 24}, 5,   LatTheme::chip,  1,
                                                                   3,        1.4, LatTheme::muted, 0.5};
inline constexpr LatStepper::Metrics LatStepper::Metrics::compact{{14, 22}, 4,   LatTheme::raised, 0.5,
                                                                  2.6,      1.2, LatTheme::ink,    0.3};
