// The event subscriber: a second engine process that streams JSON events, the state query
// that follows each of its starts, and the published workspace and focused application.
#include "Core/Engine/EngineController.h"

#include "Core/Engine/LatEngineJson.h"
#include "Core/Engine/LatEngineProcess.h"
#include "Platform/RunningApplications.h"

#include <cmath>
#include <limits>

// ---- reading values ----

using LatEngineJson::Value;

std::optional<int> EngineController::intValue(const Value& value)
{
    if (value.kind == Value::Kind::boolean)
        return value.boolean ? 1 : 0;
    if (value.kind != Value::Kind::number || !value.numberInRange)
        return std::nullopt;
    const double number = std::trunc(value.number);
    // Numbers that don't fit are as good as absent.
    if (number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(number);
}

std::optional<QString> EngineController::stringValue(const Value& value)
{
    if (!value.isString() || value.text().isEmpty())
        return std::nullopt;
    return value.text();
}

EngineController::StateUpdate EngineController::activeUpdate(const LatEngineJson::StateObject& active)
{
    return {intValue(active.workspace), stringValue(active.appName), stringValue(active.bundleId)};
}

std::optional<EngineController::StateUpdate> EngineController::parseEvent(QByteArrayView line)
{
    LatEngineJson::Fields f;
    if (!LatEngineJson::read(line, f) || !f.event.isString())
        return std::nullopt;

    if (f.event.equals("virtual_workspace_changed") || f.event.equals("windows_changed")) {
        if (f.active.kind != Value::Kind::object)
            return StateUpdate{intValue(f.top.workspace), std::nullopt, std::nullopt};
        StateUpdate update = activeUpdate(f.activeState);
        if (!update.workspace)
            update.workspace = intValue(f.top.workspace);
        return update;
    }
    if (f.event.equals("window_focused"))
        return StateUpdate{intValue(f.top.workspace), stringValue(f.appName), stringValue(f.bundleId)};
    return std::nullopt;
}

std::optional<EngineController::StateUpdate> EngineController::parseActive(QByteArrayView output)
{
    LatEngineJson::Fields f;
    if (!LatEngineJson::read(output, f))
        return std::nullopt;
    return activeUpdate(f.active.kind == Value::Kind::object ? f.activeState : f.top);
}

// ---- publishing ----

void EngineController::apply(const StateUpdate& update)
{
    applyWorkspace(update);
    if (const auto name = nameOf(update))
        publishName(*name);
}

void EngineController::applyWorkspace(const StateUpdate& update)
{
    if (update.workspace && m_currentWorkspace != update.workspace) {
        m_currentWorkspace = update.workspace;
        emit currentWorkspaceChanged();
    }
}

std::optional<QString> EngineController::nameOf(const StateUpdate& update)
{
    if (update.appName)
        return update.appName;
    if (update.bundleId)
        return runningAppName(*update.bundleId);
    return std::nullopt;
}

void EngineController::publishName(const QString& name)
{
    if (!name.isEmpty() && m_focusedAppName != name) {
        m_focusedAppName = name;
        emit focusedAppNameChanged();
    }
}

std::optional<QString> EngineController::runningAppName(const QString& bundleId)
{
    // The engine may send a focus event per window change, thousands in a burst, each naming
    // another application, and a listing costs milliseconds: one listing answers every
    // identifier for its lifetime, and one that it did not find for as long as no application
    // has started since.
    const qint64 now = m_clock();
    LatRunningApplicationsService& running = LatRunningApplicationsService::shared();
    if (m_appListing && now >= m_appListing->listedAt) {
        const auto it = m_appListing->names.constFind(bundleId);
        if (std::chrono::milliseconds(now - m_appListing->listedAt) < appNameLifetime)
            return it == m_appListing->names.cend() ? std::nullopt : *it;
        if (it == m_appListing->names.cend() && m_appListing->stamp && running.changeStamp() == m_appListing->stamp)
            return std::nullopt;
    }

    AppListing listing;
    // Taken before the listing: an application that starts during it changes the stamp.
    listing.stamp = running.changeStamp();
    listing.listedAt = now;
    // One listing names every running application; the first with an identifier counts.
    for (const auto& app : running.runningApplications()) {
        if (!listing.names.contains(app.bundleIdentifier))
            listing.names.insert(app.bundleIdentifier,
                                 app.localizedName.isEmpty() ? std::nullopt : std::optional(app.localizedName));
    }
    m_appListing = std::move(listing);
    return m_appListing->names.value(bundleId);
}

// ---- the subscriber process ----

void EngineController::scheduleSubscriber(std::chrono::milliseconds delay) { m_subscriberWork.start(delay); }

void EngineController::startSubscriber()
{
    if (!m_process || m_stopping || m_subscriber)
        return;
    const auto executable = locateEngine();
    if (!executable)
        return;

    auto* subscriber = new QProcess(this);
    LatEngineProcess::configure(*subscriber, *executable, {QStringLiteral("subscribe"), QStringLiteral("--json")});
    subscriber->setStandardErrorFile(QProcess::nullDevice());
    connect(subscriber, &QProcess::readyReadStandardOutput, this, [this, subscriber] {
        if (subscriber == m_subscriber)
            subscriberReceived(subscriber->readAllStandardOutput());
    });
    connect(subscriber, &QProcess::finished, this, [this, subscriber] { subscriberFinished(subscriber); });
    m_subscriberBuffer.clear();

    subscriber->start();
    if (!subscriber->waitForStarted()) {
        delete subscriber; // never ran
        scheduleSubscriber(subscriberDelayAfterFailure);
        return;
    }
    m_subscriber = subscriber;

    // The values are right before the first event arrives. Query and stream are not ordered
    // against each other: whichever is applied last wins.
    LatEngineProcess::run(*executable, {QStringLiteral("query"), QStringLiteral("active"), QStringLiteral("--json")},
                          queryTimeout, this, [this](const std::optional<QByteArray>& output) {
                              if (!output)
                                  return;
                              if (const auto update = parseActive(*output))
                                  apply(*update);
                          });
}

void EngineController::subscriberReceived(QByteArrayView bytes)
{
    // A burst arrives as reads of many events. Workspaces are applied in order; of the names,
    // only the last one that can be found would stay, so only it is looked up and published.
    QList<StateUpdate> named;
    m_subscriberBuffer.append(bytes, [this, &named](QByteArrayView line) {
        if (const auto update = parseEvent(line)) {
            applyWorkspace(*update);
            if (update->appName || update->bundleId)
                named.append(*update);
        }
    });
    for (auto it = named.crbegin(); it != named.crend(); ++it) {
        if (const auto name = nameOf(*it)) {
            publishName(*name);
            break;
        }
    }
}

void EngineController::subscriberFinished(QProcess* process)
{
    if (!m_subscriber || process != m_subscriber)
        return;
    m_subscriber = nullptr;
    process->deleteLater();
    if (m_process && !m_stopping)
        scheduleSubscriber(subscriberDelayAfterExit);
}

void EngineController::stopSubscriber()
{
    m_subscriberWork.stop();
    if (m_subscriber) {
        m_subscriber->disconnect(this);
        LatEngineProcess::retire(m_subscriber);
        m_subscriber = nullptr;
    }
    m_subscriberBuffer.clear();
}
