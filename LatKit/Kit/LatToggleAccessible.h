#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

// A custom-painted switch or checkbox: a CheckBox, checked while on, pressed while down; the
// toggle and press actions click it (when enabled).
class LatToggleAccessible : public QAccessibleWidget
{
public:
    explicit LatToggleAccessible(QAbstractButton* button);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

protected:
    QAbstractButton* button() const;
};
