#pragma once

#include "Core/Services/LatDefaultsReading.h"

#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <optional>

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
