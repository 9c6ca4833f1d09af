#pragma once

#include <QString>
#include <QWidget>

class QVariantAnimation;

// One application in the mock "Privacy & Security" list: 40 high, 10 inside on each side, a
// 22 × 22 icon (the onboarding mark on a near-black tile while highlighted, else a faint white
// tile), 10 on, the name (Geist 12, medium `panelInk` while highlighted, else regular
// `panelMuted`), and at the right a 30 × 18 switch whose knob (inset 2) sits right while on. The
// whole row is drawn at 0.55 unless highlighted. Turning it on or off slides the knob and
// blends the track on LatTheme::spring(), at once under reduce motion. To a screen reader a
// StaticText named by the application, with the value "On" or "Off".
class OnboardingMockAppRow : public QWidget
{
    Q_OBJECT
public:
    OnboardingMockAppRow(const QString& name, bool isOn, bool highlighted, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    bool isOn() const { return m_on; }
    bool isHighlighted() const { return m_highlighted; }
    void setOn(bool on, bool animated);
    // 0 with the knob at the left (off) .. 1 at the right (on).
    qreal knobPosition() const { return m_knob; }
    bool isSliding() const;

    static constexpr int rowHeight = 40;
    static constexpr int padding = 10;
    static constexpr QSize iconSize{22, 22};
    static constexpr QSize switchSize{30, 18};
    static QFont nameFont(bool highlighted);

    // In the row's coordinates.
    QRectF iconRect() const;
    QRectF switchRect() const;
    QRectF knobRect() const;
    // The track's colour with the knob at `position`.
    QColor trackColor(qreal position) const;
    QColor knobColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_on;
    bool m_highlighted;
    qreal m_knob;
    QVariantAnimation* m_slide;
};
