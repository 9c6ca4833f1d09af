#pragma once

#include <QList>
#include <QString>
#include <QUrl>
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

    // Builds the message and hands it to the mail application: Linux has no compose-e-mail
    // service, so always through a "mailto:" link, with the log copy (when diagnostics are
    // included) left for the user to attach.
    static ComposeResult compose(LatFeedbackKind kind, const QString& message, bool includeDiagnostics);

    // "Lattimo <kind>: " and the first 60 characters of the message on one line.
    static QString subject(LatFeedbackKind kind, const QString& message);
    // The trimmed message, then a blank line and the diagnostics when given.
    static QString body(const QString& message, const std::optional<QString>& diagnostics);
    // "mailto:" + the address + the subject and body, every byte outside the unreserved
    // characters percent-encoded; nothing when that makes no valid address.
    static std::optional<QUrl> mailtoURL(const QString& to, const QString& subject, const QString& body);
    // The last `lines` lines of a regular file, read from at most lines x 512 bytes before its
    // end, ending with one line feed; nothing when it can't be read or is empty.
    static std::optional<QString> tail(const QString& path, int lines);
    // The tail written to logCopyFile(); the copy's path, or nothing.
    static std::optional<QString> trimmedLogCopy(const QString& path, int lines);

    // "engine.log" in the logs folder; the app only ever reads it.
    static QString engineLogFile();
    // The user's private folder for the log copy (created 0700; one that others may enter is
    // refused, and no copy is made), and the copy inside it.
    static QString logCopyFolder();
    static QString logCopyFile();
};
