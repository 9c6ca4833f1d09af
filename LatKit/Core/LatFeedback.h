#pragma once

#include <QString>
#include <QList>
#include <optional>

// The kind of feedback the user picks.
class LatFeedbackKind
{
public:
    enum Value { bug, idea, other };

    constexpr LatFeedbackKind(Value value = bug) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static std::optional<LatFeedbackKind> fromRawValue(const QString& rawValue);
    static QList<LatFeedbackKind> allCases();

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString prompt() const;

private:
    Value m_value;
};

// Composes a feedback e-mail to the support address.
struct LatFeedback
{
    static constexpr int logLineLimit = 2000;

    struct ComposeResult
    {
        enum class Kind { mailto, mail, failed };
        Kind kind = Kind::failed;
        // With mailto: the log copy the user should attach by hand, when one was made.
        std::optional<QString> logCopy;

        static ComposeResult mailto(std::optional<QString> logCopy) { return {Kind::mailto, std::move(logCopy)}; }
        static ComposeResult mail() { return {Kind::mail, std::nullopt}; }
        static ComposeResult failed() { return {Kind::failed, std::nullopt}; }
        bool operator==(const ComposeResult&) const = default;
    };

    static ComposeResult compose(LatFeedbackKind kind, const QString& message, bool includeDiagnostics);
};
