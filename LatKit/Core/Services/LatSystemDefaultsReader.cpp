/*
 * Implements the defaults-reading interface by passing each lookup to the shared preference-domain
 * service, keeping no state of its own.
 */
#include "Core/Services/LatSystemDefaultsReader.h"

#include "Platform/PreferenceDomains.h"

std::optional<QJsonValue> LatSystemDefaultsReader::value(const QString& key, const QString& domain) const
{
    return LatPreferenceDomainsService::shared().value(key, domain);
}

bool LatSystemDefaultsReader::domainExists(const QString& domain) const
{
    return LatPreferenceDomainsService::shared().domainExists(domain);
}
