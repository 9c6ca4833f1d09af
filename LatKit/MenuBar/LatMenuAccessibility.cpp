#include "MenuBar/LatMenuAccessibility.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QVariant>

namespace {

constexpr char kSpokenText[] = "latSpokenText";

// The menu that shows `action`: the first menu it was added to.
QMenu* ownerOf(QAction* action)
{
    for (QObject* object : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            return menu;
    return nullptr;
}

// A drawn title as Qt reads it: "&" marks a mnemonic and "&&" stands for "&".
QString withoutMnemonics(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size())
            break;
        out += text[i];
    }
    return out;
}

// One item of a menu, as Qt's own menu item reads it, except for its name: the words set on
// the action when there are any. It belongs to the action: Qt keeps it with the action and
// drops it when the action goes.
class SpokenMenuItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SpokenMenuItem(QAction* action, QMenu* owner) : m_action(action), m_owner(owner) {}

    bool isValid() const override { return m_action && m_owner; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_owner.data()); }

    // A submenu is the item's one child, as in Qt's.
    int childCount() const override { return m_action && m_action->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && childCount() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && childCount() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* sub = child(0);
        return sub && sub->rect().contains(x, y) ? sub : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString words = latMenuItemSpokenText(m_action);
            return words.isEmpty() ? withoutMnemonics(m_action->text()) : words;
        }
        case QAccessible::Accelerator: return m_action->shortcut().toString();
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_owner->actionGeometry(m_action);
        return r.translated(m_owner->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !m_owner->isVisible() || !m_action->isVisible();
        s.focused = m_owner->activeAction() == m_action;
        s.hotTracked = m_owner->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, m_owner);
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        if (!m_action || m_action->isSeparator())
            return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !m_action->isEnabled())
            return;
        if (name == pressAction()) {
            m_action->trigger();
        } else if (name == showMenuAction()) {
            if (m_action->menu() && m_action->menu()->isVisible())
                m_action->menu()->hide();
            else
                m_owner->setActiveAction(m_action);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAction> m_action;
    QPointer<QMenu> m_owner;
};

// Answers for the actions that carry words, and only once they are in a menu; every other
// object is left to Qt and the other factories.
QAccessibleInterface* spokenItemFactory(const QString&, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (!action || !action->property(kSpokenText).isValid())
        return nullptr;
    QMenu* owner = ownerOf(action);
    return owner ? new SpokenMenuItem(action, owner) : nullptr;
}

} // namespace

void latSetMenuItemSpokenText(QAction* action, const QString& words)
{
    static const bool installed = [] {
        QAccessible::installFactory(spokenItemFactory);
        return true;
    }();
    Q_UNUSED(installed);
    action->setProperty(kSpokenText, words);
}

QString latMenuItemSpokenText(const QAction* action) { return action->property(kSpokenText).toString(); }
