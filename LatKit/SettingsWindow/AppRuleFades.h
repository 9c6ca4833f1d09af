#pragma once

class QWidget;

// The motions of the App Rules page, all over LatTheme::ease and honouring reduce motion.

// Lets a widget that has just appeared fade in (at once under reduce motion); the effect goes
// when it lands, so the widget never paints through it for longer.
void appRuleFadeIn(QWidget* widget);

// Lets a widget that is about to go fade out in its place: a picture of it takes its index in
// the parent's box layout, and the room closes when it has faded. Nothing under reduce motion,
// or for a widget that isn't on screen. To a screen reader the picture is an invisible Graphic.
void appRuleFadeOut(QWidget* widget);

// A widget that comes back while its picture still fades: the picture goes at once.
void appRuleDropLeavingPictures(QWidget* widget);

// A row that has gone fades out where it is, taking no input, and is deleted when it has faded.
// It is marked with the property "latLeaving".
void appRuleFadeAway(QWidget* row);
