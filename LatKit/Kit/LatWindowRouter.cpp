#include "Kit/LatWindowRouter.h"
#include "Base/LatSharedInstance.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QStyle>

LatWindowRouter& LatWindowRouter::shared()
{
    return LatSharedInstance<LatWindowRouter>::get([] { return new LatWindowRouter; });
}

LatWindowRouter::~LatWindowRouter()
{
    for (const QPointer<QWidget>& window : std::as_const(m_windows))
        delete window.data();
}

void LatWindowRouter::registerWindow(LatWindowFactory factory)
{
    if (!m_factories.contains(factory.id))
        m_order.append(factory.id);
    m_factories.insert(factory.id, std::move(factory.make));
}

QWidget* LatWindowRouter::window(const QString& id) const { return m_windows.value(id); }

QWidget* LatWindowRouter::made(const QString& id)
{
    if (QWidget* w = m_windows.value(id))
        return w;
    const auto factory = m_factories.value(id);
    if (!factory)
        return nullptr;
    QWidget* w = factory();
    if (!w)
        return nullptr;
    w->setObjectName(id);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_windows.insert(id, w);
    return w;
}

QWidget* LatWindowRouter::prepare(const QString& id)
{
    if (QWidget* w = m_windows.value(id))
        return w;
    QWidget* w = made(id);
    if (!w)
        return nullptr;
    // Hidden, it gets no show events and nothing in it starts moving; rendering lays it out
    // and paints every widget in it once.
    const qreal ratio = w->devicePixelRatioF();
    QImage picture((QSizeF(w->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    w->render(&picture);
    return w;
}

QWidget* LatWindowRouter::open(const QString& id)
{
    QWidget* w = made(id);
    if (!w)
        return nullptr;
    if (!w->isVisible())
        fitOnScreen(w, m_shown.contains(id));
    m_shown.insert(id);
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    checkFrame(w);
    w->raise();
    w->activateWindow();
    emit windowOpened(id);
    return w;
}

void LatWindowRouter::keepOnScreen(QWidget* window)
{
    if (!window)
        return;
    fitOnScreen(window, window->isVisible() || window->testAttribute(Qt::WA_Moved));
    if (window->isVisible())
        checkFrame(window);
}

QRect LatWindowRouter::fittedGeometry(const QRect& geometry, const QSize& minimum, bool placed, const QRect& available,
                                      const QMargins& frame)
{
    const QSize room(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize inside = available.size() - room;
    const QSize size = geometry.size().boundedTo(inside).expandedTo(minimum.boundedTo(inside));
    QRect outer(QPoint(0, 0), size + room);
    if (placed) {
        outer.moveTopLeft(geometry.topLeft() - QPoint(frame.left(), frame.top()));
        // In from the right and bottom first, so that a window larger than the area keeps its
        // title bar on screen.
        outer.moveRight(std::min(outer.right(), available.right()));
        outer.moveBottom(std::min(outer.bottom(), available.bottom()));
        outer.moveLeft(std::max(outer.left(), available.left()));
        outer.moveTop(std::max(outer.top(), available.top()));
    } else {
        outer.moveCenter(available.center());
        outer.moveLeft(std::max(outer.left(), available.left()));
        outer.moveTop(std::max(outer.top(), available.top()));
    }
    return outer.marginsRemoved(frame);
}

void LatWindowRouter::fitOnScreen(QWidget* window, bool shownBefore)
{
    QRect available;
    if (m_availableArea) {
        available = m_availableArea(window);
    } else if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        available = screen->availableGeometry();
    }
    if (available.isEmpty())
        return;
    const QRect content = window->geometry();
    const QMargins seen = seenFrame(window);
    if (!seen.isNull())
        m_frame = seen;
    QMargins frame = m_frame;
    if (frame.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        frame.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    // Shown before (and perhaps moved by the user since) or moved by its maker: it keeps its
    // place as far as the area allows.
    const bool placed = shownBefore || window->testAttribute(Qt::WA_Moved);
    const QRect fitted = fittedGeometry(content, window->minimumSize(), placed, available, frame);
    // A screen smaller than the window's least size: the window takes what there is, and
    // its content scrolls (each window holds its content in a LatFitScroll).
    if (const QSize least = window->minimumSize().boundedTo(fitted.size()); least != window->minimumSize())
        window->setMinimumSize(least);
    if (fitted.size() != content.size())
        window->resize(fitted.size());
    // A window's position is its frame's.
    if (!placed || fitted.topLeft() != content.topLeft())
        window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
    m_assumed.insert(window, frame);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &LatWindowRouter::forget, Qt::UniqueConnection);
}

void LatWindowRouter::forget(QObject* window) { m_assumed.remove(static_cast<QWidget*>(window)); }

QMargins LatWindowRouter::seenFrame(const QWidget* window)
{
    const QRect frameRect = window->frameGeometry();
    const QRect content = window->geometry();
    return {content.left() - frameRect.left(), content.top() - frameRect.top(), frameRect.right() - content.right(),
            frameRect.bottom() - content.bottom()};
}

void LatWindowRouter::checkFrame(QWidget* window)
{
    const auto assumed = m_assumed.constFind(window);
    if (assumed == m_assumed.constEnd() || !window->isVisible())
        return;
    const QMargins seen = seenFrame(window);
    // Not framed yet: an X11 window manager reparents the mapped window and only then says
    // how large its frame is (a move or resize of the window follows).
    if (seen.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const QMargins used = *assumed;
    m_assumed.remove(window);
    m_frame = seen;
    // Fitted again once, with the real frame: a taller title bar than assumed would push the
    // bottom off the screen. The window keeps its place as far as the area allows.
    if (seen != used)
        fitOnScreen(window, true);
    m_assumed.remove(window);
}

bool LatWindowRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (auto* window = qobject_cast<QWidget*>(watched); window && m_assumed.contains(window))
            checkFrame(window);
        break;
    case QEvent::Hide: m_assumed.remove(static_cast<QWidget*>(watched)); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
