/*
 * Gives each of the three feedback kinds a fixed name, "Bug", "Idea" or "Other", which serves as
 * its raw value and, through fromRawValue, finds the kind again. Only bug gets its own prompt.
 */
#include "Core/LatFeedback.h"

std::optional<LatFeedbackKind> LatFeedbackKind::fromRawValue(const QString& rawValue)
{
    for (const LatFeedbackKind kind : allCases()) {
        // The match is exact and case-sensitive, so "bug" or " Bug" gives nothing.
        if (kind.rawValue() == rawValue)
            return kind;
    }
    return std::nullopt;
}

QList<LatFeedbackKind> LatFeedbackKind::allCases() { return {bug, idea, other}; }

QString LatFeedbackKind::rawValue() const
{
    switch (m_value) {
    case bug:
        return QStringLiteral("Bug");
    case idea:
        return QStringLiteral("Idea");
    case other:
        break;
    }
    return QStringLiteral("Other");
}

QString LatFeedbackKind::prompt() const
{
    return m_value == bug ? QStringLiteral("What happened?") : QStringLiteral("What would you like?");
}

LatFeedback::ComposeResult LatFeedback::compose(LatFeedbackKind, const QString&, bool)
{
    return ComposeResult::failed();
}
