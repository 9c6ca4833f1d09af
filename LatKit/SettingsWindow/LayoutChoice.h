#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

// What the Layout page's mode cards and colour swatches share: each is one of a set of
// choices, selected by its picker, never by a click on itself.
namespace LayoutChoice {

inline bool keyboardFocused(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

inline QColor focusRingColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::Active, QPalette::Highlight);
}

inline void announceChecked(QWidget* widget)
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

// A card or swatch: one of a set of choices, checked while selected. Neither is checkable
// itself, since a click must not select it: the picker does.
template <typename Button>
class ChoiceAccessible : public QAccessibleWidget
{
public:
    ChoiceAccessible(Button* button, QString (*name)(const Button*))
        : QAccessibleWidget(button, QAccessible::RadioButton), m_name(name)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return m_name(button());
        // Not the tool tip, Qt's stand-in for a missing description: a swatch's tip is its
        // name, which a reader would then say twice.
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isSelected();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    Button* button() const { return static_cast<Button*>(widget()); }
    QString (*m_name)(const Button*);
};

// Space clicks a QAbstractButton already; Return and keypad Enter click it too.
inline bool clickOnReturn(QAbstractButton* button, QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        button->click();
        event->accept();
        return true;
    }
    return false;
}

} // namespace LayoutChoice
