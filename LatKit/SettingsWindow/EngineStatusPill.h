#pragma once

#include "Core/Engine/EngineController.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QVariantAnimation;
class LatStatusDot;

// The engine's state as a small capsule: a 7-point status dot (green and pinging while the
// engine runs, `muted` when stopped, `accent` after a crash) and "Running", "Stopped" or
// "Crashed" in Geist 11.5 medium, 10 in from each side, 26 high, inside a 1-point `line`
// outline and with no fill. A change of state cross-fades the text with LatTheme::ease. To a
// screen reader it is a static text named by its word.
class EngineStatusPill : public QWidget
{
    Q_OBJECT
public:
    explicit EngineStatusPill(const EngineController::State& state = EngineController::State::stopped(),
                              QWidget* parent = nullptr);

    static constexpr qreal dotSize = 7;
    static constexpr int spacing = 7;
    static constexpr int horizontalPadding = 10;
    static constexpr int pillHeight = 26;

    EngineController::State state() const { return m_state; }
    void setState(const EngineController::State& state);
    QString text() const;
    LatStatusDot* dot() const { return m_dot; }
    // 0 when a change of state began .. 1 once the new text stands alone.
    qreal transition() const { return m_transition; }

    static QString text(EngineController::StateKind kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeDot();

    EngineController::State m_state;
    QString m_previousText;
    qreal m_transition = 1;
    LatStatusDot* m_dot;
    QVariantAnimation* m_animation;
    // The pill at rest, and what it was drawn with.
    QPixmap m_picture;
    QString m_pictureText;
    QRgb m_pictureInk = 0;
    QRgb m_pictureLine = 0;
};
