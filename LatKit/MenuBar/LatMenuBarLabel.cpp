#include "MenuBar/LatMenuBarLabel.h"

#include "Core/App/LatOnboarding.h"
#include "Core/App/LatWindowId.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatWindowRouter.h"
#include "MenuBar/LatMenuEngine.h"
#include "MenuBar/LatMenuSetup.h"
#include "Platform/LatService.h"
#include "Platform/SystemAppearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The status-item picture as an icon that is drawn anew for every size it is asked for.
// Trays give an icon a slot of their own choosing; drawing the vectors at that size stays
// sharp where scaling a bitmap would blur the bars and the digits. The picture fills the
// slot's height as designed, 18 points across it; only a slot too narrow for that (a tray
// that keeps its icons square) gets the whole picture shrunk to its width, never cut.
class StatusItemIconEngine final : public QIconEngine
{
public:
    // Told the widget whenever the icon is painted into one: the window a tray shows it in.
    using PaintedInto = std::function<void(QWidget*)>;

    StatusItemIconEngine(LatMenuBarImage image, QColor ink, PaintedInto paintedInto = {})
        : m_image(std::move(image)), m_ink(ink), m_paintedInto(std::move(paintedInto))
    {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const qreal k = fit(size);
        return QSize(int(std::floor(m_image.size().width() * k)), int(std::floor(m_image.size().height() * k)));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        const QSize natural = m_image.size().toSize();
        return {natural, natural * 2};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        // `size` is in device pixels.
        const qreal k = fit(size);
        const QSizeF natural = m_image.size();
        // Drawn through the painter's scale rather than an image's device-pixel ratio, which
        // can't go below 1 when the slot is smaller than the picture.
        QImage image(int(std::ceil(natural.width() * k)), int(std::ceil(natural.height() * k)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(k, k);
        m_image.draw(p);
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), m_ink);
        p.end();
        image.setDevicePixelRatio(scale);
        return QPixmap::fromImage(image);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (m_paintedInto) {
            if (auto* widget = dynamic_cast<QWidget*>(painter->device()))
                m_paintedInto(widget);
        }
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The whole device pixels inside the rectangle: at a fractional ratio, rounding up
        // would draw a row past the slot.
        const QSize pixels(int(rect.width() * dpr), int(rect.height() * dpr));
        const QPixmap pm = scaledPixmap(pixels, mode, state, dpr);
        const QSizeF shown = QSizeF(pm.size()) / dpr;
        painter->drawPixmap(
            QPointF(rect.x() + (rect.width() - shown.width()) / 2, rect.y() + (rect.height() - shown.height()) / 2),
            pm);
    }

    QIconEngine* clone() const override { return new StatusItemIconEngine(m_image, m_ink, m_paintedInto); }
    QString key() const override { return QStringLiteral("LatStatusItem"); }

private:
    // The scale at which the picture fills `size`'s height, or its width where that is the
    // tighter.
    qreal fit(const QSize& size) const
    {
        const QSizeF natural = m_image.size();
        return std::min(size.width() / natural.width(), size.height() / natural.height());
    }

    LatMenuBarImage m_image;
    QColor m_ink;
    PaintedInto m_paintedInto;
};

// WCAG's relative luminance and contrast ratio: how far apart two colours are for the eye.
qreal luminance(const QColor& color)
{
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

qreal contrast(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

LatMenuBarLabel::LatMenuBarLabel(LatMenuEngine& engine, LatMenuSetup& setup, QSystemTrayIcon& tray,
                                 LatSystemTrayService& trays, QObject* parent)
    : QObject(parent), m_engine(engine), m_setup(setup), m_tray(tray), m_trays(trays)
{
    connect(&engine, &LatMenuEngine::currentWorkspaceChanged, this, &LatMenuBarLabel::refresh);
    connect(&setup, &LatMenuSetup::changed, this, &LatMenuBarLabel::refresh);
    connect(&LatSystemAppearanceService::shared(), &LatSystemAppearanceService::changed, this, [this] {
        // A panel that follows the desktop's appearance changes with it, unannounced.
        if (m_panel)
            m_panel->lookAgain();
        refresh();
    });
    refresh();
}

LatMenuBarLabel::~LatMenuBarLabel()
{
    if (m_slot)
        m_slot->removeEventFilter(this);
}

QColor LatMenuBarLabel::ink(const LatTrayPanelColors& panel, bool desktopPrefersDark)
{
    if (panel.foreground)
        return *panel.foreground;
    if (panel.background) {
        const QColor dark = LatTheme::ink.resolve(false);
        const QColor light = LatTheme::ink.resolve(true);
        return contrast(dark, *panel.background) >= contrast(light, *panel.background) ? dark : light;
    }
    return LatTheme::ink.resolve(desktopPrefersDark);
}

QColor LatMenuBarLabel::ink() const
{
    return ink(m_panel ? m_panel->colors() : LatTrayPanelColors{}, LatSystemAppearanceService::shared().prefersDark());
}

int LatMenuBarLabel::slotWidth(const LatMenuBarImage& picture, int height, qreal dpr)
{
    // Worked out in device pixels, as the icon is drawn, then rounded up to whole pixels.
    const int pixelsHigh = int(height * dpr);
    const qreal pixelsWide = std::ceil(picture.size().width() * pixelsHigh / picture.size().height());
    return int(std::ceil(pixelsWide / dpr));
}

LatMenuBarImage LatMenuBarLabel::image() const
{
    return LatMenuBarIcon::image(m_engine.currentWorkspace(), m_setup.hasRequiredFailure());
}

void LatMenuBarLabel::refresh()
{
    const LatMenuBarImage picture = image();
    QPointer<LatMenuBarLabel> self(this);
    m_tray.setIcon(QIcon(new StatusItemIconEngine(picture, ink(), [self](QWidget* slot) {
        if (self)
            self->paintedInto(slot);
    })));
    m_tray.setToolTip(picture.accessibilityDescription());
    // Another number may need another width.
    fitSlot();
}

void LatMenuBarLabel::paintedInto(QWidget* slot)
{
    if (slot == m_slot)
        return;
    if (m_slot)
        m_slot->removeEventFilter(this);
    m_slot = slot;
    slot->installEventFilter(this);
    // Not from inside the tray's paint.
    QTimer::singleShot(0, this, &LatMenuBarLabel::followSlot);
}

void LatMenuBarLabel::followSlot()
{
    if (!m_slot)
        return;
    // Only now: a tray that draws the icon itself never paints it into a window here, and the
    // colours of an XEmbed tray that happens to run beside it are none of its business.
    if (!m_panel) {
        m_panel = m_trays.panel();
        connect(m_panel.get(), &LatTrayPanel::changed, this, &LatMenuBarLabel::refresh);
    }
    m_panel->setIconWindow(m_slot->windowHandle());
    fitSlot();
}

bool LatMenuBarLabel::eventFilter(QObject* watched, QEvent* event)
{
    // The tray gave the slot another size: another height wants another width.
    if (watched == m_slot && event->type() == QEvent::Resize && !m_fitting)
        QTimer::singleShot(0, this, &LatMenuBarLabel::fitSlot);
    return QObject::eventFilter(watched, event);
}

void LatMenuBarLabel::fitSlot()
{
    if (!m_slot || m_slot->height() <= 0)
        return;
    // An XEmbed tray sizes an icon's slot from the window's minimum size (its WM_NORMAL_HINTS),
    // and may keep to its own height or to a square: the slot is asked for, not assumed.
    const QSize wanted(slotWidth(image(), m_slot->height(), m_slot->devicePixelRatioF()), m_slot->height());
    if (m_slot->minimumSize() == wanted)
        return;
    m_fitting = true;
    m_slot->setMinimumSize(wanted);
    m_slot->resize(wanted);
    m_fitting = false;
}

QString LatMenuBarLabel::appeared()
{
    if (LatOnboarding::isCompleted())
        return {};
    LatWindowRouter::shared().open(LatWindowId::onboarding);
    return LatWindowId::onboarding;
}
