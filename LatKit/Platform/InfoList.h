#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

// The application's information list: version keys and the update-feed key.
class LatInfoListService
{
public:
    virtual ~LatInfoListService() = default;
    virtual QJsonObject dictionary() const = 0;

    static LatInfoListService& shared();
    static std::unique_ptr<LatInfoListService> makeDefault();

    // Key under which the information list names the update feed.
    static constexpr const char* feedUrlKey = "LATFeedURL";

    // The display version that an information list gives: its "CFBundleShortVersionString"
    // when that is a string, else "0.1.0".
    static QString shortVersion(const QJsonObject& infoList)
    {
        const QJsonValue v = infoList.value(QLatin1String("CFBundleShortVersionString"));
        return v.isString() ? v.toString() : QStringLiteral("0.1.0");
    }
};
