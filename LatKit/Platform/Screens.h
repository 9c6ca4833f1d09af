#pragma once

#include <QList>
#include <QRectF>
#include <memory>

// One display as the set-up check and the diagnostics see it: its frame in points, y upwards,
// with the primary display's bottom-left corner at the origin (a display to its left has a
// negative x, one below it a negative y).
struct LatScreen
{
    QRectF frame;
    double scale = 1.0; // device pixels per point
    bool operator==(const LatScreen&) const = default;
};

// The connected displays, the primary one first.
class LatScreensService
{
public:
    virtual ~LatScreensService() = default;
    virtual QList<LatScreen> screens() const = 0;

    static LatScreensService& shared();
    static std::unique_ptr<LatScreensService> makeDefault();

    // Qt's y-down virtual-desktop geometries (the primary first) in the form above.
    static QList<LatScreen> flipped(const QList<QRect>& geometries, const QList<double>& scales);
};
