// The event subscriber: a second engine process that streams JSON events, the state query
// that follows each of its starts, and the published workspace and focused application.
#include "Core/EngineController.h"

#include "Core/LatEngineProcess.h"
#include "Platform/RunningApplications.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLatin1StringView>

#include <cmath>
#include <limits>

namespace {

// Truncates toward zero, so 1.9999 seconds gives 1999 ms.
int toMs(double seconds) { return int(seconds * 1000); }

// A parse error gives nothing, and so does valid JSON whose top level is an array or a scalar;
// callers then skip the line or output as unreadable.
std::optional<QJsonObject> parseObject(QByteArrayView bytes)
{
    // No copy: the document reads straight from the caller's bytes.
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(raw, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

// ---- reading values ----

std::optional<int> EngineController::intValue(const QJsonValue& value)
{
    // A JSON bool isn't a double, so it is caught first: true gives 1, false gives 0.
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (!value.isDouble())
        return std::nullopt;
    // Fractions drop toward zero: 3.9 gives 3, -2.5 gives -2.
    const double number = std::trunc(value.toDouble());
    // Numbers that don't fit are as good as absent.
    if (!std::isfinite(number) || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(number);
}

std::optional<QString> EngineController::stringValue(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString();
    // An empty string counts as absent, like a missing key or a value that isn't a string.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Each of the three fields is read on its own: one that is missing, of the wrong type or empty
// stays unset without affecting the others.
EngineController::StateUpdate EngineController::activeUpdate(const QJsonObject& active)
{
    return {intValue(active.value(QLatin1StringView("virtual_workspace_number"))),
            stringValue(active.value(QLatin1StringView("focused_app_name"))),
            stringValue(active.value(QLatin1StringView("focused_bundle_id")))};
}

// Nothing for an unparsable line, for one without a string "event", or for any event name but the
// three handled here.
std::optional<EngineController::StateUpdate> EngineController::parseEvent(QByteArrayView line)
{
    const auto object = parseObject(line);
    if (!object)
        return std::nullopt;
    const QJsonValue event = object->value(QLatin1StringView("event"));
    if (!event.isString())
        return std::nullopt;
    const QString name = event.toString();
    const QJsonValue topLevelNumber = object->value(QLatin1StringView("virtual_workspace_number"));

    // The "active" object is preferred, and its workspace falls back to the top-level number:
    // {"event":"windows_changed","virtual_workspace_number":2,"active":{"focused_app_name":"X"}}
    // gives workspace 2 and name X.
    if (name == QLatin1StringView("virtual_workspace_changed") || name == QLatin1StringView("windows_changed")) {
        const QJsonValue active = object->value(QLatin1StringView("active"));
        // Without an "active" object only the workspace can be known; name and bundle stay unset,
        // so apply() keeps the current focus.
        if (!active.isObject())
            return StateUpdate{intValue(topLevelNumber), std::nullopt, std::nullopt};
        StateUpdate update = activeUpdate(active.toObject());
        if (!update.workspace)
            update.workspace = intValue(topLevelNumber);
        return update;
    }
    // This event carries its fields at the top level, under other keys than the active object
    // uses.
    if (name == QLatin1StringView("window_focused")) {
        return StateUpdate{intValue(topLevelNumber), stringValue(object->value(QLatin1StringView("app_name"))),
                           stringValue(object->value(QLatin1StringView("bundle_id")))};
    }
    return std::nullopt;
}

// The query's answer may wrap its fields in "active" or carry them at the top level; both shapes
// are read alike.
std::optional<EngineController::StateUpdate> EngineController::parseActive(QByteArrayView output)
{
    const auto object = parseObject(output);
    if (!object)
        return std::nullopt;
    const QJsonValue active = object->value(QLatin1StringView("active"));
    return activeUpdate(active.isObject() ? active.toObject() : *object);
}

// ---- publishing ----

void EngineController::apply(const StateUpdate& update)
{
    // Only a present workspace that differs is stored and signalled, so repeated events emit
    // nothing.
    if (update.workspace && m_currentWorkspace != update.workspace) {
        m_currentWorkspace = update.workspace;
        emit currentWorkspaceChanged();
    }

    QString name;
    // The name wins over the bundle id, which is resolved through the running applications only
    // when no name came.
    if (update.appName) {
        name = *update.appName;
    } else if (update.bundleId) {
        const auto apps = LatRunningApplicationsService::shared().runningApplications();
        const auto match = std::find_if(apps.begin(), apps.end(), [&](const LatRunningApplication& app) {
            return app.bundleIdentifier == *update.bundleId;
        });
        // An id that matches no running application leaves the focused name as it is, as does an
        // update with neither field.
        if (match == apps.end())
            return;
        name = match->localizedName;
    } else {
        return;
    }
    if (!name.isEmpty() && m_focusedAppName != name) {
        m_focusedAppName = name;
        emit focusedAppNameChanged();
    }
}

// ---- the subscriber process ----

void EngineController::scheduleSubscriber(double seconds) { m_subscriberWork.start(toMs(seconds)); }

// Returns without an engine, while stopping, or with a subscriber already running, so a repeated
// schedule is harmless.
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
    // A subscriber that is no longer the current one has its output dropped here.
    connect(subscriber, &QProcess::readyReadStandardOutput, this, [this, subscriber] {
        if (subscriber == m_subscriber)
            subscriberReceived(subscriber->readAllStandardOutput());
    });
    connect(subscriber, &QProcess::finished, this, [this, subscriber] { subscriberDidExit(subscriber); });
    // Cleared before the start, so a partial line from the previous subscriber isn't joined to the
    // new stream.
    m_subscriberBuffer.clear();

    subscriber->start();
    // A failed start is deleted at once and m_subscriber stays null, so the scheduled retry can
    // start another.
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
                              // A timeout, a failed launch or an oversized answer leaves the
                              // published values as they are.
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
    // A finish from a process that isn't the current subscriber is ignored.
    if (!m_subscriber || process != m_subscriber)
        return;
    m_subscriber = nullptr;
    // Deferred, since this runs inside that process's own finished signal.
    process->deleteLater();
    if (m_process && !m_stopping)
        scheduleSubscriber(subscriberDelayAfterExit);
}

void EngineController::stopSubscriber()
{
    // The pending restart is stopped first, so the timer can't start a new subscriber after this.
    m_subscriberWork.stop();
    if (m_subscriber) {
        // Disconnecting before retire() keeps its precondition, and subscriberDidExit never hears
        // of this process again.
        m_subscriber->disconnect(this);
        LatEngineProcess::retire(m_subscriber);
        m_subscriber = nullptr;
    }
    m_subscriberBuffer.clear();
}
