#include "Core/Services/LatUpdater.h"
#include "Base/LatSharedInstance.h"

#include "Core/Services/LatUpdaterFeed.h"
#include "Platform/InfoList.h"

#include <QCoreApplication>
#include <QThread>

namespace {

bool onMainThread()
{
    const auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

LatUpdater& LatUpdater::shared()
{
    return LatSharedInstance<LatUpdater>::get([] { return new LatUpdater; });
}

LatUpdater::LatUpdater(QObject* parent) : QObject(parent)
{
    // Any value under the feed key starts the updater; whether it is a usable address is the
    // framework's business (a bad one makes every check fail, visibly, on request).
    const bool startingUpdater = LatInfoListService::shared().dictionary().contains(LatInfoListService::feedUrlKey);
    m_controller = LatUpdateFrameworkService::shared().makeStandardUpdaterController(startingUpdater, this, this);
    if (!m_controller)
        return;
    setCanCheckForUpdates(m_controller->canCheckForUpdates());
    connect(m_controller.get(), &LatUpdaterController::canCheckForUpdatesChanged, this,
            &LatUpdater::setCanCheckForUpdates);
}

// The controller holds this object as both its delegates; it goes first.
LatUpdater::~LatUpdater() { m_controller.reset(); }

void LatUpdater::checkForUpdates()
{
    if (m_controller)
        m_controller->checkForUpdates();
}

std::variant<LatUpdateItem, QString> LatUpdater::updateFromFeed(const QByteArray& feed) const
{
    auto result = LatUpdateFeed::parse(feed);
    if (auto* failure = std::get_if<LatUpdateFeed::Failure>(&result))
        return std::move(failure->reason);
    return std::get<LatUpdateItem>(std::move(result));
}

std::optional<int> LatUpdater::compareVersions(const QString& a, const QString& b) const
{
    return LatUpdateFeed::compareVersions(a, b);
}

bool LatUpdater::supportsGentleScheduledUpdateReminders() const { return true; }

void LatUpdater::willHandleShowingUpdate(bool handleShowingUpdate, const LatUpdateItem& update,
                                         const LatUserUpdateState& state)
{
    Q_ASSERT(onMainThread());
    Q_UNUSED(handleShowingUpdate);
    // The menu offers only what a background check found; when the user asked, the
    // framework's window is already answering them.
    if (!state.userInitiated)
        setAvailableVersion(update.displayVersion);
}

void LatUpdater::didReceiveUserAttention(const LatUpdateItem& update)
{
    Q_ASSERT(onMainThread());
    Q_UNUSED(update);
    setAvailableVersion(std::nullopt);
}

void LatUpdater::willFinishUpdateSession()
{
    Q_ASSERT(onMainThread());
    setAvailableVersion(std::nullopt);
}

void LatUpdater::setAvailableVersion(const std::optional<QString>& version)
{
    if (m_availableVersion == version)
        return;
    m_availableVersion = version;
    emit availableVersionChanged();
}

void LatUpdater::setCanCheckForUpdates(bool canCheck)
{
    if (m_canCheckForUpdates == canCheck)
        return;
    m_canCheckForUpdates = canCheck;
    emit canCheckForUpdatesChanged();
}
