#pragma once

// The check that the picture tests make of what they draw: nothing cut, nothing overlapping,
// and a window at its intended size. A picture is for a person to look at; this is what a
// test can see in the same state without one.
//
// Call it on the widget that was just rendered, in the state that was rendered (after
// kit::render or a grab, or after the window is shown and has laid out): the rules read the
// geometries that the layouts gave.
//
// Every visible widget under the root (the root included; widgets of other windows, such as
// popups, left out) is held to these rules:
// - At least its minimum: the width and height that a layout would never give it less of
//   (Qt's own rule: the explicit minimum size, else the minimum size hint, or the size hint
//   under a size policy that doesn't shrink, bounded by the maximum size). A widget that
//   trades height for width is held instead to the least height for its width: a text to
//   heightForWidth(), a container to its layout's totalMinimumHeightForWidth(). This is where
//   a text's needed size comes in: LatLabel and its kin (LatTitle, LatEyebrow, the settings
//   labels) need their longest word across and heightForWidth() of their width down; a QLabel
//   needs its size hint, or heightForWidth() when it wraps; key caps and other painted texts
//   need what their size hints say, and a text that elides on purpose says so with a small
//   minimum. A scroll area's own parts (its scroll bars and their containers) are left out:
//   the scroll area sizes them itself, and lays an overlay bar over its viewport.
// - A button with a text is at least as wide as its size hint, which is what its text and
//   padding take (a button's minimum size hint says nothing about its text).
// - Content stays inside its parent, which would clip it; what a scroll area's viewport
//   holds is exempt, since it scrolls.
// - Visible sibling content doesn't overlap. Content is a control (a widget that takes Tab
//   focus, a button, slider, spin box, combo box or line edit), a text (QLabel, LatLabel, a
//   button with a text, anything a screen reader reads as static text), a named picture (a
//   widget with an accessible name), or a container holding any of these.
//
// Exempt from the last two rules are the decorations that the kit lays over content on
// purpose: a widget that lets the mouse through (Qt::WA_TransparentForMouseEvents), that its
// parent's layout doesn't place, and that is neither a text nor a control nor holds one, such
// as a surface's border (latCard, latPanel), the page covers of the settings and onboarding
// windows and the ring of a status dot. A text laid over by hand (a tab's caption) or a
// mouse-transparent piece that a layout places (the texts inside a layout card, the combos
// inside a button) is held to the rules like any other.

#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class QWidget;

namespace layoutcheck {

// One line per fault, naming the widgets by class, object name and text, with their
// rectangles in their parents; empty when nothing is cut or overlapping.
QStringList faults(const QWidget& root);

// A fault when `window` isn't `intended` in size.
QStringList sizeFaults(const QWidget& window, QSize intended);

// The faults as a test result, every one of them in the failure's message.
::testing::AssertionResult nothingCutOrOverlapping(const QWidget& root);
// The same, and the window at its intended size.
::testing::AssertionResult nothingCutOrOverlapping(const QWidget& window, QSize intended);

// "Class#objectName “text”", for messages.
QString describe(const QWidget* widget);

} // namespace layoutcheck
