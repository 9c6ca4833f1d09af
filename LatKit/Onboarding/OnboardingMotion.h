#pragma once

#include "Core/Design/LatTheme.h"

// The onboarding's motions, and which of them stop for reduce motion.
//
// - Entrances (rise-ins, the title words) and the status dot's pulse: skipped under reduce
//   motion and while the still switch is on; the piece shows its final state at once.
// - A piece's own changes (the chip highlight and the switch knob on the spring, the check
//   mark, the strip's tiles and scroll): jump under reduce motion.
// - Page changes: the slide becomes a short fade under reduce motion.
// - Hover fades and loop tickers: not affected (a page decides inside its step).
namespace OnboardingMotion {
// The entrance curve (0.22, 1)(0.36, 1) over 0.9 s: rise-ins and title words.
const LatMotion& entrance();
// The same curve over 0.8 s: the check mark drawing.
const LatMotion& checkmark();
// The same curve over 0.45 s: the slide from one page to the next.
const LatMotion& pageSlide();
// What the page slide becomes under reduce motion: a 0.2 s fade.
const LatMotion& reducedPageFade();
// The demonstrations' spring: response 0.6 s, damping 0.85.
const LatMotion& demo();

// The still switch: false in every window of the application. Tests turn it on to see the
// final state of every entrance at once.
bool isStatic();
void setStatic(bool still);
// Whether the desktop asks to reduce motion.
bool reduceMotion();
// Whether entrances and pulses play: neither the still switch nor reduce motion is on.
bool entrancesPlay();
} // namespace OnboardingMotion
