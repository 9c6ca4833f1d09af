#pragma once

#include <QAbstractButton>
#include <QWidget>

class QVariantAnimation;

// A small switch: a capsule track 32 × 18 with a round knob, in a frame 2 larger on each side
// for the focus ring. On, the track is the window's tint `accent` and the knob the light
// `panelInk` at the right; off, the track is `chip` with a `line` border and the
// knob `muted` at the left. The knob slides with LatTheme::ease (at once with reduce motion).
// Tab reaches it, Space and Return toggle it. A screen reader sees a check box, checked or
// not, named after its row's title unless given a name of its own.
class SettingsSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);

    static constexpr QSize trackSize{32, 18};
    static constexpr int focusRingRoom = 2;

    // Where the knob is drawn: 0 at the left (off), 1 at the right (on).
    qreal knobPosition() const { return m_knob; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void checkStateSet() override;
    void nextCheckState() override;
    void changeEvent(QEvent* event) override;

private:
    void moveKnob();

    qreal m_knob = 0;
    QVariantAnimation* m_animation;
};
