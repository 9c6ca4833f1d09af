/*
 * Builds the rows of the set-up check from a snapshot of the environment and the system's
 * preference reader, and keeps them current. start() wires the triggers: the app becoming active,
 * settings changes through a single-shot timer, and Accessibility trust changes after a short
 * delay. Then it runs a first check. Every path ends in check(), which takes a snapshot, records
 * that Accessibility was once granted, rebuilds the rows through buildItems() and then starts or
 * stops the minute-by-minute failure timer. setItems() emits itemsChanged only when the visible
 * rows differ. Fix actions hold a QPointer to the checker, so a fix run after it is gone skips its
 * follow-up check.
 */
#include "Core/Services/LatSetupChecker.h"
#include "Base/LatSharedInstance.h"

#include "Core/App/LatOnboarding.h"
#include "Core/Services/LatDefaultsValue.h"
#include "Core/Services/LatSetupRules.h"
#include "Core/Services/LatSystemDefaultsReader.h"
#include "Core/Services/LatTrackpadCheck.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Platform/Accessibility.h"

#include <QGuiApplication>
#include <QPointer>

bool SetupCheckItem::operator==(const SetupCheckItem& other) const
{
    // A std::function can't be compared, so a fix action counts only by whether it exists and by
    // its label. Two snapshots showing the same text are equal even though each carries fresh
    // closures.
    return id == other.id && status == other.status && title == other.title && affects == other.affects
           && fix == other.fix && fixURL == other.fixURL && fixLabel == other.fixLabel
           && fixAction.has_value() == other.fixAction.has_value()
           && (!fixAction || fixAction->label == other.fixAction->label);
}

LatSetupChecker& LatSetupChecker::shared()
{
    return LatSharedInstance<LatSetupChecker>::get([] {
        // The aliasing constructor with an empty owner gives a non-null pointer that no reference
        // count owns. Destroying the checker therefore never deletes the app's shared defaults
        // object.
        return new LatSetupChecker(
            std::make_shared<LatSystemDefaultsReader>(),
            // The one object of the app's user defaults, not owned: two
            // objects of one file would drop each other's writes.
            std::shared_ptr<LatUserDefaults>(std::shared_ptr<void>(), &LatUserDefaults::shared()),
            &SetupEnvironment::live);
    });
}

LatSetupChecker::LatSetupChecker(std::shared_ptr<const LatDefaultsReading> reader,
                                 std::shared_ptr<LatUserDefaults> flags, EnvironmentSource environment, QObject* parent)
    : QObject(parent), m_reader(std::move(reader)), m_flags(std::move(flags)), m_environment(std::move(environment))
{
    // A QTimer repeats unless made single-shot, so this one fires every failureInterval (60 s)
    // while running. updateFailureTimer() alone decides whether it runs.
    m_failureTimer.setInterval(failureInterval);
    connect(&m_failureTimer, &QTimer::timeout, this, &LatSetupChecker::check);
    // Single-shot, so each burst of settings changes yields one check 150 ms after its first
    // change.
    m_settingsCheck.setSingleShot(true);
    m_settingsCheck.setInterval(settingsChangeCheckDelay);
    connect(&m_settingsCheck, &QTimer::timeout, this, &LatSetupChecker::check);
}

bool LatSetupChecker::hasRequiredFailure() const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const SetupCheckItem& item) { return item.status == SetupCheckItem::Status::missing; });
}

int LatSetupChecker::attentionCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(),
                             [](const SetupCheckItem& item) { return item.needsAttention(); }));
}

void LatSetupChecker::start()
{
    // Keeps start() idempotent. A second pass would connect every signal again, and each event
    // would then run several checks.
    if (m_started)
        return;
    m_started = true;
    // With no QGuiApplication, qGuiApp is null. Only the settings and Accessibility triggers then
    // apply.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                check();
        });
    }
    // A check walks the processes: one per burst of changes (a waiting check covers the
    // changes after it was scheduled, since it reads the settings when it runs).
    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, [this] {
        // A running timer is left alone rather than restarted. For example, changes at 0, 100 and
        // 200 ms give checks at 150 ms and at 350 ms, never a growing delay.
        if (!m_settingsCheck.isActive())
            m_settingsCheck.start();
    });
    // The permission's own notification comes before the system has settled; look a moment later.
    connect(&LatAccessibilityService::shared(), &LatAccessibilityService::trustChanged, this,
            [this] { QTimer::singleShot(accessibilityChangeDelay, this, &LatSetupChecker::check); });
    // The first check runs only after every trigger is connected, so no change after this point is
    // missed.
    check();
}

void LatSetupChecker::check()
{
    const SetupEnvironment env = m_environment();
    // The flag is written only on the first trusted check; later checks merely read it. It is
    // never cleared here, which lets buildItems() tell a first setup from a permission that was
    // granted and later stopped working.
    if (env.accessibilityTrusted && !m_flags->value(accessibilityWasGrantedKey).toBool()) {
        // Written behind by the background writer: the first check of a first launch used to
        // flush the file to disk on this thread.
        m_flags->setValue(accessibilityWasGrantedKey, true);
    }
    // Rows first: updateFailureTimer() reads m_items through hasRequiredFailure(), so the order
    // decides whether the timer sees this snapshot or the last one.
    setItems(buildItems(env));
    updateFailureTimer();
}

void LatSetupChecker::recheck()
{
    // Calls while a recheck is waiting are dropped, so a double click gives a single check 350 ms
    // later.
    if (m_isChecking)
        return;
    m_isChecking = true;
    // The rows haven't changed yet; this emit only lets isChecking, whose NOTIFY is itemsChanged,
    // show the wait.
    emit itemsChanged();
    // With this as context, the pending call is dropped if the checker is destroyed before the
    // delay ends.
    QTimer::singleShot(recheckDelay, this, [this] {
        check();
        // Cleared after check() and followed by its own emit, so the UI learns isChecking is false
        // even when the rows came out equal and check() emitted nothing.
        m_isChecking = false;
        emit itemsChanged();
    });
}

// Gives a fix time to take effect (1.2 s). With this as context, nothing runs if the checker is
// gone.
void LatSetupChecker::recheckSoon() { QTimer::singleShot(recheckSoonDelay, this, &LatSetupChecker::check); }

void LatSetupChecker::setItems(QList<SetupCheckItem> items)
{
    // Compared through SetupCheckItem::operator==, that is, by what the rows show.
    const bool changed = items != m_items;
    // Always take the new rows: their fixes act on what this snapshot found.
    m_items = std::move(items);
    if (changed)
        emit itemsChanged();
}

void LatSetupChecker::updateFailureTimer()
{
    // Only Accessibility rows are ever marked missing in buildItems(), so that permission alone
    // drives the minute check. The isActive guard keeps checks from other triggers from restarting
    // the period.
    if (hasRequiredFailure()) {
        if (!m_failureTimer.isActive())
            m_failureTimer.start();
    } else {
        m_failureTimer.stop();
    }
}

namespace {

// Only 3 gives "three"; every other count reads "four".
QString fingerWord(qint64 n) { return n == 3 ? QStringLiteral("three") : QStringLiteral("four"); }

// A row whose check passed: what is fine and what that gives.
void setFine(SetupCheckItem& row, const QString& title, const QString& fix)
{
    // fixURL and fixLabel stay at their defaults, so a passing row offers no link.
    row.status = SetupCheckItem::Status::ok;
    row.title = title;
    row.fix = fix;
}

// A row that asks for a change in the system's settings, with the link that opens them.
void setToChange(SetupCheckItem& row, const QString& title, const QString& fix, const QString& url,
                 const QString& linkLabel)
{
    row.status = SetupCheckItem::Status::warning;
    row.title = title;
    row.fix = fix;
    row.fixURL = QUrl(url);
    row.fixLabel = linkLabel;
}

} // namespace

// Rows come in a fixed order: Accessibility, swipe (only when enabled), Spaces (only with two or
// more screens), Stage Manager, Spaces rearranging, displays, then one row per other window
// manager or a single all-clear row, and start at login.
QList<SetupCheckItem> LatSetupChecker::buildItems(const SetupEnvironment& env)
{
    using Status = SetupCheckItem::Status;
    // Fix actions may run long after this build; the QPointer turns null if the checker is
    // destroyed, and the follow-up check is then skipped.
    const QPointer<LatSetupChecker> weak(this);
    QList<SetupCheckItem> rows;

    // Accessibility.
    {
        SetupCheckItem row;
        row.id = QStringLiteral("accessibility");
        row.affects = QStringLiteral("Everything: moving windows, shortcuts and swipes");
        if (env.accessibilityTrusted) {
            setFine(row, QStringLiteral("Accessibility is on"), QStringLiteral("Lattimo can move your windows."));
        } else {
            // The only place that sets missing, so only a lacking Accessibility permission counts
            // as a required failure.
            row.status = Status::missing;
            row.fixURL = QUrl(accessibilityURL);
            row.fixLabel = QStringLiteral("Open Accessibility");
            // Never granted before: first-time wording plus an action that requests trust, opens
            // the pane and checks again later. Granted once before: the row asks the user to
            // toggle the entry and offers no action.
            if (!m_flags->value(accessibilityWasGrantedKey).toBool()) {
                row.title = QStringLiteral("Turn on Accessibility for Lattimo");
                row.fix = QStringLiteral(
                    "Lattimo can't move windows without it. Turn it on in Privacy & Security \u203A Accessibility.");
                row.fixAction = SetupCheckItem::FixAction{QStringLiteral("Add Lattimo to the list"), [weak] {
                                                              LatAccessibilityService::shared().requestTrust();
                                                              openOnboardingSettingsLink(accessibilityURL);
                                                              if (weak)
                                                                  weak->recheckSoon();
                                                          }};
            } else {
                row.title = QStringLiteral("Accessibility needs turning off and on again");
                row.fix
                    = QStringLiteral("macOS needs you to turn Lattimo off and on again in Accessibility, or remove it "
                                     "with the minus button and add it back. This happens after an update.");
            }
        }
        rows.append(row);
    }

    // Trackpad swipe.
    if (env.swipeEnabled) {
        const qint64 n = env.swipeFingers;
        // 3 gives 4, and any other count gives 3; for example, 4 fingers makes the alternative 3.
        const qint64 other = n == 3 ? 4 : 3;
        SetupCheckItem row;
        row.id = QStringLiteral("swipe");
        row.affects = QStringLiteral("Trackpad swipe");
        // An empty result means no system gesture uses this finger count.
        const auto conflict = LatTrackpadCheck::conflict(n, *m_reader);
        if (!conflict) {
            QString word = fingerWord(n);
            // Capitalizes the first letter, so 3 reads "Three-finger swipes slide the row."
            word[0] = word[0].toUpper();
            setFine(row, QStringLiteral("Trackpad swipe is free"),
                    word + QStringLiteral("-finger swipes slide the row."));
        } else {
            const QString openTrackpad = QStringLiteral("Open Trackpad Settings");
            if (*conflict == LatTrackpadCheck::Conflict::threeFingerDrag) {
                setToChange(
                    row, QStringLiteral("Three-finger drag is on"),
                    QStringLiteral("Swipe won't work yet: three-finger drag uses the same movement. Turn it off "
                                   "in Accessibility \u203A Pointer Control, or pick four fingers in Lattimo."),
                    trackpadURL, openTrackpad);
            } else {
                setToChange(row, QStringLiteral("macOS also uses ") + fingerWord(n) + QStringLiteral("-finger swipes"),
                            QStringLiteral("Swipe won't work yet: macOS uses ") + fingerWord(n)
                                + QStringLiteral("-finger swipes to switch desktops. Turn that off in Trackpad \u203A "
                                                 "More Gestures, or pick ")
                                + fingerWord(other) + QStringLiteral(" fingers in Lattimo."),
                            trackpadURL, openTrackpad);
            }
            // Offered only when the other finger count would itself be free.
            if (!LatTrackpadCheck::conflict(other, *m_reader)) {
                // other is copied into the closure. The action writes the new finger count to the
                // settings and checks at once instead of through recheckSoon().
                row.fixAction = SetupCheckItem::FixAction{
                    QStringLiteral("Use %1 fingers instead").arg(other), [weak, other] {
                        LatSettingsStore::shared().update([other](LatSettings& s) { s.swipeFingers = other; });
                        if (weak)
                            weak->check();
                    }};
            }
        }
        rows.append(row);
    }

    // Spaces per display.
    if (env.screenFrames.size() > 1) {
        SetupCheckItem row;
        row.id = QStringLiteral("spaces");
        row.affects = QStringLiteral("Rows on each display");
        if (LatSetupRules::separateSpacesOn(*m_reader)) {
            setFine(row, QStringLiteral("Displays have separate Spaces"),
                    QStringLiteral("Each display gets its own row."));
        } else {
            setToChange(row, QStringLiteral("Turn on \u201CDisplays have separate Spaces\u201D"),
                        QStringLiteral("Each display needs its own Spaces. Turn it on in Desktop & Dock \u203A Mission "
                                       "Control, then log out and back in."),
                        desktopDockURL, QStringLiteral("Open Desktop & Dock"));
        }
        rows.append(row);
    }

    // Stage Manager.
    {
        SetupCheckItem row;
        row.id = QStringLiteral("stage");
        row.affects = QStringLiteral("The row of windows");
        // Only a value that reads as true counts as on; an absent key leaves Stage Manager
        // reported off.
        const bool on = LatDefaultsValue::bool_(m_reader->value(QStringLiteral("GloballyEnabled"),
                                                                QStringLiteral("com.apple.WindowManager")))
                        == true;
        if (on) {
            setToChange(row, QStringLiteral("Stage Manager is on"),
                        QStringLiteral("Stage Manager shrinks and groups windows, which gets in the way of the row. "
                                       "Turn it off in Control Center or Desktop & Dock."),
                        desktopDockURL, QStringLiteral("Open Desktop & Dock"));
        } else {
            setFine(row, QStringLiteral("Stage Manager is off"), QStringLiteral("Windows keep their full size."));
        }
        rows.append(row);
    }

    // Automatic rearranging of Spaces.
    {
        SetupCheckItem row;
        row.id = QStringLiteral("mru-spaces");
        row.affects = QStringLiteral("Workspaces and rows staying in order");
        if (!LatSetupRules::spacesRearrange(*m_reader)) {
            setFine(row, QStringLiteral("Spaces stay in order"), QStringLiteral("macOS won't shuffle your Spaces."));
        } else {
            setToChange(row, QStringLiteral("Turn off \u201CAutomatically rearrange Spaces\u201D"),
                        QStringLiteral("macOS reorders Spaces as you use them, so rows can move around. Turn it off "
                                       "in Desktop & Dock \u203A Mission Control."),
                        desktopDockURL, QStringLiteral("Open Desktop & Dock"));
        }
        rows.append(row);
    }

    // Display arrangement.
    {
        SetupCheckItem row;
        row.id = QStringLiteral("displays");
        row.affects = QStringLiteral("Windows waiting off-screen");
        // Always ok: the arrangement is reported, never judged, so it never raises the attention
        // count.
        row.status = Status::ok;
        if (env.screenFrames.size() < 2) {
            row.title = QStringLiteral("One display");
            row.fix = QStringLiteral("Nothing to arrange.");
        } else if (LatSetupRules::hasSideBySide(env.screenFrames)) {
            row.title = QStringLiteral("Displays sit side by side");
            row.fix = QStringLiteral("Each display keeps its own row. The arrow keys cross from one to the next.");
        } else {
            row.title = QStringLiteral("Displays are stacked");
            row.fix = QStringLiteral("Off-screen windows stay out of sight.");
        }
        rows.append(row);
    }

    // Other window managers.
    const QString wmAffects = QStringLiteral("Tiling: two window managers fight over the same windows");
    // One warning row per detected manager, with the manager's own id, so each stays distinct when
    // rows are compared.
    for (const SetupEnvironment::WindowManager& manager : env.windowManagers) {
        SetupCheckItem row;
        row.id = manager.id;
        row.affects = wmAffects;
        row.status = Status::warning;
        row.title = manager.name + QStringLiteral(" is running");
        row.fix = QStringLiteral("Quit ") + manager.name + QStringLiteral(" and turn off its launch at login.");
        // quit is copied into the closure. An empty one is skipped and the action then only
        // schedules the later check, which gives the app time to exit.
        row.fixAction = SetupCheckItem::FixAction{QStringLiteral("Quit it"), [weak, quit = manager.quit] {
                                                      if (quit)
                                                          quit();
                                                      if (weak)
                                                          weak->recheckSoon();
                                                  }};
        rows.append(row);
    }
    // The all-clear row appears only when no manager was found, so the list holds either warnings
    // or this one row, never both.
    if (env.windowManagers.isEmpty()) {
        SetupCheckItem row;
        row.id = QStringLiteral("wm");
        row.affects = wmAffects;
        setFine(row, QStringLiteral("No other window managers running"),
                QStringLiteral("Lattimo has your windows to itself."));
        rows.append(row);
    }

    // Start at login.
    {
        SetupCheckItem row;
        row.id = QStringLiteral("login");
        row.affects = QStringLiteral("Tiling after a restart");
        // Info never counts as attention or failure, whatever the login state.
        row.status = Status::info;
        switch (env.loginItem) {
        case SetupEnvironment::LoginItem::enabled:
            row.title = QStringLiteral("Starts at login");
            row.fix = QStringLiteral("Tiling is ready as soon as you log in.");
            break;
        case SetupEnvironment::LoginItem::requiresApproval:
            row.title = QStringLiteral("Start at login is waiting for approval");
            row.fix = QStringLiteral("Allow Lattimo in General \u203A Login Items.");
            row.fixURL = QUrl(loginItemsURL);
            row.fixLabel = QStringLiteral("Open Login Items");
            break;
        case SetupEnvironment::LoginItem::off:
            row.title = QStringLiteral("Doesn't start at login");
            row.fix
                = QStringLiteral("Turn on Start at login in Settings \u203A General to tile right after a restart.");
            break;
        }
        rows.append(row);
    }
    return rows;
}
