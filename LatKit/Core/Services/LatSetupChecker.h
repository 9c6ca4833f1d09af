#pragma once

#include "Core/Services/LatDefaultsReading.h"
#include "Core/Services/SetupEnvironment.h"

#include "Base/LatUserDefaults.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One row of the set-up check: a verdict, what it affects, and how to fix it.
struct SetupCheckItem
{
    // Only `missing` is a required failure; `info` reports without judging.
    enum class Status { ok, warning, missing, info };

    // A fix the application performs itself.
    struct FixAction
    {
        QString label;
        std::function<void()> perform;
    };

    QString id;
    Status status = Status::ok;
    QString title;
    QString affects;
    QString fix;
    std::optional<QUrl> fixURL;
    QString fixLabel = QStringLiteral("Fix\u2026");
    std::optional<FixAction> fixAction;

    bool needsAttention() const { return status == Status::warning || status == Status::missing; }

    // Rows are equal when they show the same; a fix action counts by its label.
    bool operator==(const SetupCheckItem& other) const;
};

// Finds what on this system gets in the way of tiling and offers fixes. One shared checker;
// main thread only.
class LatSetupChecker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY itemsChanged)
public:
    using EnvironmentSource = std::function<SetupEnvironment()>;

    static inline const QString accessibilityWasGrantedKey = QStringLiteral("latAccessibilityWasGranted");
    static inline const QString accessibilityURL
        = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    static inline const QString trackpadURL
        = QStringLiteral("x-apple.systempreferences:com.apple.Trackpad-Settings.extension");
    static inline const QString desktopDockURL
        = QStringLiteral("x-apple.systempreferences:com.apple.Desktop-Settings.extension");
    static inline const QString loginItemsURL
        = QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension");

    // The user's wait before a requested re-check, the delay after a fix, after an
    // Accessibility change, and the period of the check while a requirement is missing.
    static constexpr std::chrono::milliseconds recheckDelay{350};
    static constexpr std::chrono::milliseconds recheckSoonDelay{1200};
    static constexpr std::chrono::milliseconds accessibilityChangeDelay{500};
    static constexpr std::chrono::milliseconds failureInterval{60000};
    // The check that follows a settings change waits this long, and every change meanwhile
    // is covered by it: a slider's burst of changes checks a few times, not at every step.
    // Not a debounce: later changes never push the waiting check back.
    static constexpr std::chrono::milliseconds settingsChangeCheckDelay{150};

    // The system's preference domains, the app's user defaults and the live snapshot.
    static LatSetupChecker& shared();
    LatSetupChecker(std::shared_ptr<const LatDefaultsReading> reader, std::shared_ptr<LatUserDefaults> flags,
                    EnvironmentSource environment, QObject* parent = nullptr);

    const QList<SetupCheckItem>& items() const { return m_items; }
    bool isChecking() const { return m_isChecking; }
    bool hasRequiredFailure() const;
    int attentionCount() const;

    // Once: follows the app becoming active, settings changes and Accessibility changes, then
    // checks. Later calls do nothing.
    void start();
    bool started() const { return m_started; }
    // Takes a snapshot and rebuilds the rows now.
    void check();
    // The user's "check again": after a short wait, unless one is already waiting.
    void recheck();
    // A check a little later, once a fix has had time to take effect.
    void recheckSoon();

    // Whether the minute-by-minute check runs (while a requirement is missing).
    bool failureTimerActive() const { return m_failureTimer.isActive(); }
    // Whether a check after a settings change is waiting.
    bool settingsCheckPending() const { return m_settingsCheck.isActive(); }

    // The rows for a snapshot, in display order.
    QList<SetupCheckItem> buildItems(const SetupEnvironment& env);

signals:
    // The rows or isChecking changed.
    void itemsChanged();

private:
    void setItems(QList<SetupCheckItem> items);
    void updateFailureTimer();

    std::shared_ptr<const LatDefaultsReading> m_reader;
    std::shared_ptr<LatUserDefaults> m_flags;
    EnvironmentSource m_environment;
    QList<SetupCheckItem> m_items;
    bool m_isChecking = false;
    bool m_started = false;
    QTimer m_failureTimer;
    QTimer m_settingsCheck;
};
