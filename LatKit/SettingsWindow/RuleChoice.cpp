/*
 * Maps the four width choices to their labels and to the rule actions they write, and reads a
 * stored action back into the nearest choice.
 */
#include "SettingsWindow/RuleChoice.h"

QString RuleChoice::label() const
{
    switch (m_value) {
    case float_: return QStringLiteral("Float");
    case half: return QStringLiteral("Width ½");
    case twoThirds: return QStringLiteral("Width ⅔");
    case full: return QStringLiteral("Full width");
    }
    // Reached only for a value outside the enum; it gets an empty label.
    return {};
}

RuleAction RuleChoice::action() const
{
    switch (m_value) {
    case float_: return RuleAction::float_();
    case half: return RuleAction::width(0.5);
    case twoThirds: return RuleAction::width(0.66);
    case full: return RuleAction::width(1.0);
    }
    return RuleAction::float_();
}

RuleChoice RuleChoice::from(const RuleAction& action)
{
    if (action.isFloat())
        return float_;
    // A width action without a number reads as 1.0, so it lands on full; 0.66 written by twoThirds
    // reads back as twoThirds, since it is under 0.9.
    const double w = action.widthValue().value_or(1.0);
    if (w < 0.58)
        return half;
    if (w < 0.9)
        return twoThirds;
    return full;
}
