#pragma once

// The status dot of the set-up lists, the engine's state and the Layout preview: a dot that can
// ping.

#include "Core/Design/LatTheme.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <chrono>

class QVariantAnimation;

class LatStatusDotRing;

// A filled circle `size` across, and, while it pings (and reduce motion is off), a ring of the
// same colour that grows from the dot to 2.4 times its size while fading from 0.5 to nothing
// over 1.6 s (ease-out), then starts again from the dot (another Pulse gives other values, as
// the onboarding's dot does). The ring starts afresh each time the dot is shown and each time
// pinging or reduce motion is switched. The dot keeps its size in a layout: the ring
// is drawn by a mouse-transparent sibling laid over it in the dot's parent, so it may spread
// over its neighbours. Nothing runs while the dot is hidden or still.
//
// A screen reader skips the dot unless the page gives it an accessible name; it takes no focus.
class LatStatusDot : public QWidget
{
    Q_OBJECT
public:
    // How the ring moves: it grows from the dot to `scale` times its size while fading from
    // `opacity` to nothing over `durationMs`, on the cubic curve through `control1` and
    // `control2`, and runs only while `plays()` says motion may run (read at every start).
    struct Pulse
    {
        qreal scale;
        qreal opacity;
        int durationMs;
        QPointF control1;
        QPointF control2;
        bool (*plays)();
    };
    // The standard ping (the settings pages' dots): 2.4 times, from 0.5, 1.6 s ease-out,
    // stopped by reduce motion.
    static const Pulse standardPulse;

    LatStatusDot(const LatColor& color, bool pings, qreal size, QWidget* parent = nullptr);
    // A dot whose ring moves as `pulse` says.
    LatStatusDot(const Pulse& pulse, const LatColor& color, bool pings, qreal size, QWidget* parent = nullptr);
    ~LatStatusDot() override;

    LatColor color() const { return m_color; }
    void setColor(const LatColor& color);
    bool pings() const { return m_pings; }
    void setPings(bool pings);
    qreal dotSize() const { return m_size; }

    // The ring is on screen now (pinging, reduce motion off, the dot shown).
    bool isRingShown() const;
    // Where the ring is in its cycle: 0 at the dot's size and the pulse's opacity, 1 at the
    // pulse's scale and gone.
    qreal ringProgress() const { return m_ringProgress; }

    const Pulse& pulse() const { return m_pulse; }

    // The standard pulse's values.
    static constexpr qreal ringScale = 2.4;
    static constexpr qreal ringOpacity = 0.5;
    static constexpr std::chrono::milliseconds ringDuration{1600};

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LatStatusDotRing;
    // The ring as drawn: its radius in steps of 1/64 of a device pixel (the rasterizer's own
    // precision) and its opacity in the paint engine's 256 steps. Two frames alike draw the
    // same pixels, so the second is not drawn.
    struct RingFrame
    {
        static constexpr int radiusSteps = 64;
        static constexpr int opacitySteps = 256;
        int radiusStep = 0;
        qreal dpr = 1;
        int opacityStep = 0;
        qreal radius() const { return qreal(radiusStep) / radiusSteps / dpr; }
        qreal opacity() const { return qreal(opacityStep) / opacitySteps; }
        friend bool operator==(const RingFrame&, const RingFrame&) = default;
    };
    RingFrame ringFrameAt(qreal progress, qreal dpr) const;
    void ringMoved();
    void restartRing();
    void stopRing();
    void placeRing();
    void adoptParent();

    Pulse m_pulse;
    LatColor m_color;
    bool m_pings;
    qreal m_size;
    qreal m_ringProgress = 0;
    RingFrame m_ringShown;
    QVariantAnimation* m_ringAnimation;
    QPointer<LatStatusDotRing> m_ring;
    QPointer<QWidget> m_watchedParent;
};
