/*
 * Draws a combo-box-like picker with the style's combo box parts and shows its items in a menu
 * that is built on the first pop-up, one checkable action per item in a group. Every way of
 * choosing goes through choose, which sets the current index, emits activated and has the picker
 * read again: the menu, the arrow and Home/End keys, the wheel, or a screen reader's press. The
 * first picker made registers accessibility factories for the picker and its menu. Their child
 * interfaces are made lazily per index and hold weak pointers, so a child that outlives its widget
 * reports itself invalid. Item names for screen readers come from AppRuleRow::spokenText applied
 * to the item's text.
 */
#include "SettingsWindow/AppRulePicker.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessiblePopUpButton.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatMenuTitle.h"
#include "SettingsWindow/AppRuleRow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>

namespace {

// One item of a picker, for a screen reader: a list item named by its text, selected while
// current; pressing it chooses it, as the menu does.
class PickerOptionAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PickerOptionAccessible(AppRulePicker* picker, int index) : m_picker(picker), m_index(index) {}

    // The index is set once at creation, so the item goes invalid when the picker is gone or has
    // fewer items than that.
    bool isValid() const override { return m_picker && m_index < m_picker->count(); }
    // No QObject of its own: the interface is registered by hand and reached through its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_picker ? m_picker->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_picker); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is given, in words; every other text role is empty.
        return t == QAccessible::Name && m_picker ? m_picker->spokenText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The items have no place on screen of their own while the menu is closed: the picker's.
    QRect rect() const override
    {
        return m_picker ? QRect(m_picker->mapToGlobal(QPoint(0, 0)), m_picker->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        // Selected is read from the picker each time it is asked for, so it follows
        // setCurrentIndex without any state of its own.
        s.selected = m_picker && m_picker->currentIndex() == m_index;
        s.disabled = m_picker && !m_picker->isEnabled();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // A press on a disabled picker does nothing; otherwise it goes through choose like a key
        // or the menu does, so activated is emitted and the picker is read again.
        if (action == pressAction() && m_picker && m_picker->isEnabled())
            m_picker->choose(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<AppRulePicker> m_picker;
    int m_index;
};

// A pop-up picker: a combo box named by its row, its value the current item (also as its text,
// where Orca looks for it), its children the items.
class PickerAccessible : public LatAccessiblePopUpButton
{
public:
    explicit PickerAccessible(QWidget* widget) : LatAccessiblePopUpButton(widget) {}
    ~PickerAccessible() override
    {
        // The option interfaces are registered with QAccessible, which keeps them until they are
        // deleted by id, so they go with the picker's interface.
        for (const QAccessible::Id id : std::as_const(m_options))
            QAccessible::deleteAccessibleInterface(id);
    }
    QString valueText() const override { return picker()->spokenText(picker()->currentIndex()); }
    int childCount() const override { return picker()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= picker()->count())
            return nullptr;
        // Made on demand and kept: asking first for child 3 registers 0 through 3, so each item
        // keeps one id across calls and indexOfChild can find it.
        while (m_options.size() <= index) {
            auto* option = new PickerOptionAccessible(picker(), int(m_options.size()));
            m_options.append(QAccessible::registerAccessibleInterface(option));
        }
        return QAccessible::accessibleInterface(m_options[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (qsizetype i = 0; i < m_options.size(); ++i) {
            if (QAccessible::accessibleInterface(m_options[i]) == child)
                return int(i);
        }
        return -1;
    }
    // The items share the picker's rect, so no point is resolved to one of them.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override
    {
        // The show-menu action comes first, ahead of the widget's own actions.
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

protected:
    bool isPopupShown() const override { return picker()->isPopupVisible(); }
    void showPopup() override { picker()->showPopup(); }

private:
    AppRulePicker* picker() const { return static_cast<AppRulePicker*>(widget()); }
    mutable QList<QAccessible::Id> m_options;
};

// A picker's menu: a plain menu whose items a screen reader reads in words, as the picker's.
class AppRulePickerMenu : public QMenu
{
    Q_OBJECT
public:
    // Parented to the picker, so it is deleted with the picker.
    explicit AppRulePickerMenu(AppRulePicker* picker) : QMenu(picker), m_picker(picker) {}
    AppRulePicker* picker() const { return m_picker; }

private:
    AppRulePicker* m_picker;
};

// One item of a picker's menu: a menu item named by the item's words, focused while active,
// checked while current; pressing it chooses it. Its index is its action's, which is also the
// child index of the menu's own focus events.
class PickerMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PickerMenuItemAccessible(AppRulePickerMenu* menu, int index) : m_menu(menu), m_index(index) {}

    // Valid while the menu lives and the index is still below its action count; action() depends
    // on this.
    bool isValid() const override { return m_menu && m_index < m_menu->actions().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        // The action index doubles as the item index because showPopup adds one action per item,
        // in the items' order.
        return t == QAccessible::Name && isValid() ? m_menu->picker()->spokenText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The action's place inside the menu is mapped to screen coordinates.
        const QRect r = m_menu->actionGeometry(action());
        return {m_menu->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.focused = m_menu->activeAction() == action();
        s.checkable = true;
        s.checked = action()->isChecked();
        // Invisible while the menu is closed, even though the interface still exists.
        s.invisible = !m_menu->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !isValid())
            return;
        // The action is taken first. The menu is then closed before the trigger, as a click on an
        // item closes it, so choose runs with the menu already hidden.
        QAction* item = this->action();
        m_menu->hide();
        item->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAction* action() const { return m_menu->actions().at(m_index); }

    QPointer<AppRulePickerMenu> m_menu;
    int m_index;
};

// A picker's menu to a screen reader: a popup menu whose items are read in words.
class PickerMenuAccessible : public QAccessibleWidget
{
public:
    explicit PickerMenuAccessible(AppRulePickerMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}
    ~PickerMenuAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_items.size() <= index)
            m_items.append(
                QAccessible::registerAccessibleInterface(new PickerMenuItemAccessible(menu(), int(m_items.size()))));
        return QAccessible::accessibleInterface(m_items[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (QAccessible::accessibleInterface(m_items[i]) == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The screen point is mapped into the menu, and the action there gives the child with the
        // same index.
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? child(int(menu()->actions().indexOf(action))) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // The active action is the focused child, so a screen reader follows the arrow keys
        // through the menu.
        QAction* action = menu()->activeAction();
        return action ? child(int(menu()->actions().indexOf(action))) : nullptr;
    }

private:
    AppRulePickerMenu* menu() const { return static_cast<AppRulePickerMenu*>(widget()); }
    mutable QList<QAccessible::Id> m_items;
};

void installAccessibleFactory()
{
    // A function-local static registers the factories once per process, however many pickers are
    // made.
    static const LatAccessibleRegistration registration{
        {"AppRulePicker", latAccessible<PickerAccessible>},
        {"AppRulePickerMenu", latAccessible<PickerMenuAccessible, AppRulePickerMenu>},
    };
}

} // namespace

// With no items the current index is -1, so the index is either -1 or within range.
AppRulePicker::AppRulePicker(const QStringList& items, QWidget* parent)
    : QWidget(parent), m_items(items), m_current(items.isEmpty() ? -1 : 0)
{
    // Installed before anything can ask for this widget's accessible interface.
    installAccessibleFactory();
    setFont(LatTheme::systemFont(13, QFont::Normal));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Strong focus lets Tab and clicks focus the picker, and the key and wheel handlers depend on
    // focus. Hover is set so the style sees the mouse over it.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void AppRulePicker::setCurrentIndex(int index)
{
    // Out-of-range or unchanged indexes are ignored. Setting the index this way never emits
    // activated; only choose does.
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    update();
    // The value change is sent only while some accessibility client is active.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, currentText());
        QAccessible::updateAccessibility(&event);
    }
}

QString AppRulePicker::spokenText(int index) const { return AppRuleRow::spokenText(itemText(index)); }

void AppRulePicker::choose(int index)
{
    // Out of range does nothing: choose(0) on an empty picker returns here.
    if (index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    // A slot on activated may delete the picker; the guard tells whether it still exists before
    // the refocus.
    QPointer<AppRulePicker> self(this);
    emit activated(index);
    // A screen reader doesn't read a focused combo box's new value by itself: the picker is
    // read again. (After the menu the focus is back here already.)
    if (self)
        latAccessibleRefocus(this);
}

void AppRulePicker::showPopup()
{
    // Built on the first pop-up and reused afterwards; being a child of the picker, it goes with
    // it.
    if (!m_menu) {
        m_menu = new AppRulePickerMenu(this);
        m_menu->setFont(font());
        auto* group = new QActionGroup(m_menu);
        for (int i = 0; i < count(); ++i) {
            QAction* item = m_menu->addAction(latPlainMenuTitle(m_items[i]));
            item->setCheckable(true);
            group->addAction(item);
            // Each action captures its own index, so triggering the third action calls choose(2).
            connect(item, &QAction::triggered, this, [this, i] { choose(i); });
        }
        // Repaints when the menu closes, so the open state drawn by initStyleOption goes away.
        connect(m_menu, &QMenu::aboutToHide, this, qOverload<>(&QWidget::update));
    }
    const QList<QAction*> items = m_menu->actions();
    // value gives nullptr when the current index is -1, so an empty picker pops up with nothing
    // checked or active.
    QAction* current = items.value(m_current);
    if (current)
        current->setChecked(true);
    // The menu is at least as wide as the picker.
    m_menu->setMinimumWidth(width());
    // As a pop-up button does: the current item over the picker, and active, so the arrows
    // start from it and a screen reader reads it first.
    m_menu->popup(mapToGlobal(QPoint(0, 0)), current);
    if (current)
        m_menu->setActiveAction(current);
    // Repaints so the picker is drawn open while the menu shows.
    update();
}

bool AppRulePicker::isPopupVisible() const { return m_menu && m_menu->isVisible(); }

void AppRulePicker::initStyleOption(QStyleOptionComboBox* option) const
{
    option->initFrom(this);
    option->editable = false;
    option->frame = true;
    option->currentText = currentText();
    option->subControls = QStyle::SC_All;
    option->activeSubControls = QStyle::SC_None;
    if (isPopupVisible())
        option->state |= QStyle::State_On;
}

QSize AppRulePicker::sizeHint() const
{
    // Cached per picker. Below that, a static cache keyed by style name, font key and the items is
    // shared by all pickers, so two pickers with the same items and font are measured once.
    if (m_sizeHint.isValid())
        return m_sizeHint;
    // Every row has the same two pickers: measured once for all of them.
    static QHash<QString, QSize> sizes;
    const QString key = style()->name() + u'/' + font().key() + u'/' + m_items.join(u'\n');
    if (const auto found = sizes.constFind(key); found != sizes.constEnd())
        return m_sizeHint = *found;
    const QFontMetrics metrics = fontMetrics();
    int text = 0;
    for (const QString& item : m_items)
        text = std::max(text, metrics.horizontalAdvance(item));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Focus, hover and open states are cleared so that the measured size, which is shared by all
    // pickers with this key, doesn't depend on the state of the first picker measured.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_On);
    // The content is the widest item's text by the font height, at least 14, plus 2: a 16 px font
    // gives 18 and a 12 px font gives 16.
    m_sizeHint = style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                           QSize(text, std::max(metrics.height(), 14) + 2), this);
    sizes.insert(key, m_sizeHint);
    return m_sizeHint;
}

void AppRulePicker::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    p.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void AppRulePicker::mousePressEvent(QMouseEvent* event)
{
    // Only the left button opens the menu; other buttons take the default handling.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    showPopup();
    event->accept();
}

void AppRulePicker::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) {
            showPopup();
        } else {
            // Steps by one without wrapping: Up at index 0 gives -1 and does nothing. Alt with Up
            // or Down opens the menu instead.
            const int next = m_current + (event->key() == Qt::Key_Up ? -1 : 1);
            if (next >= 0 && next < count())
                choose(next);
        }
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        // Home on an empty picker calls choose(0), which does nothing because 0 is out of range.
        if (m_current != 0)
            choose(0);
        event->accept();
        return;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        // On an empty picker count() - 1 is -1, equal to the current index, so End does nothing.
        if (m_current != count() - 1)
            choose(count() - 1);
        event->accept();
        return;
    case Qt::Key_Space:
    case Qt::Key_F4:
    case Qt::Key_Select:
        showPopup();
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void AppRulePicker::wheelEvent(QWheelEvent* event)
{
    // Unfocused pickers and purely horizontal scrolls ignore the wheel, which passes it on to the
    // parent, so scrolling the list past a picker scrolls the page.
    if (!hasFocus() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // A positive delta (wheel turned away) moves up one item; at either end nothing changes.
    const int next = m_current + (event->angleDelta().y() > 0 ? -1 : 1);
    if (next >= 0 && next < count() && next != m_current)
        choose(next);
    event->accept();
}

void AppRulePicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // A new font or style drops this picker's cached size. The shared cache key holds the
        // style name and font key, so the next sizeHint finds or makes a matching measurement.
        m_sizeHint = QSize();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

#include "AppRulePicker.moc"
