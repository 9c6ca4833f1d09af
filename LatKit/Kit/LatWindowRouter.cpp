#include "Kit/LatWindowRouter.h"
#include "Base/LatSharedInstance.h"

LatWindowRouter& LatWindowRouter::shared()
{
    return LatSharedInstance<LatWindowRouter>::get([] { return new LatWindowRouter; });
}

LatWindowRouter::~LatWindowRouter()
{
    for (const QPointer<QWidget>& window : std::as_const(m_windows))
        delete window.data();
}

void LatWindowRouter::registerScene(LatWindowScene scene)
{
    if (!m_factories.contains(scene.id))
        m_order.append(scene.id);
    m_factories.insert(scene.id, std::move(scene.make));
}

QWidget* LatWindowRouter::window(const QString& id) const { return m_windows.value(id); }

QWidget* LatWindowRouter::open(const QString& id)
{
    QWidget* w = m_windows.value(id);
    if (!w) {
        const auto factory = m_factories.value(id);
        if (!factory)
            return nullptr;
        w = factory();
        if (!w)
            return nullptr;
        w->setObjectName(id);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        m_windows.insert(id, w);
    }
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
    emit windowOpened(id);
    return w;
}
