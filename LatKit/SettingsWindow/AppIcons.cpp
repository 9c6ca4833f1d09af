#include "SettingsWindow/AppIcons.h"

#include "Base/LatRegularFile.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSymbols.h"
#include "Platform/RunningApplications.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>

namespace {

// The generic application icon when the icon theme has none: the dashed app square in `muted`,
// resolved when drawn so that it follows the appearance.
class GenericAppIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal side = std::min(rect.width(), rect.height());
        LatSymbols::paint(*painter, rect, QStringLiteral("app.dashed"), side / LatSymbols::boxSide(1), QFont::Light,
                          LatTheme::muted);
    }
    // The base class leaves the pixmap's pixels as they come: start from a clear one.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new GenericAppIconEngine; }
    QString key() const override { return QStringLiteral("GenericAppIconEngine"); }
};

// An icon from an image file's bytes: SVG drawn by its renderer, anything else decoded.
QIcon iconFromImageBytes(const QByteArray& bytes, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return {};
        QIcon icon;
        for (const int side : {16, 32, 64, 128}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            renderer.render(&p, QRectF(0, 0, side, side));
            p.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }
    const QImage image = QImage::fromData(bytes);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

QIcon AppIcons::genericApplicationIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return themed.isNull() ? QIcon(new GenericAppIconEngine) : themed;
}

QIcon AppIcons::icon(const QString& bundleId)
{
    const QString value
        = bundleId.isEmpty() ? QString() : LatRunningApplicationsService::shared().iconName(bundleId).trimmed();
    QIcon found;
    if (value.startsWith(u'/')) {
        if (const auto file = LatRegularFile::read(value, fileLimit))
            found = iconFromImageBytes(file->bytes, value);
    } else if (!value.isEmpty() && !value.contains(u'/')) {
        // A name is looked up in the icon theme; a relative path names nothing dependable.
        found = QIcon::fromTheme(value);
    }
    return found.isNull() ? genericApplicationIcon() : found;
}
