#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

// A drawn part that says something to a screen reader: `role`, named by the page or by `name`.
class OnboardingDecorationAccessible : public QAccessibleWidget
{
public:
    OnboardingDecorationAccessible(QWidget* widget, QAccessible::Role role, std::function<QString()> name)
        : QAccessibleWidget(widget, role), m_name(std::move(name))
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && m_name)
            return m_name();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }

private:
    std::function<QString()> m_name;
};
