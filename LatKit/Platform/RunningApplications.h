#pragma once

#include "Platform/ProcessList.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// One application the user runs. On Linux the desktop-file id (without ".desktop") stands
// for the bundle identifier.
struct LatRunningApplication
{
    qint64 processIdentifier = 0;
    QString bundleIdentifier;
    QString localizedName;
    // When the process started (clock ticks after boot), so that a later request to end it
    // reaches this process and not a newcomer with the same id.
    quint64 startTime = 0;
    // Shown among the desktop's applications, the counterpart of an application in the Dock:
    // false when its desktop entry says NoDisplay (helpers, services, handlers of links).
    bool regular = true;
    bool operator==(const LatRunningApplication&) const = default;
};

// The user's running applications.
class LatRunningApplicationsService
{
public:
    virtual ~LatRunningApplicationsService() = default;
    // The applications among the user's processes now.
    QList<LatRunningApplication> runningApplications() const;
    // The applications among these processes: a caller that lists the processes anyway (the
    // set-up check) passes its listing instead of having /proc walked twice.
    virtual QList<LatRunningApplication> runningApplications(const QList<LatProcessInfo>& processes) const = 0;
    // Asks the application to quit (SIGTERM), only when the same process still runs; false
    // when it has gone or the request failed.
    virtual bool terminate(const LatRunningApplication& app) = 0;
    // The Icon value of the installed application with this bundle identifier (its desktop
    // entry's, unescaped, as written: an icon name or an absolute path); empty when no such
    // application is installed or it names no icon. Nothing is opened but desktop entries.
    virtual QString iconName(const QString& bundleIdentifier) const = 0;
    // A value that changes whenever an application may have started: while it stays the same,
    // an identifier that a listing did not find is still not running. Nothing when it can't
    // be told (then only the listing's age counts).
    virtual std::optional<quint64> changeStamp() const { return std::nullopt; }

    static LatRunningApplicationsService& shared();
    static std::unique_ptr<LatRunningApplicationsService> makeDefault();
};
