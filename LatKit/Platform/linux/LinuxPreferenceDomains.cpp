#include "Platform/PreferenceDomains.h"

#include "Base/LatRegularFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

// A domain file is a small JSON object; anything larger is not one.
constexpr qint64 kMaxDomainFileBytes = 1024 * 1024;

// One JSON file per domain, "<domain>.json", in $LAT_PREFERENCES_DIR, else in the config
// folder's "Lattimo/preferences". Nothing is cached: each read opens the file again, so an
// edit shows at once.
class LinuxPreferenceDomains final : public LatPreferenceDomainsService
{
public:
    std::optional<QJsonValue> value(const QString& key, const QString& domain) const override
    {
        const auto object = read(domain);
        if (!object)
            return std::nullopt;
        const auto found = object->constFind(key);
        if (found == object->constEnd())
            return std::nullopt;
        return *found;
    }

    bool domainExists(const QString& domain) const override { return read(domain).has_value(); }

private:
    // The domain's object; nothing when its file is missing, not a regular file, too large or
    // not a JSON object.
    static std::optional<QJsonObject> read(const QString& domain)
    {
        // A domain is a reverse-DNS name; one that could leave the folder names no file.
        if (domain.isEmpty() || domain.startsWith(QLatin1Char('.')) || domain.contains(QLatin1Char('/'))
            || domain.contains(QChar(0)))
            return std::nullopt;
        const auto contents
            = LatRegularFile::read(folder() + QLatin1Char('/') + domain + QStringLiteral(".json"), kMaxDomainFileBytes);
        if (!contents)
            return std::nullopt;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(contents->bytes, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        return document.object();
    }

    static QString folder()
    {
        const QString overridden = qEnvironmentVariable("LAT_PREFERENCES_DIR");
        if (!overridden.isEmpty())
            return overridden;
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/Lattimo/preferences");
    }
};

} // namespace

std::unique_ptr<LatPreferenceDomainsService> LatPreferenceDomainsService::makeDefault()
{
    return std::make_unique<LinuxPreferenceDomains>();
}
