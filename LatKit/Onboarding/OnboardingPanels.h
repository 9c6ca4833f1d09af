#pragma once

// What the onboarding's dark panels share: the rule across a panel, the cut of a panel's
// content to its rounded corners, and picture fades for a change of look.

#include <QWidget>
#include <functional>

// A 1-pixel rule in `panelLine` across a dark panel, as wide as its layout offers.
class OnboardingPanelRule : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingPanelRule(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A part of a dark panel that paints the panel's plain colour itself and is opaque: what moves
// inside it (a pinging dot) repaints it alone, not the window, page and panel beneath.
class OnboardingPanelPatch : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingPanelPatch(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Cuts `content`, which fills a panel, to the panel's continuous corners of `radius`, now and
// whenever it is resized; the panel's antialiased border, drawn above it, smooths the cut.
void onboardingClipToCorners(QWidget* content, qreal radius);
// A content widget filling `panel` edge to edge (in a layout of its own), cut to the panel's
// corners of `radius`: what a dark panel whose pictures run to its edges puts its parts in.
QWidget* onboardingClippedContent(QWidget* panel, qreal radius);

// Runs `change` on `widget` and fades from a picture of what it showed before to what it shows
// after, over `LatTheme::ease`. With `crossFade` the new look fades in meanwhile (a view
// replaced by another), else it stays beneath the fading picture (a change of look). Under
// reduce motion, or while the widget is hidden or another effect draws it, the change shows at
// once. A fade that starts ends the one under way.
void onboardingFadeChange(QWidget* widget, bool crossFade, const std::function<void()>& change);
// Fades `widget`, just shown, in over `LatTheme::ease`, with the same exceptions.
void onboardingFadeIn(QWidget* widget);
