#pragma once

#include <QList>
#include <QString>
#include <memory>

// One application the user runs. On Linux the desktop-file id (without ".desktop") stands
// for the bundle identifier.
struct LatRunningApplication
{
    qint64 processIdentifier = 0;
    QString bundleIdentifier;
    QString localizedName;
};

// The user's running applications.
class LatRunningApplicationsService
{
public:
    virtual ~LatRunningApplicationsService() = default;
    virtual QList<LatRunningApplication> runningApplications() const = 0;

    static LatRunningApplicationsService& shared();
    static std::unique_ptr<LatRunningApplicationsService> makeDefault();
};
