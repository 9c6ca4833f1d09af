#pragma once

#include "Core/Design/LatTheme.h"
#include "Core/Services/LatSetupChecker.h"

class QWidget;

// What the two lists of the set-up checker's findings (the settings page and the onboarding
// page) share about a row.
namespace LatSetupRows {
// The dot: success, warning, danger, or muted for information.
const LatColor& dotColor(SetupCheckItem::Status status);
// The status in words, for a screen reader.
QString statusName(SetupCheckItem::Status status);
// The checker's latest item of the same id (a button acts on what the list shows now), else
// `item` itself.
const SetupCheckItem& latest(const LatSetupChecker* checker, const SetupCheckItem& item);
// Runs the item's fix action, if it has one.
void runFix(const SetupCheckItem& item);
// "Check again" is off while the checker checks (a second Space must not press what follows
// it). When it had the focus, the summary text holds the focus meanwhile: a named element
// that a screen reader reads ("One thing to look at"), where a row or a bare container would
// be read as nothing. The focus goes back to the button when the check ends. Call it each time
// the checker changes, once the summary text shows the new summary: a summary that changes
// while it holds the focus is read again (latAccessibleRefocus).
void holdFocusWhileChecking(QWidget* checkAgain, bool checking, QWidget* summaryText);
// holdFocusWhileChecking, and a screen reader told what the check found: when a check that
// "Check again" started ends, the summary is announced, after the focus's return to "Check
// again", so that the button's reading doesn't cut it short. Only a shown summary speaks.
void followCheck(QWidget* checkAgain, bool checking, QWidget* summaryText);
} // namespace LatSetupRows
