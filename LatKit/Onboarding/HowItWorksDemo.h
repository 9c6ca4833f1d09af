#pragma once

// The four self-running demonstrations of the How it works page: a window joins the row, the
// focus walks along it, a drawn trackpad swipes and the row follows, and three stacked rows
// take turns as the current workspace. Each runs its own loop ticker while it is on screen;
// `step()` is that ticker's step, public so that tests can drive the sequence.

#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QWidget>
#include <utility>

class QVariantAnimation;

namespace HowItWorksDemo {
// One bounce step along `count` windows: the direction turns at either end, then the focus
// moves by it. Returns the new focus and direction.
std::pair<int, int> bounce(int focus, int direction, int count);
// Items 0.. of `widths`: id i, width i, tint i.
QList<StripItem> items(const QList<double>& widths);
// A 0 to 1 animation owned by `owner`: the clock of one move of a demo.
QVariantAnimation* progressAnimation(QObject* owner);
// A demo's row of windows: detailed, its viewport shown, on the dark panel, moving on the demo
// motion.
StripIllustration* demoStrip(QWidget* parent, qreal viewportRatio);
} // namespace HowItWorksDemo
