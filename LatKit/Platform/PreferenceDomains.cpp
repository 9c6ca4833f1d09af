/*
 * Builds typed preference reads on the service's single virtual value() lookup. Each
 * LatPreferenceValue view checks the JSON type first and gives nothing on a mismatch, so true
 * never reads as 1 and "3" never reads as 3. The typed getters pass value()'s result through
 * readAs, so a missing key or domain and a value of the wrong type both come back as nothing.
 */
#include "Platform/PreferenceDomains.h"

#include "Platform/LatService.h"

LatPreferenceDomainsService& LatPreferenceDomainsService::shared()
{
    return LatService<LatPreferenceDomainsService>::get();
}

std::optional<bool> LatPreferenceValue::boolean(const QJsonValue& value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<qint64> LatPreferenceValue::integer(const QJsonValue& value)
{
    // Booleans and strings are not doubles in JSON, so they stop here.
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() gives its fallback for a fraction or a number past 64 bits; a real 0
    // reads back as 0.0.
    const qint64 whole = value.toInteger(0);
    if (whole == 0 && value.toDouble() != 0.0)
        return std::nullopt;
    return whole;
}

std::optional<double> LatPreferenceValue::number(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> LatPreferenceValue::string(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QJsonObject> LatPreferenceValue::dictionary(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QJsonArray> LatPreferenceValue::array(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

namespace {

// Keeps "no stored value" apart from "wrong type" only up to this point: both end as nullopt for
// the caller.
template <typename T>
std::optional<T> readAs(const std::optional<QJsonValue>& stored, std::optional<T> (*as)(const QJsonValue&))
{
    if (!stored)
        return std::nullopt;
    return as(*stored);
}

} // namespace

// One value() call per read, so every typed getter sees the source afresh.
std::optional<bool> LatPreferenceDomainsService::boolValue(const QString& key, const QString& domain) const
{
    return readAs(value(key, domain), &LatPreferenceValue::boolean);
}

std::optional<qint64> LatPreferenceDomainsService::integerValue(const QString& key, const QString& domain) const
{
    return readAs(value(key, domain), &LatPreferenceValue::integer);
}

std::optional<double> LatPreferenceDomainsService::doubleValue(const QString& key, const QString& domain) const
{
    return readAs(value(key, domain), &LatPreferenceValue::number);
}

std::optional<QString> LatPreferenceDomainsService::stringValue(const QString& key, const QString& domain) const
{
    return readAs(value(key, domain), &LatPreferenceValue::string);
}

std::optional<QJsonObject> LatPreferenceDomainsService::dictionaryValue(const QString& key, const QString& domain) const
{
    return readAs(value(key, domain), &LatPreferenceValue::dictionary);
}

std::optional<QJsonArray> LatPreferenceDomainsService::arrayValue(const QString& key, const QString& domain) const
{
    return readAs(value(key, domain), &LatPreferenceValue::array);
}
