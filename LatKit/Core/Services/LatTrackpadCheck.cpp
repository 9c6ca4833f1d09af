/*
 * Decides whether a horizontal trackpad swipe with a given finger count collides with a system
 * gesture. It reads both trackpad preference domains through any defaults reader, so tests can
 * supply the stored values.
 */
#include "Core/Services/LatTrackpadCheck.h"

#include "Core/Services/LatDefaultsValue.h"

const QStringList& LatTrackpadCheck::domains()
{
    static const QStringList list = {QStringLiteral("com.apple.AppleMultitouchTrackpad"),
                                     QStringLiteral("com.apple.driver.AppleBluetoothMultitouch.trackpad")};
    return list;
}

std::optional<LatTrackpadCheck::Conflict> LatTrackpadCheck::conflict(qint64 fingers, const LatDefaultsReading& reader)
{
    // The gestures live in either trackpad's domain; with neither, the machine has no such
    // setting and nothing to get in the way.
    const auto& all = domains();
    if (std::none_of(all.begin(), all.end(), [&](const QString& domain) { return reader.domainExists(domain); }))
        return std::nullopt;
    // Only a count of exactly 3 picks the three-finger key; any other count, such as 5, is checked
    // against the four-finger key.
    const QString swipeKey = fingers == 3 ? QStringLiteral("TrackpadThreeFingerHorizSwipeGesture")
                                          : QStringLiteral("TrackpadFourFingerHorizSwipeGesture");
    QList<std::optional<QJsonValue>> values;
    for (const QString& domain : domains())
        values.append(reader.value(swipeKey, domain));
    if (macOSUsesSwipe(fingers, values))
        return Conflict::macOSSwipe;
    if (fingers == 3) {
        for (const QString& domain : domains()) {
            if (LatDefaultsValue::bool_(reader.value(QStringLiteral("TrackpadThreeFingerDrag"), domain)) == true)
                return Conflict::threeFingerDrag;
        }
    }
    return std::nullopt;
}

bool LatTrackpadCheck::macOSUsesSwipe(qint64 fingers, const QList<std::optional<QJsonValue>>& values)
{
    QList<qint64> numbers;
    for (const auto& value : values) {
        if (const auto n = LatDefaultsValue::integer(value))
            numbers.append(*n);
    }
    // When neither domain holds a value read as an integer, the system default applies: four
    // fingers conflict and three do not.
    if (numbers.isEmpty())
        return fingers == 4;
    // One domain holding 2 is enough: values {0, 2} give true even though the other domain says
    // off.
    return numbers.contains(2);
}
