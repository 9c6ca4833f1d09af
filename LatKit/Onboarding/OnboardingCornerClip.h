#pragma once

#include <QWidget>

// Cuts `content`, which fills a panel, to the panel's continuous corners of `radius`, now and
// whenever it is resized; the panel's antialiased border, drawn above it, smooths the cut.
void onboardingClipToCorners(QWidget* content, qreal radius);
// A content widget filling `panel` edge to edge (in a layout of its own), cut to the panel's
// corners of `radius`: what a dark panel whose pictures run to its edges puts its parts in.
QWidget* onboardingClippedContent(QWidget* panel, qreal radius);
