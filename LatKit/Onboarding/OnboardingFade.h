#pragma once

#include <QWidget>
#include <functional>

// Runs `change` on `widget` and fades from a picture of what it showed before to what it shows
// after, over `LatTheme::ease`. With `crossFade` the new look fades in meanwhile (a view
// replaced by another), else it stays beneath the fading picture (a change of look). Under
// reduce motion, or while the widget is hidden or another effect draws it, the change shows at
// once. A fade that starts ends the one under way.
void onboardingFadeChange(QWidget* widget, bool crossFade, const std::function<void()>& change);
// Fades `widget`, just shown, in over `LatTheme::ease`, with the same exceptions.
void onboardingFadeIn(QWidget* widget);
