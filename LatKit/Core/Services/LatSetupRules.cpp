/*
 * Holds the tables of known window managers and pure verdicts over preference values and screen
 * frames, which the set-up checker reads. Each verdict takes a reader or plain values and keeps no
 * state.
 */
#include "Core/Services/LatSetupRules.h"

#include "Core/Services/LatDefaultsValue.h"

#include <algorithm>

const QList<LatSetupRules::KnownApp>& LatSetupRules::knownApps()
{
    // A function-local static, built once on first use; later calls return the same list.
    static const QList<KnownApp> table = {
        {QStringLiteral("Rectangle"), QStringLiteral("com.knollsoft.Rectangle")},
        {QStringLiteral("Magnet"), QStringLiteral("com.crowdcafe.windowmagnet")},
        {QStringLiteral("AeroSpace"), QStringLiteral("bobko.aerospace")},
        {QStringLiteral("Amethyst"), QStringLiteral("com.amethyst.Amethyst")},
        {QStringLiteral("Loop"), QStringLiteral("com.MrKai77.Loop")},
        {QStringLiteral("Moom"), QStringLiteral("com.manytricks.Moom")},
        {QStringLiteral("BetterSnapTool"), QStringLiteral("com.hegenberg.BetterSnapTool")},
    };
    return table;
}

const QList<LatSetupRules::KnownProcess>& LatSetupRules::knownProcesses()
{
    static const QList<KnownProcess> table = {
        {QStringLiteral("yabai"), QStringLiteral("yabai")},
        {QStringLiteral("Paneru"), QStringLiteral("paneru")},
    };
    return table;
}

bool LatSetupRules::separateSpacesOn(const LatDefaultsReading& reader)
{
    const auto spans
        = LatDefaultsValue::bool_(reader.value(QStringLiteral("spans-displays"), QStringLiteral("com.apple.spaces")));
    // A missing key counts as not spanning, so separate Spaces read as on.
    return spans != true;
}

bool LatSetupRules::spacesRearrange(const LatDefaultsReading& reader)
{
    const QString dock = QStringLiteral("com.apple.dock");
    // Without the Dock's domain the key isn't read at all.
    if (!reader.domainExists(dock))
        return false;
    // Only an explicit false counts as off; a missing key counts as rearranging.
    return LatDefaultsValue::bool_(reader.value(QStringLiteral("mru-spaces"), dock)) != false;
}

bool LatSetupRules::hasSideBySide(const QList<QRectF>& frames)
{
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // Each unordered pair is tested once.
        for (qsizetype j = i + 1; j < frames.size(); ++j) {
            const QRectF& a = frames[i];
            const QRectF& b = frames[j];
            const double aMinX = a.x(), aMaxX = a.x() + a.width(), aMinY = a.y(), aMaxY = a.y() + a.height();
            const double bMinX = b.x(), bMaxX = b.x() + b.width(), bMinY = b.y(), bMaxY = b.y() + b.height();
            const double overlap = std::min(aMaxY, bMaxY) - std::max(aMinY, bMinY);
            // With a = (0,0,1440×900) and b = (1440,100,1920×1080), aMaxX is 1440 ≤ 1441 and the
            // overlap is 900 − 100 = 800, so they count. A screen below a, starting at y 900,
            // overlaps by 0 and is not counted. The 1-point slack absorbs rounding.
            const bool counts = aMaxX <= bMinX + 1 ? overlap > 1 : (overlap > 1 && bMaxX <= aMinX + 1);
            if (counts)
                return true;
        }
    }
    return false;
}

std::optional<QString> LatSetupRules::windowManagerName(const std::optional<QString>& bundleId,
                                                        const std::optional<QString>& name)
{
    // Absent values become empty strings; the bundle id is compared with each table row, ignoring
    // case.
    const QString id = bundleId.value_or(QString());
    const QString appName = name.value_or(QString());
    for (const KnownApp& row : knownApps()) {
        if (id.compare(row.bundleId, Qt::CaseInsensitive) == 0)
            return row.name;
    }
    // After the table, a substring test on the name or id catches one more manager, shown by the
    // app's own name when one is given.
    if (appName.contains(QLatin1String("Catenor"), Qt::CaseInsensitive)
        || id.contains(QLatin1String("catenor"), Qt::CaseInsensitive))
        return appName.isEmpty() ? QStringLiteral("Catenor") : appName;
    return std::nullopt;
}
