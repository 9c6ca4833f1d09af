#include "Kit/LatFitScroll.h"

#include "Kit/LatThinScrollBar.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

LatFitScroll::LatFitScroll(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // Each bar is on exactly while the content needs it: fit() sets them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    latThinScrollBar(verticalScrollBar());
    // The content fills the viewport and never gets less than its least size (see fit()).
    setWidgetResizable(false);
    setWidget(content);
    content->installEventFilter(this);
    viewport()->installEventFilter(this);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Tab from outside the area (a window's bottom bar) into it doesn't pass through
    // QScrollArea::focusNextPrevChild, and a page may put the focus on a control itself.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { reveal(now); });
}

// Deleting the content clears its focus, which QObject's own disconnection (in ~QObject, after
// this object has stopped being a LatFitScroll) would still report to reveal().
LatFitScroll::~LatFitScroll() { disconnect(m_focusWatch); }

bool LatFitScroll::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == widget() && event->type() == QEvent::LayoutRequest)
        || (watched == viewport() && event->type() == QEvent::Resize))
        fit();
    return QScrollArea::eventFilter(watched, event);
}

void LatFitScroll::setSideways(bool sideways)
{
    m_sideways = sideways;
    fit();
}

void LatFitScroll::fit()
{
    QWidget* content = widget();
    if (!content || m_fitting)
        return;
    m_fitting = true;
    const QSize hint = content->minimumSizeHint();
    const int leastWidth = content->minimumWidth() > 0 ? content->minimumWidth() : std::max(0, hint.width());
    const QLayout* layout = content->layout();
    auto leastHeight = [&](int width) {
        int least = content->minimumHeight() > 0 ? content->minimumHeight() : std::max(0, hint.height());
        if (layout && layout->hasHeightForWidth())
            least = std::max(least, layout->totalMinimumHeightForWidth(width));
        return least;
    };
    // Which bars the content needs, decided from the room without any and set at once: left
    // to QScrollArea, a content sized for the viewport of the moment (before the window's
    // layout has run) would bring a bar that goes only on a later turn of the event loop.
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    QSize room = maximumViewportSize();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        room.rwidth() += barWidth;
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        room.rheight() += barHeight;
    int width = room.width();
    int height = room.height();
    bool vertical = leastHeight(width) > height;
    if (vertical)
        width -= barWidth;
    const bool sideways = m_sideways && leastWidth > width;
    if (sideways) {
        height -= barHeight;
        if (!vertical && leastHeight(width) > height) {
            vertical = true;
            width -= barWidth;
        }
    }
    const Qt::ScrollBarPolicy down = vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != down)
        setVerticalScrollBarPolicy(down);
    const Qt::ScrollBarPolicy across = sideways ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != across)
        setHorizontalScrollBarPolicy(across);
    width = std::max(width, leastWidth);
    const QSize size(width, std::max(height, leastHeight(width)));
    if (content->size() != size)
        content->resize(size);
    m_fitting = false;
}

void LatFitScroll::reveal(QWidget* focus)
{
    if (!focus || !widget() || !widget()->isAncestorOf(focus) || !isVisible())
        return;
    if (verticalScrollBar()->maximum() == 0 && horizontalScrollBar()->maximum() == 0)
        return;
    // The whole control where it fits, not only a text box's cursor (which is all that
    // ensureWidgetVisible() would bring into view of a text box).
    const QRect rect(focus->mapTo(widget(), QPoint(0, 0)), focus->size());
    ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 8, rect.height() / 2 + 8);
}
