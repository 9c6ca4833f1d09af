#include "Platform/UpdateFramework.h"
#include "Base/LatSharedInstance.h"

#include "Platform/LatService.h"

#include <QHostAddress>
#include <QSettings>
#include <algorithm>

namespace {

std::function<LatUpdateUserInterface*()>& provider()
{
    return LatSharedInstance<std::function<LatUpdateUserInterface*()>>::get(
        [] { return new std::function<LatUpdateUserInterface*()>; });
}

} // namespace

bool LatUpdatePolicy::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

std::chrono::milliseconds LatUpdatePolicy::nextCheckDelay(const std::optional<QDateTime>& lastCheck,
                                                          const QDateTime& now, std::chrono::milliseconds firstDelay,
                                                          std::chrono::milliseconds interval)
{
    if (!lastCheck || !lastCheck->isValid())
        return firstDelay;
    const std::chrono::milliseconds sinceLast(lastCheck->msecsTo(now));
    const std::chrono::milliseconds untilDue = interval - sinceLast;
    return std::max(firstDelay, std::min(untilDue, interval));
}

std::optional<QDateTime> LatUpdatePolicy::lastCheckTime()
{
    const QSettings defaults(QStringLiteral("Lattimo"), QStringLiteral("Lattimo"));
    const QString stored = defaults.value(QLatin1String(lastCheckKey)).toString();
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

void LatUpdatePolicy::setLastCheckTime(const QDateTime& time)
{
    QSettings defaults(QStringLiteral("Lattimo"), QStringLiteral("Lattimo"));
    defaults.setValue(QLatin1String(lastCheckKey), time.toUTC().toString(Qt::ISODateWithMs));
    defaults.sync();
}

LatUpdateFrameworkService& LatUpdateFrameworkService::shared() { return LatService<LatUpdateFrameworkService>::get(); }

void LatUpdateUserInterface::setProvider(std::function<LatUpdateUserInterface*()> make)
{
    provider() = std::move(make);
}

LatUpdateUserInterface* LatUpdateUserInterface::current() { return provider() ? provider()() : nullptr; }
