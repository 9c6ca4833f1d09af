#include "Kit/LatAccessibleAnnouncement.h"

#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"

#include <QApplication>
#include <QEvent>

void latAccessibleAnnounce(QWidget* context, const QString& text)
{
    if (!context || text.isEmpty() || !QAccessible::isActive())
        return;
    LatAccessibleAnnouncement::of(context->window())->say(text);
}

namespace {

// The announcement to a reader: a notification whose parent is the application, outside any
// dialog (see LatAccessibleWindow::ownChildren).
class AnnouncementAccessible : public LatAccessibleLeaf
{
public:
    explicit AnnouncementAccessible(QWidget* widget) : LatAccessibleLeaf(widget, QAccessible::Notification) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

} // namespace

LatAccessibleAnnouncement::LatAccessibleAnnouncement(QWidget* window) : QWidget(window)
{
    window->installEventFilter(this);
    static const LatAccessibleRegistration accessible{
        {"LatAccessibleAnnouncement", latAccessible<AnnouncementAccessible>},
    };
    setObjectName(QStringLiteral("latAccessibleAnnouncement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // One pixel in the corner: a reader ignores what isn't showing, and nothing is painted.
    setGeometry(0, 0, 1, 1);
    hide();
}

LatAccessibleAnnouncement* LatAccessibleAnnouncement::of(QWidget* window)
{
    if (auto* found = window->findChild<LatAccessibleAnnouncement*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new LatAccessibleAnnouncement(window);
}

bool LatAccessibleAnnouncement::eventFilter(QObject* watched, QEvent* event)
{
    // Gone with its window: shown again with the window, Qt would show it again too, and a
    // reader would say the last message a second time.
    if (event->type() == QEvent::Hide && watched == parent())
        hide();
    return QWidget::eventFilter(watched, event);
}

void LatAccessibleAnnouncement::say(const QString& text)
{
    // Hidden first, so that a second message, even the same words, is a new appearance.
    hide();
    setAccessibleName(text);
    lower();
    show();
}
