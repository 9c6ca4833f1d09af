#include "Platform/linux/LinuxUpdateFramework.h"

#include "Platform/FeedRequest.h"
#include "Platform/InfoList.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {

// Why a check failed, in words for the window.
struct Failure
{
    QString reason;
};

// One update session runs at a time: a check, then, when it found an update, that update
// until the user is done with it. A new check starts only when no session is open.
class LinuxUpdaterController final : public LatUpdaterController
{
public:
    LinuxUpdaterController(bool startingUpdater, LatUpdaterDelegate* updaterDelegate,
                           LatUpdateUserDriverDelegate* delegate, LinuxUpdateTiming timing)
        : m_updaterDelegate(updaterDelegate), m_delegate(delegate), m_timing(timing)
    {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            abortCheck(QCoreApplication::translate("LatUpdater", "The update server didn't answer in time."));
        });
        m_schedule.setSingleShot(true);
        connect(&m_schedule, &QTimer::timeout, this, &LinuxUpdaterController::scheduledCheckDue);
        if (!startingUpdater)
            return;

        const QJsonObject info = LatInfoListService::shared().dictionary();
        const QJsonValue feed = info.value(QLatin1String(LatInfoListService::feedUrlKey));
        if (feed.isString())
            m_feedUrl = QUrl(feed.toString().trimmed(), QUrl::StrictMode);
        m_currentVersion = LatInfoListService::shortVersion(info);
        m_started = true;
        m_schedule.start(LatUpdatePolicy::nextCheckDelay(LatUpdatePolicy::lastCheckTime(),
                                                         QDateTime::currentDateTimeUtc(), m_timing.firstCheckDelay,
                                                         m_timing.interval));
    }

    ~LinuxUpdaterController() override
    {
        // Ended before this object's own members go: it must not report back into them.
        m_request.reset();
    }

    bool canCheckForUpdates() const override { return m_started && m_session != Session::checking; }

    void checkForUpdates() override
    {
        if (!canCheckForUpdates())
            return;
        switch (m_session) {
        case Session::none: startCheck(true); break;
        case Session::pendingReminder:
            // The user asks after the update that the menu offered: show it, no need to fetch.
            m_session = Session::showingUpdate;
            presentUpdate();
            m_delegate->didReceiveUserAttention(*m_update);
            break;
        case Session::showingUpdate:
            presentUpdate(); // brings the window back
            break;
        case Session::checking: break;
        }
    }

private:
    enum class Session { none, checking, pendingReminder, showingUpdate };

    static LatUpdateUserInterface* window() { return LatUpdateUserInterface::current(); }

    void scheduledCheckDue()
    {
        // An open session (a check, or an update waiting for the user) already says what a
        // check would say; look again a day later.
        if (m_session != Session::none) {
            m_schedule.start(m_timing.interval);
            return;
        }
        startCheck(false);
    }

    void startCheck(bool userInitiated)
    {
        m_userInitiated = userInitiated;
        m_session = Session::checking;
        const quint64 session = ++m_sessionId;
        emit canCheckForUpdatesChanged(false);
        if (userInitiated) {
            if (auto* ui = window())
                ui->showChecking([self = QPointer(this), session] {
                    if (self && self->m_sessionId == session && self->m_session == Session::checking)
                        self->cancelCheck();
                });
        }
        if (!LatUpdatePolicy::isAllowedUrl(m_feedUrl)) {
            // Checked before anything is sent: the feed decides what the user is told to
            // download, so it must not travel in the clear.
            complete(Failure{QCoreApplication::translate("LatUpdater",
                                                         "The update feed's address isn't a secure (HTTPS) address.")});
            return;
        }

        m_body.clear();
        LatFeedRequest::Handlers handlers;
        handlers.redirectAllowed = [this](const QUrl& target) {
            if (LatUpdatePolicy::isAllowedUrl(target))
                return true;
            abortCheck(QCoreApplication::translate(
                "LatUpdater", "The update feed redirected to an address that isn't secure (HTTPS)."));
            return false;
        };
        handlers.received = [this](const QByteArray& part) {
            m_body += part;
            if (m_body.size() > LatUpdatePolicy::maxFeedSize)
                abortCheck(QCoreApplication::translate("LatUpdater", "The update information is too large."));
        };
        handlers.finished = [this](int status, const QString& error, const QByteArray& rest) {
            m_body += rest;
            replyFinished(status, error);
        };
        QString why;
        // The product's name as the application set it at start-up.
        m_request = LatFeedRequest::start(m_feedUrl,
                                          QCoreApplication::applicationName() + QLatin1Char('/') + m_currentVersion, 5,
                                          std::move(handlers), &why);
        if (!m_request) {
            complete(
                Failure{QCoreApplication::translate("LatUpdater", "The update check couldn't start: %1").arg(why)});
            return;
        }
        m_deadline.start(m_timing.timeout);
    }

    // Takes the running reply out of service, so that nothing it still says reaches us.
    void dropReply()
    {
        m_deadline.stop();
        // reset() clears the member before the request ends, so ending it finds none here.
        m_request.reset();
    }

    void abortCheck(const QString& reason)
    {
        dropReply();
        complete(Failure{reason});
    }

    void cancelCheck()
    {
        dropReply();
        emit canCheckForUpdatesChanged(true);
        endSession();
    }

    void replyFinished(int status, const QString& errorText)
    {
        dropReply();

        // An HTTP answer other than success says more than the network error Qt derives from it.
        if (status != 0 && (status < 200 || status > 299))
            complete(Failure{
                QCoreApplication::translate("LatUpdater", "The update server answered with status %1.").arg(status)});
        else if (!errorText.isEmpty())
            complete(Failure{errorText});
        else
            feedArrived(m_body);
    }

    // The feed arrived whole: reading it is the updater delegate's business.
    void feedArrived(const QByteArray& feed)
    {
        const std::variant<LatUpdateItem, QString> read = m_updaterDelegate->updateFromFeed(feed);
        if (const auto* reason = std::get_if<QString>(&read))
            complete(Failure{*reason});
        else
            complete(std::get<LatUpdateItem>(read));
    }

    void complete(const std::variant<LatUpdateItem, Failure>& result)
    {
        m_session = Session::none;
        emit canCheckForUpdatesChanged(true);
        // Any check that ran to an end counts, failed or not, so a feed that is down isn't
        // asked again at every start.
        LatUpdatePolicy::setLastCheckTime(QDateTime::currentDateTimeUtc());
        m_schedule.start(m_timing.interval);

        if (const auto* failure = std::get_if<Failure>(&result)) {
            fail(failure->reason);
            return;
        }
        const LatUpdateItem& update = std::get<LatUpdateItem>(result);
        const std::optional<int> order = m_updaterDelegate->compareVersions(update.displayVersion, m_currentVersion);
        if (!order) {
            fail(QCoreApplication::translate("LatUpdater",
                                             "This copy's version (%1) can't be compared with the update's.")
                     .arg(m_currentVersion));
            return;
        }
        if (*order <= 0) {
            if (m_userInitiated)
                if (auto* ui = window())
                    ui->showUpToDate(m_currentVersion);
            endSession();
            return;
        }

        m_update = update;
        if (m_userInitiated) {
            m_session = Session::showingUpdate;
            m_delegate->willHandleShowingUpdate(true, update, LatUserUpdateState{true});
            presentUpdate();
            m_delegate->didReceiveUserAttention(update);
        } else if (m_delegate->supportsGentleScheduledUpdateReminders()) {
            // The application reminds the user; the update waits here until they ask.
            m_session = Session::pendingReminder;
            m_delegate->willHandleShowingUpdate(false, update, LatUserUpdateState{false});
        } else {
            m_session = Session::showingUpdate;
            m_delegate->willHandleShowingUpdate(true, update, LatUserUpdateState{false});
            presentUpdate();
        }
    }

    void fail(const QString& reason)
    {
        if (m_userInitiated) {
            if (auto* ui = window())
                ui->showCheckFailed(reason);
        } else {
            qInfo().noquote() << "Lattimo: the scheduled update check failed:" << reason;
        }
        endSession();
    }

    void presentUpdate()
    {
        auto* ui = window();
        if (!ui || !m_update)
            return;
        ui->showUpdateFound(*m_update, m_currentVersion,
                            [self = QPointer(this), session = m_sessionId](LatUpdateUserInterface::Choice) {
                                // Download or later, the session is over: the app never
                                // installs anything, the browser takes it from here.
                                if (self && self->m_sessionId == session && self->m_session == Session::showingUpdate)
                                    self->endSession();
                            });
    }

    void endSession()
    {
        m_session = Session::none;
        m_update.reset();
        ++m_sessionId; // answers from the window about this session no longer count
        m_delegate->willFinishUpdateSession();
    }

    LatUpdaterDelegate* m_updaterDelegate;
    LatUpdateUserDriverDelegate* m_delegate;
    LinuxUpdateTiming m_timing;
    bool m_started = false;
    QUrl m_feedUrl;
    QString m_currentVersion;

    Session m_session = Session::none;
    quint64 m_sessionId = 0;
    bool m_userInitiated = false;
    std::optional<LatUpdateItem> m_update;

    std::unique_ptr<LatFeedRequest> m_request;
    QByteArray m_body;
    QTimer m_deadline;
    QTimer m_schedule;
};

} // namespace

std::unique_ptr<LatUpdaterController>
LinuxUpdateFramework::makeStandardUpdaterController(bool startingUpdater, LatUpdaterDelegate* updaterDelegate,
                                                    LatUpdateUserDriverDelegate* userDriverDelegate)
{
    return std::make_unique<LinuxUpdaterController>(startingUpdater, updaterDelegate, userDriverDelegate, m_timing);
}

std::unique_ptr<LatUpdateFrameworkService> LatUpdateFrameworkService::makeDefault()
{
    return std::make_unique<LinuxUpdateFramework>();
}
