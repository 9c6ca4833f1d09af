#include "Kit/LatFitScroll.h"

#include "Kit/LatViewKit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

LatFitScroll::LatFitScroll(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { reveal(now); });
}

bool LatFitScroll::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == widget() && event->type() == QEvent::LayoutRequest)
        || (watched == viewport() && event->type() == QEvent::Resize))
        fit();
    return QScrollArea::eventFilter(watched, event);
}

void LatFitScroll::fit()
{
    QWidget* content = widget();
    if (!content)
        return;
    const QSize hint = content->minimumSizeHint();
    const int leastWidth = content->minimumWidth() > 0 ? content->minimumWidth() : std::max(0, hint.width());
    const int width = std::max(viewport()->width(), leastWidth);
    int leastHeight = content->minimumHeight() > 0 ? content->minimumHeight() : std::max(0, hint.height());
    if (const QLayout* layout = content->layout(); layout && layout->hasHeightForWidth())
        leastHeight = std::max(leastHeight, layout->totalMinimumHeightForWidth(width));
    const QSize size(width, std::max(viewport()->height(), leastHeight));
    if (content->size() != size)
        content->resize(size);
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
