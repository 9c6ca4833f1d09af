#include "Brand/LatLogo.h"

#include "Core/App/LatApp.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibility.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

const QString kProductName = QStringLiteral("Lattimo");

// Screen readers skip the mark: it carries no information of its own.
void installMarkAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"LatLogoMark", latAccessiblePicture<LatAccessiblePicture::Hidden, QAccessible::NoRole>},
    };
}

} // namespace

LatLogoMark::LatLogoMark(qreal height, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_height(height), m_color(color)
{
    installMarkAccessibleFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

qreal LatLogoMark::markWidth(qreal height) { return height * 22 * 0.0625; }

std::array<LatLogoMark::Bar, 3> LatLogoMark::bars(qreal height)
{
    const qreal u = height * 0.0625;
    return {{
        {QRectF(0, 0, 5 * u, height), 0.35, 1.5 * u},
        {QRectF(7 * u, 0, 8 * u, height), 1.0, 1.5 * u},
        {QRectF(17 * u, 0, 5 * u, height), 0.35, 1.5 * u},
    }};
}

void LatLogoMark::paint(QPainter& painter, const QPointF& origin, qreal height, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Bar& bar : bars(height)) {
        QColor c = color;
        c.setAlphaF(float(color.alphaF() * bar.opacity));
        painter.fillPath(LatTheme::continuousRect(bar.rect.translated(origin), bar.radius), c);
    }
    painter.restore();
}

QSize LatLogoMark::sizeHint() const { return {int(std::ceil(markWidth(m_height))), int(std::ceil(m_height))}; }

void LatLogoMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPointF origin((width() - markWidth(m_height)) / 2, (height() - m_height) / 2);
    paint(p, origin, m_height, m_color.resolve());
}

LatLogo::LatLogo(qreal fontSize, QWidget* parent) : QWidget(parent), m_size(fontSize)
{
    setFont(nameFont(fontSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(LatApp::name());
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QFont LatLogo::nameFont(qreal fontSize)
{
    QFont font = LatTheme::sans(fontSize, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.02 * fontSize);
    return font;
}

QSize LatLogo::sizeHint() const
{
    const qreal markHeight = 16 * m_size / 15;
    const QFontMetricsF fm(font());
    const qreal width = LatLogoMark::markWidth(markHeight) + 9 * m_size / 15 + fm.horizontalAdvance(kProductName);
    const qreal height = std::max(markHeight, fm.height());
    return {int(std::ceil(width)) + 1, int(std::ceil(height))};
}

void LatLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor ink = LatTheme::ink.resolve();
    const qreal markHeight = 16 * m_size / 15;
    const qreal cy = height() / 2.0;
    LatLogoMark::paint(p, QPointF(0, cy - markHeight / 2), markHeight, ink);

    const QFontMetricsF fm(font());
    const qreal x = LatLogoMark::markWidth(markHeight) + 9 * m_size / 15;
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(ink);
    p.drawText(QPointF(x, cy - fm.height() / 2 + fm.ascent()), kProductName);
}
