#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// The software-update framework: an updater that checks the update feed on a schedule and on
// request, and a standard user interface of its own that shows what a check found. The
// application creates one standard updater controller and is both its updater delegate (it
// reads the feed and orders versions) and the delegate of that user interface; the framework
// never downloads or runs code, it only points the user at the download page.

// One update that a feed offers.
struct LatUpdateItem
{
    QString displayVersion; // compared with the app's own display version
    QString buildVersion;   // informational; may be empty
    QUrl downloadUrl;       // the page that "Download…" opens
    QString notes;          // plain-text release notes; may be empty

    bool operator==(const LatUpdateItem&) const = default;
};

// The framework's own rules, which hold whatever the feed's format: what may be fetched, how
// much of it, and when.
struct LatUpdatePolicy
{
    // A feed larger than this is refused unread: it is a few hundred bytes in practice.
    static constexpr qint64 maxFeedSize = 64 * 1024;

    // Whether the framework may fetch from (or send the user to) this address: HTTPS, or
    // plain HTTP to a loopback address only, where nothing crosses a network.
    static bool isAllowedUrl(const QUrl& url);

    // How long after start the next scheduled check is due: a day after the last check, but
    // never sooner than firstDelay (the start stays quiet) nor later than a day (a clock set
    // back must not postpone checks without end).
    static std::chrono::milliseconds nextCheckDelay(const std::optional<QDateTime>& lastCheck, const QDateTime& now,
                                                    std::chrono::milliseconds firstDelay,
                                                    std::chrono::milliseconds interval);

    // The time of the last completed check, kept in the user defaults.
    static std::optional<QDateTime> lastCheckTime();
    static void setLastCheckTime(const QDateTime& time);
    static constexpr const char* lastCheckKey = "latLastUpdateCheck";
};

// How the update at hand came to be found.
struct LatUserUpdateState
{
    bool userInitiated = false; // false: a scheduled (background) check found it
};

// The updater's delegate: the framework fetches the feed and hands its bytes here, so the
// feed's format and the meaning of a version stay with the application. Called on the main
// thread.
class LatUpdaterDelegate
{
public:
    virtual ~LatUpdaterDelegate() = default;

    // The update the feed's bytes offer, or why they can't be read (words for the window).
    virtual std::variant<LatUpdateItem, QString> updateFromFeed(const QByteArray& feed) const = 0;
    // Orders two display versions (-1/0/1); nothing when they can't be compared.
    virtual std::optional<int> compareVersions(const QString& a, const QString& b) const = 0;
};

// The delegate of the framework's standard user interface. The framework calls it on the
// main thread.
class LatUpdateUserDriverDelegate
{
public:
    virtual ~LatUpdateUserDriverDelegate() = default;

    // Whether the application reminds the user itself of an update that a scheduled check
    // found. When it does, the framework doesn't push its window at the user for such an
    // update; it waits until the user asks (a check on request shows the update).
    virtual bool supportsGentleScheduledUpdateReminders() const = 0;
    // An update is about to be shown; handleShowingUpdate is false when the framework leaves
    // the reminder to the application.
    virtual void willHandleShowingUpdate(bool handleShowingUpdate, const LatUpdateItem& update,
                                         const LatUserUpdateState& state)
        = 0;
    // The user has the update in front of them now.
    virtual void didReceiveUserAttention(const LatUpdateItem& update) = 0;
    // The framework is about to end its handling of the current update session.
    virtual void willFinishUpdateSession() = 0;
};

// The standard updater controller. canCheckForUpdates is false until the updater has started
// and while a check runs.
class LatUpdaterController : public QObject
{
    Q_OBJECT
public:
    virtual bool canCheckForUpdates() const = 0;
    // A check that the user asked for; its outcome is shown in the framework's window. Does
    // nothing while no check can start.
    virtual void checkForUpdates() = 0;

signals:
    void canCheckForUpdatesChanged(bool canCheck);
};

class LatUpdateFrameworkService
{
public:
    virtual ~LatUpdateFrameworkService() = default;

    // Creates a standard updater controller that reads feeds through updaterDelegate and whose
    // user interface reports to userDriverDelegate (neither owned; both must outlive the
    // controller). Without startingUpdater the controller exists but its updater never
    // starts: nothing is scheduled and no check can run.
    virtual std::unique_ptr<LatUpdaterController>
    makeStandardUpdaterController(bool startingUpdater, LatUpdaterDelegate* updaterDelegate,
                                  LatUpdateUserDriverDelegate* userDriverDelegate)
        = 0;

    static LatUpdateFrameworkService& shared();
    static std::unique_ptr<LatUpdateFrameworkService> makeDefault();
};

// The framework's own small window. It lives in the widget layer, which installs a provider
// at start-up; without one (the core alone, unit tests) checks still run and the delegate is
// still told everything, but nothing is drawn.
class LatUpdateUserInterface
{
public:
    enum class Choice { download, later };

    virtual ~LatUpdateUserInterface() = default;

    // A check that the user asked for is running; cancel() stops it.
    virtual void showChecking(std::function<void()> cancel) = 0;
    // reply() is called once, with the user's choice; closing the window counts as later.
    virtual void showUpdateFound(const LatUpdateItem& update, const QString& currentVersion,
                                 std::function<void(Choice)> reply)
        = 0;
    virtual void showUpToDate(const QString& currentVersion) = 0;
    virtual void showCheckFailed(const QString& reason) = 0;

    static void setProvider(std::function<LatUpdateUserInterface*()> provider);
    // The installed window, or nullptr when none is installed.
    static LatUpdateUserInterface* current();
};
