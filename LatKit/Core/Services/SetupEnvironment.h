#pragma once

#include "Core/Services/LatDefaults.h"
#include "Platform/ProcessList.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

// What the set-up check needs to know about this machine, taken at one moment. A plain value:
// tests build one by hand; live() reads the system.
struct SetupEnvironment
{
    // Another window manager that runs now.
    struct WindowManager
    {
        QString id;   // unique per running instance, "wm-…"
        QString name; // shown to the user
        std::function<void()> quit;
    };

    enum class LoginItem { enabled, requiresApproval, off };

    bool accessibilityTrusted = false;
    bool swipeEnabled = false;
    // The count the engine is given (LatSettings::engineSwipeFingers()).
    qint64 swipeFingers = 4;
    // Every screen's frame in points, y upwards, in the system's screen order.
    QList<QRectF> screenFrames;
    QList<WindowManager> windowManagers;
    LoginItem loginItem = LoginItem::off;

    // The snapshot: the settings' swipe choice, the login item, Accessibility, the screens, and
    // then the other window managers.
    static SetupEnvironment live();
    // Known window-manager applications first, then known window-manager processes. This app,
    // its engine and the engine helpers it runs itself are never listed.
    static QList<WindowManager> liveWindowManagers();
    // The user's own processes.
    static QList<LatProcessInfo> runningProcessNames();
};

// The tables and verdicts of the set-up check, as pure functions over a reader or values.
struct LatSetupRules
{
    struct KnownApp
    {
        QString name;
        QString bundleId;
    };
    struct KnownProcess
    {
        QString name;
        QString processName;
    };

    static const QList<KnownApp>& knownApps();
    static const QList<KnownProcess>& knownProcesses();

    // Separate Spaces per display, unless "spans-displays" reads as true.
    static bool separateSpacesOn(const LatDefaultsReading& reader);
    // Whether the system reorders Spaces by use: unless "mru-spaces" reads as false, and never
    // on a machine without the Dock's domain.
    static bool spacesRearrange(const LatDefaultsReading& reader);
    // Whether some two screens sit next to each other with more than a point of height shared.
    static bool hasSideBySide(const QList<QRectF>& frames);
    // The display name when the application is a known window manager.
    static std::optional<QString> windowManagerName(const std::optional<QString>& bundleId,
                                                    const std::optional<QString>& name);
};

// Whether the trackpad swipe that slides the row is free of the system's own uses.
struct LatTrackpadCheck
{
    enum class Conflict { macOSSwipe, threeFingerDrag };

    static const QStringList& domains();

    // Nothing when neither trackpad domain exists: a machine without them has no gestures of
    // its own. Otherwise the stored values decide, with the system's defaults for absent keys.
    static std::optional<Conflict> conflict(qint64 fingers, const LatDefaultsReading& reader);
    // Whether the stored gesture values say the system uses horizontal swipes with that many
    // fingers (a value of 2); with nothing stored, it does for four fingers only.
    static bool macOSUsesSwipe(qint64 fingers, const QList<std::optional<QJsonValue>>& values);
};
