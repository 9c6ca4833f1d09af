#pragma once

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatStepper.h"
#include "SettingsWindow/SettingsRow.h"

#include <QString>
#include <QWidget>

class QLineEdit;

// A reserved-edge row: a SettingsRow (no caption, no badge, 4 less above and below than a
// plain row) whose trailing control is a number field (56 wide, the number right-aligned in
// the user's locale), "pt" in Geist Mono 11.5 `muted`, and a stepper over 0–400 in steps of 4,
// 8 apart.
//
// The field commits on Return or when it loses the focus after an edit: a whole number
// (however large or negative; the binding clamps) is written, anything else is not, and the
// field shows the binding's value again either way. A field left unedited writes nothing.
class EdgeRow : public SettingsRow
{
    Q_OBJECT
public:
    static constexpr int fieldWidth = 56;
    static constexpr int trailingSpacing = 8;
    static constexpr int verticalTrim = 4;

    EdgeRow(const QString& title, const QString& symbol, LatSettingsBinding<qint64> value, QWidget* parent = nullptr);

    // Shows the binding's value, unless the user is typing in the field.
    void refresh();

    // The number a committed text stands for: a whole number in the user's locale (or plainly
    // written), limited to the range of qint64; nothing for anything else.
    static std::optional<qint64> parse(const QString& text, const QLocale& locale);

    QLineEdit* field() const { return m_field; }
    // The compact kit stepper, with a spin box's keys (Page Up and Page Down step it too).
    LatStepper* stepper() const { return m_stepper; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void commitField();
    void showValue(qint64 value);

    LatSettingsBinding<qint64> m_value;
    QLineEdit* m_field;
    LatStepper* m_stepper;
};
