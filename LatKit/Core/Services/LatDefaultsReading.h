#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// Reads other applications' preference values: the stored value of a key in a domain, of
// whatever type it has, or nothing.
class LatDefaultsReading
{
public:
    virtual ~LatDefaultsReading() = default;
    virtual std::optional<QJsonValue> value(const QString& key, const QString& domain) const = 0;
    // Whether the domain exists at all: a rule whose setting lives in a missing domain has
    // nothing to judge, rather than the setting's default.
    virtual bool domainExists(const QString& domain) const = 0;
};
