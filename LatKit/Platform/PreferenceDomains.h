#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>

// Typed views of one stored preference value. JSON types are kept apart: a boolean is not a
// number, a number is not a string. Each gives nothing for a value of another type, so a
// caller never acts on a value it doesn't understand.
struct LatPreferenceValue
{
    static std::optional<bool> boolean(const QJsonValue& value);
    // A whole number that fits 64 bits ("3", "3.0", "3e0"); a fraction or a number out of
    // range is no integer rather than a rounded or wrapped one.
    static std::optional<qint64> integer(const QJsonValue& value);
    static std::optional<double> number(const QJsonValue& value);
    static std::optional<QString> string(const QJsonValue& value);
    static std::optional<QJsonObject> dictionary(const QJsonValue& value);
    static std::optional<QJsonArray> array(const QJsonValue& value);
};

// Other applications' preferences ("com.apple.symbolichotkeys", "com.apple.dock", …): one
// JSON object per domain. Every read goes to the source afresh, so a change made elsewhere
// shows at the next read.
class LatPreferenceDomainsService
{
public:
    virtual ~LatPreferenceDomainsService() = default;

    // The stored value of `key` in `domain`; nothing when the domain or the key is missing or
    // the domain can't be read.
    virtual std::optional<QJsonValue> value(const QString& key, const QString& domain) const = 0;
    // Whether the domain is there at all and readable. A missing domain means this machine
    // has no such settings, which is not the same as a domain without the key (whose
    // default then applies).
    virtual bool domainExists(const QString& domain) const = 0;

    // The same, read as one type; nothing when missing or of another type.
    std::optional<bool> boolValue(const QString& key, const QString& domain) const;
    std::optional<qint64> integerValue(const QString& key, const QString& domain) const;
    std::optional<double> doubleValue(const QString& key, const QString& domain) const;
    std::optional<QString> stringValue(const QString& key, const QString& domain) const;
    std::optional<QJsonObject> dictionaryValue(const QString& key, const QString& domain) const;
    std::optional<QJsonArray> arrayValue(const QString& key, const QString& domain) const;

    static LatPreferenceDomainsService& shared();
    static std::unique_ptr<LatPreferenceDomainsService> makeDefault();
};
