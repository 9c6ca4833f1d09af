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

// The system's preference domains (the preference-domain service), read afresh at every call.
class LatSystemDefaultsReader final : public LatDefaultsReading
{
public:
    std::optional<QJsonValue> value(const QString& key, const QString& domain) const override;
    bool domainExists(const QString& domain) const override;
};

// Lenient readings of stored values that other programs wrote in more than one form.
struct LatDefaultsValue
{
    // `bool` is a keyword. A number gives whether it is non-zero, a Boolean itself, a text
    // (trimmed, any case) "1"/"true"/"yes" or "0"/"false"/"no"; everything else nothing.
    static std::optional<bool> bool_(const std::optional<QJsonValue>& value);
    // A number gives its whole part; a text (trimmed) a decimal integer with an optional sign;
    // everything else, or a number beyond 64 bits, nothing.
    static std::optional<qint64> integer(const std::optional<QJsonValue>& value);
};
