#pragma once

#include "Kit/LatHoverButton.h"

#include <QString>
#include <QWidget>

class QVariantAnimation;

// A switch 34 × 20: a capsule track, `buttonBg` when on and `chip` when off, and a knob inset 2
// on all sides, `buttonInk` when on and `raised` when off, with a 1-pixel `lineSoft` border. A
// user's flip slides the knob on LatTheme::spring() (at once under reduce motion); setChecked()
// from the page puts it in place at once. Its label isn't drawn: to a screen reader it is a
// CheckBox named by the label, checked while on. Tab reaches it; Space, Return and Enter flip
// it; while it has keyboard focus a 2-pixel Highlight ring runs inside the track's edge.
class OnboardingSwitch : public LatHoverButton
{
    Q_OBJECT
public:
    explicit OnboardingSwitch(const QString& label, bool on = false, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    // 0 at the left (off) .. 1 at the right (on), while it slides.
    qreal knobPosition() const { return m_knob; }
    bool isSliding() const;

    static constexpr QSize switchSize{34, 20};
    static constexpr qreal knobInset = 2;

    QSize sizeHint() const override { return switchSize; }
    QSize minimumSizeHint() const override { return switchSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    void changeEvent(QEvent* event) override;

private:
    void moveKnob(bool slide);

    QString m_label;
    qreal m_knob = 0;
    QVariantAnimation* m_slide;
};
