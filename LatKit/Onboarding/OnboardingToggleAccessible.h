#pragma once

#include "Kit/LatToggleAccessible.h"

#include <QAbstractButton>
#include <QString>
#include <utility>

// Shared by the switch and the checkbox, which speak alike.
// A switch or checkbox: a check box named by its label, checked while on.
class OnboardingToggleAccessible : public LatToggleAccessible
{
public:
    OnboardingToggleAccessible(QAbstractButton* button, QString label, bool speaksValue)
        : LatToggleAccessible(button), m_label(std::move(label)), m_speaksValue(speaksValue)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return m_label;
        if (t == QAccessible::Value && m_speaksValue)
            return button()->isChecked() ? QStringLiteral("On") : QStringLiteral("Off");
        return QAccessibleWidget::text(t);
    }

private:
    QString m_label;
    bool m_speaksValue;
};
