/*
 * Implements the kit's shared accessibility interfaces and two helpers that push changes to a
 * screen reader. Each registration fills one name-to-maker table, and the first one also installs
 * the single factory that Qt consults by class name. Window interfaces list their own children and
 * then the visible popups whose LatAccessiblePopup parent is that window; the announcement widget
 * is left out because it reports the application as its parent. Group interfaces create item
 * interfaces lazily and keep them registered until the group dies. latAccessibleAnnounce reuses
 * one hidden notification widget per window and re-shows it for each message.
 */
#include "Kit/LatAccessibility.h"

#include "Kit/LatAccessibleQuiet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// A function-local static exists from first use, so registrations from any file work regardless of
// static initialisation order.
QHash<QString, LatAccessibleMaker>& registeredMakers()
{
    static QHash<QString, LatAccessibleMaker> makers;
    return makers;
}

QAccessibleInterface* registeredClassFactory(const QString& className, QObject* object)
{
    // Non-widget objects get nullptr so Qt moves on to other factories; the static_cast below
    // relies on this check.
    if (!object || !object->isWidgetType())
        return nullptr;
    // An unknown name yields a null maker, so nullptr is returned and Qt tries the next base class
    // name.
    const LatAccessibleMaker make = registeredMakers().value(className);
    return make ? make(static_cast<QWidget*>(object)) : nullptr;
}

} // namespace

LatAccessibleRegistration::LatAccessibleRegistration(std::initializer_list<Entry> entries)
{
    // The lambda runs only on the first construction, so the factory and the gate are installed
    // once however many registrations follow.
    static const bool installed = [] {
        QAccessible::installFactory(registeredClassFactory);
        // What reaches a screen reader goes through the kit's gate (see LatAccessibleQuiet).
        LatAccessibleQuiet::installGate();
        return true;
    }();
    Q_UNUSED(installed);
    QHash<QString, LatAccessibleMaker>& makers = registeredMakers();
    for (const Entry& entry : entries) {
        const QString name = QString::fromLatin1(entry.className);
        // The first registration of a name wins; a duplicate is skipped with a warning and the
        // remaining entries are still added.
        if (makers.contains(name)) {
            qWarning("LatAccessibleRegistration: %s is registered already", entry.className);
            continue;
        }
        makers.insert(name, entry.make);
    }
}

LatAccessibleWindow::LatAccessibleWindow(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

QAccessible::Role LatAccessibleWindow::role() const
{
    // Only a top-level widget keeps the role it was given; an embedded one reads as Client.
    return widget()->isWindow() ? QAccessibleWidget::role() : QAccessible::Client;
}

QList<QWidget*> LatAccessibleWindow::popups() const
{
    QList<QWidget*> list;
    // An embedded window lists no popups.
    if (!widget()->isWindow())
        return list;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowType() != Qt::Popup || !top->isVisible() || !top->parentWidget()
            || top->parentWidget()->window() != widget())
            continue;
        // Only those that name this window as their parent: Qt's own popups (a combo box's
        // list, a menu) belong to the control that opened them.
        QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(top);
        if (popup && popup->parent() == this)
            list.append(top);
    }
    // The order follows QApplication::topLevelWidgets().
    return list;
}

QList<QAccessibleInterface*> LatAccessibleWindow::ownChildren() const
{
    // The window's announcement speaks from the application, not from the window: a reader
    // presents what appears inside a dialog after the dialog's name and all its texts.
    QList<QAccessibleInterface*> list;
    const int count = QAccessibleWidget::childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = QAccessibleWidget::child(i);
        // An interface with no object fails the qobject_cast and is kept.
        if (child && !qobject_cast<LatAccessibleAnnouncement*>(child->object()))
            list.append(child);
    }
    return list;
}

// Own children come first and popups after them. Both lists are rebuilt on every call, so popup
// indexes shift as popups appear or close.
int LatAccessibleWindow::childCount() const { return int(ownChildren().size() + popups().size()); }

QAccessibleInterface* LatAccessibleWindow::child(int index) const
{
    if (index < 0)
        return nullptr;
    const QList<QAccessibleInterface*> own = ownChildren();
    if (index < own.size())
        return own[index];
    const QList<QWidget*> list = popups();
    // With 3 own children and 1 popup, index 3 gives at 0 (the popup) and index 4 gives nullptr.
    const qsizetype at = index - own.size();
    return at < list.size() ? QAccessible::queryAccessibleInterface(list[at]) : nullptr;
}

int LatAccessibleWindow::indexOfChild(const QAccessibleInterface* child) const
{
    const QList<QAccessibleInterface*> own = ownChildren();
    const qsizetype mine = own.indexOf(child);
    if (mine >= 0)
        return int(mine);
    // Only a widget-backed interface can be one of the popups.
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    const qsizetype at = popups().indexOf(static_cast<QWidget*>(child->object()));
    // Popup positions are offset past the own children, the same way child() counts them.
    return at >= 0 ? int(own.size() + at) : -1;
}

QAccessibleInterface* LatAccessiblePopup::parent() const
{
    QWidget* owner = widget()->parentWidget();
    // Without a parent widget, it falls back to the default parent.
    return owner ? QAccessible::queryAccessibleInterface(owner->window()) : QAccessibleWidget::parent();
}

LatAccessibleGroup::LatAccessibleGroup(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

LatAccessibleGroup::~LatAccessibleGroup()
{
    // The ids registered in child() are released together with the group.
    for (const QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* LatAccessibleGroup::child(int index) const
{
    // The range check uses the current count, so an index past it returns nullptr even if an item
    // for it was made earlier.
    if (index < 0 || index >= childCount())
        return nullptr;
    // The first request for an index calls makeItem and registers the result. Later requests
    // return the same interface by its id, so the reader keeps meeting one object per part.
    if (const auto found = m_items.constFind(index); found != m_items.cend())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface* item = makeItem(index);
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int LatAccessibleGroup::indexOfChild(const QAccessibleInterface* child) const
{
    // Only items already made are searched; a part never requested gives -1.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

QAccessibleInterface* LatAccessibleGroup::childAt(int x, int y) const
{
    // x and y are global screen coordinates and are mapped into the widget's coordinates to
    // compare with itemRect. The first matching index wins.
    const QPointF local = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i)
        if (itemRect(i).contains(local))
            return child(i);
    return nullptr;
}

QAccessibleInterface* LatAccessibleGroup::focusChild() const
{
    // While the widget lacks focus, there is no focus child even if focusedItem() names one.
    const int index = widget()->hasFocus() ? focusedItem() : -1;
    return index >= 0 ? child(index) : nullptr;
}

LatToggleAccessible::LatToggleAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::CheckBox) {}

QAbstractButton* LatToggleAccessible::button() const { return static_cast<QAbstractButton*>(widget()); }

QAccessible::State LatToggleAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Always checkable; checked and pressed follow the button's live state.
    s.checkable = true;
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    return s;
}

QStringList LatToggleAccessible::actionNames() const
{
    // Toggle and press are listed before the base actions.
    return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void LatToggleAccessible::doAction(const QString& action)
{
    if (action == toggleAction() || action == pressAction()) {
        // On a disabled button, the action is consumed without clicking and never reaches the base
        // class.
        if (button()->isEnabled())
            button()->click();
        return;
    }
    QAccessibleWidget::doAction(action);
}

LatAccessibleRadioItem::LatAccessibleRadioItem(QWidget* owner, int index) : m_owner(owner), m_index(index) {}

// m_owner is a QPointer, so a destroyed owner makes the item invalid, and the index is checked
// against the current itemCount.
bool LatAccessibleRadioItem::isValid() const { return m_owner && m_index < itemCount(); }

QWindow* LatAccessibleRadioItem::window() const { return m_owner ? m_owner->window()->windowHandle() : nullptr; }

QAccessibleInterface* LatAccessibleRadioItem::parent() const
{
    return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
}

QString LatAccessibleRadioItem::text(QAccessible::Text t) const
{
    // Only Name has text; every other text kind is empty.
    return t == QAccessible::Name && isValid() ? name() : QString();
}

QRect LatAccessibleRadioItem::rect() const
{
    if (!isValid())
        return {};
    // The float rectangle is widened to whole pixels, and only its top-left corner is mapped to
    // global coordinates.
    const QRect r = itemRect().toAlignedRect();
    return {m_owner->mapToGlobal(r.topLeft()), r.size()};
}

QAccessible::State LatAccessibleRadioItem::state() const
{
    QAccessible::State s;
    // An invalid item reports only the invalid flag.
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.checkable = true;
    s.checked = isChosen();
    s.focusable = m_owner->focusPolicy() != Qt::NoFocus;
    // Focused needs both the owner's focus and holdsFocus(), which defaults to isChosen().
    s.focused = m_owner->hasFocus() && holdsFocus();
    s.disabled = !m_owner->isEnabled();
    s.invisible = !m_owner->isVisible();
    return s;
}

void* LatAccessibleRadioItem::interface_cast(QAccessible::InterfaceType type)
{
    // Only the action interface is exposed.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList LatAccessibleRadioItem::actionNames() const { return {pressAction(), setFocusAction()}; }

void LatAccessibleRadioItem::doAction(const QString& action)
{
    if (!isValid() || !m_owner->isEnabled())
        return;
    // Toggle is accepted here too, although actionNames() does not list it.
    if (action == pressAction() || action == toggleAction())
        choose();
    else if (action == setFocusAction())
        m_owner->setFocus(Qt::OtherFocusReason);
}

QString LatAccessibleValueText::text(int startOffset, int endOffset) const
{
    const QString value = valueText();
    const int size = int(value.size());
    // For the value "Large" (size 5), text(1, -1) gives start 1 and end 5, so "arge"; text(4, 2)
    // gives an empty string. A negative or too-large end means the end of the value.
    const int start = std::clamp(startOffset, 0, size);
    const int end = endOffset < 0 || endOffset > size ? size : endOffset;
    return end > start ? value.mid(start, end - start) : QString();
}

QString LatAccessibleValueText::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Telling a screen reader what changed

void latAccessibleRefocus(QWidget* widget)
{
    // Nothing happens unless the widget has the focus and accessibility is active.
    if (!widget || !widget->hasFocus() || !QAccessible::isActive())
        return;
    // Dropping the cached interface makes the next query build a new one with a new id, so the
    // focus event names an object the reader hasn't met.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleInterface* fresh = QAccessible::queryAccessibleInterface(widget);
    if (!fresh)
        return;
    // A group's focus is on one of its parts: that part is what the reader reads.
    if (QAccessibleInterface* part = fresh->focusChild(); part && part != fresh) {
        QAccessibleEvent focus(part, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        return;
    }
    QAccessibleEvent focus(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void latAccessibleAnnounce(QWidget* context, const QString& text)
{
    // Empty text, no context or no active reader means nothing is said.
    if (!context || text.isEmpty() || !QAccessible::isActive())
        return;
    // of() makes the window's notification only once and returns it after that.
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
    // Watching the window lets eventFilter catch the window's own Hide.
    window->installEventFilter(this);
    // Registers on the first construction, before the new widget's interface can be queried.
    static const LatAccessibleRegistration accessible{
        {"LatAccessibleAnnouncement", latAccessible<AnnouncementAccessible>},
    };
    setObjectName(QStringLiteral("latAccessibleAnnouncement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // One pixel in the corner: a reader ignores what isn't showing, and nothing is painted.
    setGeometry(0, 0, 1, 1);
    // Starting hidden makes the first say() a real appearance.
    hide();
}

LatAccessibleAnnouncement* LatAccessibleAnnouncement::of(QWidget* window)
{
    // Only direct children are searched, which keeps one notification per window.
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
    // The event is not consumed; the window still handles its Hide.
    return QWidget::eventFilter(watched, event);
}

void LatAccessibleAnnouncement::say(const QString& text)
{
    // Hidden first, so that a second message, even the same words, is a new appearance.
    hide();
    setAccessibleName(text);
    // Lowering it keeps the one-pixel widget beneath its siblings while shown.
    lower();
    show();
}
