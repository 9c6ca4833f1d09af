#pragma once

#include "Core/Services/LatDefaultsReading.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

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
