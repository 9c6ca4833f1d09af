#include "Kit/LatThinScrollBar.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

namespace {

QColor thinScrollBarHandle()
{
    QColor handle = LatTheme::muted;
    handle.setAlphaF(0.45f);
    return handle;
}

// Paints the thin bar's handle in place of the style sheet: Qt fills a handle taller than
// about 96 rows through its thread pool, which cost more than the rest of the bar. The style
// sheet still places the handle (and sizes the bar); the track and the add and sub pages are
// clear, so the handle is all there is to draw, inside its 1-pixel margin.
class ThinScrollBarPainter : public QObject
{
public:
    static constexpr const char* objectNameTag = "latThinScrollBarPainter";

    explicit ThinScrollBarPainter(QScrollBar* bar) : QObject(bar), m_bar(bar)
    {
        setObjectName(QLatin1String(objectNameTag));
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_bar || event->type() != QEvent::Paint)
            return false;
        QStyleOptionSlider option;
        option.initFrom(m_bar);
        option.subControls = QStyle::SC_None;
        option.activeSubControls = QStyle::SC_None;
        option.orientation = m_bar->orientation();
        option.minimum = m_bar->minimum();
        option.maximum = m_bar->maximum();
        option.sliderPosition = m_bar->sliderPosition();
        option.sliderValue = m_bar->value();
        option.singleStep = m_bar->singleStep();
        option.pageStep = m_bar->pageStep();
        option.upsideDown = m_bar->invertedAppearance();
        if (m_bar->orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        const QRect slider
            = m_bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, m_bar);
        const QRectF handle = QRectF(slider).adjusted(1, 1, -1, -1);
        if (!handle.isEmpty()) {
            QPainter p(m_bar);
            LatSurface::fill(p, handle, 3, thinScrollBarHandle());
        }
        return true;
    }

private:
    QScrollBar* m_bar;
};

// The application's style, but a bar that overlaps its scroll area's viewport.
class OverlayScrollBarStyle : public QProxyStyle
{
public:
    static constexpr const char* objectNameTag = "latOverlayScrollBarStyle";

    explicit OverlayScrollBarStyle(QObject* owner) : QProxyStyle(QApplication::style()->name())
    {
        setParent(owner);
        setObjectName(QLatin1String(objectNameTag));
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollView_ScrollBarOverlap)
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void latThinScrollBar(QScrollBar* bar, LatScrollBarPlacement placement)
{
    if (!bar->findChild<QObject*>(QLatin1String(ThinScrollBarPainter::objectNameTag), Qt::FindDirectChildrenOnly))
        new ThinScrollBarPainter(bar);
    const bool overlay = placement == LatScrollBarPlacement::overlay;
    // QAbstractScrollArea lays a bar over its viewport when the bar's style says the two
    // overlap. The style sheet below keeps asking its base style for that only while the bar's
    // rule has no box (no margin), so the overlay's rule leaves the margin out.
    if (overlay
        && !bar->findChild<QObject*>(QLatin1String(OverlayScrollBarStyle::objectNameTag), Qt::FindDirectChildrenOnly))
        bar->setStyle(new OverlayScrollBarStyle(bar));
    auto apply = [bar, overlay] {
        const QColor handle = thinScrollBarHandle();
        bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px;%2 }"
                                          "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                                          " min-height: 20px; margin: 1px 1px 1px 1px; }"
                                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                                          " { background: transparent; }")
                               .arg(handle.name(QColor::HexArgb), overlay ? QString() : QStringLiteral(" margin: 0;")));
    };
    apply();
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, bar, apply);
}
