#pragma once

#include <QString>
#include <QStringList>

// The words a screen reader should say for a row of key-cap legends: glyphs by name ("⌥" is
// "Option", "←" "Left Arrow") and a range "1–9" as "1 to 9".
QString onboardingSpokenKeys(const QStringList& legends);

// A text as a screen reader should say it when the eye sees key glyphs and signs in it: each
// key glyph by its name, set apart by spaces ("Hold ⌃⌥ and press ← or →" is "Hold Control
// Option and press Left Arrow or Right Arrow", "⌥1–9" "Option 1 to 9"), a range of two
// digits with "to", "½" and "⅔" as "half" and "two thirds" (capitalised at the start), and a
// middle dot between two parts as a comma. What is drawn keeps the glyphs; this is only for the
// accessible name, description or value.
QString onboardingSpokenText(const QString& text);
