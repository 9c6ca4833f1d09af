#pragma once

#include "Core/Settings/LatKeyCombo.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class ShortcutCombos;

// An action's combinations as a plain button (6 to the sides, 3 above and below, the whole
// padded rectangle clickable), with the tooltip "Change shortcut". Tab reaches it, Space and
// Return press it; a screen reader hears a button named after the action and described by its
// combinations.
class ShortcutCombosButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Showing `combos` from the start (the page builds each button once, with its keys).
    explicit ShortcutCombosButton(const QString& name, const QList<LatKeyCombo>& combos = {},
                                  QWidget* parent = nullptr);

    ShortcutCombos* combosView() const { return m_combos; }
    void setCombos(const QList<LatKeyCombo>& combos);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ShortcutCombos* m_combos;
    bool m_keyboardFocus = false;
};
