/*
 * Enforces the update policy's rules and holds the hook through which the widget layer supplies
 * the update window. The allowed addresses, the check delay and the stored last-check time are
 * computed here. current() asks the installed provider anew on each call and gives nullptr while
 * none is set.
 */
#include "Platform/UpdateFramework.h"
#include "Base/LatSharedInstance.h"
#include "Base/LatUserDefaults.h"

#include "Platform/LatService.h"

#include <algorithm>
#include <arpa/inet.h>

namespace {

// The shared slot starts as an empty std::function, so current() gives nullptr until setProvider()
// runs.
std::function<LatUpdateUserInterface*()>& provider()
{
    return LatSharedInstance<std::function<LatUpdateUserInterface*()>>::get(
        [] { return new std::function<LatUpdateUserInterface*()>; });
}

// A loopback address written as one (QUrl gives hosts in their canonical form): 127.0.0.0/8,
// ::1, or 127.0.0.0/8 mapped into IPv6. Names, "localhost" too, are not addresses.
bool isLoopbackAddress(const QString& host)
{
    const QByteArray text = host.toLatin1();
    in_addr v4 = {};
    // A name such as "localhost" parses as neither family and ends as false.
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 = {};
    if (::inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

} // namespace

bool LatUpdatePolicy::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackAddress(url.host());
}

std::chrono::milliseconds LatUpdatePolicy::nextCheckDelay(const std::optional<QDateTime>& lastCheck,
                                                          const QDateTime& now, std::chrono::milliseconds firstDelay,
                                                          std::chrono::milliseconds interval)
{
    // A missing, malformed or never-written time means no check has happened yet.
    if (!lastCheck || !lastCheck->isValid())
        return firstDelay;
    const std::chrono::milliseconds sinceLast(lastCheck->msecsTo(now));
    const std::chrono::milliseconds untilDue = interval - sinceLast;
    // With a one-day interval and firstDelay 30s: last check 20h ago gives 4h; 30h ago gives −6h,
    // raised to 30s; a clock set 5h back gives 29h, capped at 24h.
    return std::max(firstDelay, std::min(untilDue, interval));
}

std::optional<QDateTime> LatUpdatePolicy::lastCheckTime()
{
    const QString stored = LatUserDefaults::shared().value(QLatin1String(lastCheckKey)).toString();
    // An empty or malformed stored string gives an invalid time, read as no check yet.
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

void LatUpdatePolicy::setLastCheckTime(const QDateTime& time)
{
    // Written by the background writer, like every user default.
    LatUserDefaults::shared().setValue(QLatin1String(lastCheckKey), time.toUTC().toString(Qt::ISODateWithMs));
}

LatUpdateFrameworkService& LatUpdateFrameworkService::shared() { return LatService<LatUpdateFrameworkService>::get(); }

void LatUpdateUserInterface::setProvider(std::function<LatUpdateUserInterface*()> make)
{
    provider() = std::move(make);
}

LatUpdateUserInterface* LatUpdateUserInterface::current() { return provider() ? provider()() : nullptr; }
