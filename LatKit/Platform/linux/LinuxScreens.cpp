/*
 * Lists Qt's screens, primary first, as frames in a y-up space with the origin at the primary
 * screen's bottom-left corner, each with its device pixel ratio; screens() gathers from Qt and
 * flipped() converts.
 */
#include "Platform/LatService.h"
#include "Platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class LinuxScreens final : public LatScreensService
{
public:
    QList<LatScreen> screens() const override
    {
        // Without a QGuiApplication there are no screens to ask about.
        if (!qGuiApp)
            return {};
        // Qt doesn't promise that the primary screen comes first in its list.
        QList<QScreen*> all = QGuiApplication::screens();
        // removeOne is true only when the primary is in the list, so it is never added twice.
        if (QScreen* primary = QGuiApplication::primaryScreen(); primary && all.removeOne(primary))
            all.prepend(primary);
        QList<QRect> geometries;
        QList<double> scales;
        for (const QScreen* screen : std::as_const(all)) {
            geometries.append(screen->geometry());
            scales.append(screen->devicePixelRatio());
        }
        return flipped(geometries, scales);
    }
};

} // namespace

QList<LatScreen> LatScreensService::flipped(const QList<QRect>& geometries, const QList<double>& scales)
{
    QList<LatScreen> screens;
    if (geometries.isEmpty())
        return screens;
    const QRect primary = geometries.first();
    // Qt's rectangles end one pixel before x + width; the frames here are exact edges.
    const double primaryBottom = double(primary.y()) + primary.height();
    for (qsizetype i = 0; i < geometries.size(); ++i) {
        const QRect g = geometries[i];
        const double x = double(g.x()) - primary.x();
        // Example: primary 1920x1080 at (0,0), another 1280x1024 at (1920,0): y = 1080 − 1024 =
        // 56.
        const double y = primaryBottom - (double(g.y()) + g.height());
        // A missing scale counts as 1.0.
        screens.append({QRectF(x, y, g.width(), g.height()), scales.value(i, 1.0)});
    }
    return screens;
}

LatScreensService& LatScreensService::shared() { return LatService<LatScreensService>::get(); }

std::unique_ptr<LatScreensService> LatScreensService::makeDefault() { return std::make_unique<LinuxScreens>(); }
