#pragma once

#include "Platform/PreferenceDomains.h"

#include <QHash>
#include <QList>
#include <QPair>

// Preference domains that a test fills in memory; every read is recorded as (domain, key).
class FakePreferenceDomains final : public LatPreferenceDomainsService
{
public:
    std::optional<QJsonValue> value(const QString& key, const QString& domain) const override
    {
        reads.append({domain, key});
        const auto found = domains.constFind(domain);
        if (found == domains.constEnd() || !found->contains(key))
            return std::nullopt;
        return found->value(key);
    }

    // A domain exists once a test has set something in it (or inserted it empty).
    bool domainExists(const QString& domain) const override { return domains.contains(domain); }

    void set(const QString& domain, const QString& key, const QJsonValue& stored)
    {
        domains[domain].insert(key, stored);
    }

    QHash<QString, QJsonObject> domains;
    mutable QList<QPair<QString, QString>> reads;
};
