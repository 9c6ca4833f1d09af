#pragma once

#include <QJsonObject>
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
};
