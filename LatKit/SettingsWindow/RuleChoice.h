#pragma once

#include "Core/Settings/LatSettings.h"

#include <QList>
#include <QString>

// The width choices a rule's row offers, in the picker's order.
class RuleChoice
{
public:
    enum Value { float_, half, twoThirds, full };

    constexpr RuleChoice(Value value = float_) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static QList<RuleChoice> allCases() { return {float_, half, twoThirds, full}; }
    // "Float", "Width ½", "Width ⅔", "Full width": shown as written, never translated.
    QString label() const;
    // The action a choice writes: float, or a width of exactly 0.5, 0.66 or 1.0.
    RuleAction action() const;
    // How a stored action reads: a width below 0.58 is half, below 0.9 two thirds, anything
    // else (more than the screen, or no number at all) full.
    static RuleChoice from(const RuleAction& action);

private:
    Value m_value;
};
