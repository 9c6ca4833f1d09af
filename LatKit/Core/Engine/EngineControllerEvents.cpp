// The event subscriber: a second engine process that streams JSON events, the state query
// that follows each of its starts, and the published workspace and focused application.
#include "Core/Engine/EngineController.h"

#include "Core/Engine/LatEngineJson.h"
#include "Core/Engine/LatEngineProcess.h"
#include "Platform/RunningApplications.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace {

int toMs(double seconds) { return int(seconds * 1000); }

} // namespace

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
    if (update.workspace && m_currentWorkspace != update.workspace) {
        m_currentWorkspace = update.workspace;
        emit currentWorkspaceChanged();
    }

    QString name;
    if (update.appName) {
        name = *update.appName;
    } else if (update.bundleId) {
        const auto found = runningAppName(*update.bundleId);
        if (!found)
            return;
        name = *found;
    } else {
        return;
    }
    if (!name.isEmpty() && m_focusedAppName != name) {
        m_focusedAppName = name;
        emit focusedAppNameChanged();
    }
}

std::optional<QString> EngineController::runningAppName(const QString& bundleId)
{
    // The engine may send a focus event per window change, thousands in a burst, and a
    // listing costs milliseconds: each identifier is looked up at most once per lifetime.
    const qint64 now = m_clock();
    const qint64 lifetime = toMs(appNameLifetime);
    auto fresh = [&](const KnownAppName& known) { return now >= known.listedAt && now - known.listedAt < lifetime; };
    if (const auto it = m_appNames.constFind(bundleId); it != m_appNames.cend() && fresh(*it))
        return it->name;

    m_appNames.removeIf([&](const auto& entry) { return !fresh(entry.value()); });
    // One listing names every running application; the first with an identifier counts.
    QSet<QString> listed;
    for (const auto& app : LatRunningApplicationsService::shared().runningApplications()) {
        if (listed.contains(app.bundleIdentifier))
            continue;
        listed.insert(app.bundleIdentifier);
        m_appNames.insert(app.bundleIdentifier,
                          {app.localizedName.isEmpty() ? std::nullopt : std::optional(app.localizedName), now});
    }
    // Not running (or not yet): a miss, kept as long as a name would be.
    if (!listed.contains(bundleId))
        m_appNames.insert(bundleId, {std::nullopt, now});
    return m_appNames.value(bundleId).name;
}

// ---- the subscriber process ----

void EngineController::scheduleSubscriber(double seconds) { m_subscriberWork.start(toMs(seconds)); }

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
    connect(subscriber, &QProcess::finished, this, [this, subscriber] { subscriberDidExit(subscriber); });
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
                          toMs(queryTimeout), this, [this](const std::optional<QByteArray>& output) {
                              if (!output)
                                  return;
                              if (const auto update = parseActive(*output))
                                  apply(*update);
                          });
}

void EngineController::subscriberReceived(QByteArrayView bytes)
{
    m_subscriberBuffer.append(bytes, [this](QByteArrayView line) {
        if (const auto update = parseEvent(line))
            apply(*update);
    });
}

void EngineController::subscriberDidExit(QProcess* process)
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
