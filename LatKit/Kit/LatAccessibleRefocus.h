#pragma once

class QWidget;

// Telling a screen reader what changed

// Qt 6.4's AT-SPI bridge sends a name or description change as a reference to the object
// instead of the new text, so a screen reader has nothing to say, and it ignores a focus
// event for the object it already has as the focus. What does reach it: the focus moving to
// an object it hasn't met, and a notification being shown. Two helpers are built on that,
// this one and latAccessibleAnnounce (LatAccessibleAnnouncement.h); use them rather than
// hoping a changed name is heard.

// The focused `widget` (or the focused part of it) now reads differently (renamed, newly
// described, a new value): a screen reader reads it again from the start. Its interface is
// dropped and made anew, so the focus event that follows names an object the reader hasn't
// met. Does nothing unless the widget has the focus and a screen reader listens.
void latAccessibleRefocus(QWidget* widget);
