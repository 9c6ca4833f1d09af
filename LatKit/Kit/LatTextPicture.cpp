#include "Kit/LatTextPicture.h"

#include "Core/Design/LatTheme.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace {

struct TextPictureKey
{
    QString text;
    QString font;
    QByteArray rest; // size, place within a pixel, scale, resolution, colour, flags: as bytes
    bool operator==(const TextPictureKey&) const = default;
};

size_t qHash(const TextPictureKey& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font, key.rest); }

} // namespace

// QFont::key() spells out every property of the font, which cost more than the measures it
// keyed. The few fonts the windows use are compared instead.
QString latFontKey(const QFont& font)
{
    static QList<std::pair<QFont, QString>> keys;
    for (const auto& [known, key] : std::as_const(keys))
        if (known == font)
            return key;
    if (keys.size() >= 64)
        keys.clear();
    keys.append({font, font.key()});
    return keys.last().second;
}

// Draws what `paint` draws within `rect` (a text in the painter's font and pen, clipped to the
// rectangle, as QPainter::drawText clips) from a picture kept for the text, its font, colour,
// `layout` (flags and the like), size and place within a device pixel. Shaping and laying out
// the texts was the largest part of a window's first frame, and every window that opens shows
// the same texts at the same sizes: copying a picture costs a fraction of it, and lays the
// same pixels. Returns false, drawing nothing, where a picture can't stand in: a painter that
// scales or rotates beyond the device's own ratio, or that composes other than over.
bool latDrawTextPicture(QPainter& painter, const QRectF& rect, const QString& text, const QString& fontKey,
                        const QByteArray& layout, const std::function<void(QPainter&)>& paint)
{
    QPaintDevice* device = painter.device();
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (!device || rect.isEmpty() || painter.worldTransform().type() > QTransform::TxTranslate
        || toDevice.type() > QTransform::TxScale || scale <= 0 || toDevice.m22() != scale
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.pen().brush().style() != Qt::SolidPattern)
        return false;
    const QPointF at = toDevice.map(rect.topLeft());
    const QPoint origin(int(std::floor(at.x())), int(std::floor(at.y())));
    const QPointF phase = at - QPointF(origin);
    const QSize size(int(std::ceil(phase.x() + rect.width() * scale)),
                     int(std::ceil(phase.y() + rect.height() * scale)));
    if (size.isEmpty() || size.width() > 4096 || size.height() > 4096)
        return false;

    struct Fields
    {
        double width, height, phaseX, phaseY, scale;
        int dpiX, dpiY;
        quint64 color;
        int hints;
        int direction;
    };
    Fields fields;
    std::memset(&fields, 0, sizeof fields); // the padding too: the key is compared as bytes
    fields.width = rect.width();
    fields.height = rect.height();
    fields.phaseX = phase.x();
    fields.phaseY = phase.y();
    fields.scale = scale;
    fields.dpiX = device->logicalDpiX();
    fields.dpiY = device->logicalDpiY();
    fields.color = painter.pen().color().rgba64();
    fields.hints = int(painter.renderHints());
    fields.direction = int(painter.layoutDirection());
    TextPictureKey key{text, fontKey, layout};
    key.rest.append(reinterpret_cast<const char*>(&fields), sizeof fields);

    static QHash<TextPictureKey, QImage> pictures;
    static qint64 bytes = 0;
    auto found = pictures.constFind(key);
    if (found == pictures.constEnd()) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The font is sized for the device's resolution, and the glyphs drawn at its ratio.
        image.setDotsPerMeterX(qRound(fields.dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(fields.dpiY / 0.0254));
        image.setDevicePixelRatio(scale);
        QPainter p(&image);
        QFont font = painter.font();
        font.setResolveMask(QFont::AllPropertiesResolved); // as resolved for the device drawn on
        p.setFont(font);
        p.setPen(painter.pen());
        p.setRenderHints(painter.renderHints());
        p.setLayoutDirection(painter.layoutDirection());
        p.translate(phase / scale - rect.topLeft());
        paint(p);
        p.end();
        if (bytes > 16 << 20) {
            pictures.clear(); // far more texts than any window shows
            bytes = 0;
        }
        bytes += image.sizeInBytes();
        found = pictures.insert(key, image);
    }
    painter.drawImage(QPointF((origin.x() - toDevice.dx()) / scale, (origin.y() - toDevice.dy()) / scale), *found);
    return true;
}

qreal latTextAdvance(const QFont& font, const QString& text)
{
    static QHash<std::pair<QString, QString>, qreal> advances;
    const std::pair<QString, QString> key{latFontKey(font), text};
    if (const auto found = advances.constFind(key); found != advances.constEnd())
        return *found;
    if (advances.size() >= 8192)
        advances.clear(); // far more texts than any window shows
    return *advances.insert(key, QFontMetricsF(font).horizontalAdvance(text));
}

void latDrawText(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    const auto paint = [&](QPainter& p) { p.drawText(rect, flags, text); };
    if (!latDrawTextPicture(painter, rect, text, latFontKey(painter.font()), QByteArray::number(flags), paint))
        paint(painter);
}
