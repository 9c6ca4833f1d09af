#pragma once

#include "Core/Services/LatSetupChecker.h"
#include "Kit/LatLabel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class LatSelectableText;
class SettingsPillButton;
class LatStatusDot;

// One result of the set-up check, left to right, aligned at the top, 12 apart, 12 above and
// below: a 7-point status dot (5 down, in the status's colour, pinging only while the item is
// missing), the texts 3 apart (the title in Geist 13 medium `ink`; "Affects: …" in Geist 11.5
// medium `muted` while the item needs attention; the fix in Geist 11.5 `muted`, which the user
// can select and copy with the mouse or the keyboard), room of at least 12, and the fix
// buttons 6 apart: the in-app fix (secondary, only while the item needs attention), then
// "Fix…" (primary while the item needs attention, else secondary; its tool tip names the
// pane), which hands the item's address to LatSettingsLinkService.
//
// To a screen reader the row is one group that holds the dot (named after the status), the
// texts and the buttons, named after the title and, while the item needs attention, the
// status and what it affects ("Stage Manager is on. Warning. Affects: The row of windows"): a
// reader says the group's name as the focus enters the row, and nothing else on the way
// reads the status or the "Affects" line. The fix text stands in a box named like it, so
// that Orca, which reads a group's inner labels as the focus enters it, doesn't read the
// focused fix text twice.
class SetupSettingsRow : public QWidget
{
    Q_OBJECT
public:
    explicit SetupSettingsRow(const SetupCheckItem& item, QWidget* parent = nullptr);

    static constexpr int spacing = 12;
    static constexpr int verticalPadding = 12;
    static constexpr int textSpacing = 3;
    static constexpr int buttonSpacing = 6;
    static constexpr qreal dotSize = 7;
    static constexpr int dotTopPadding = 5;

    const SetupCheckItem& item() const { return m_item; }
    // The checker whose latest item of the same id a button acts on: a re-check that finds
    // the same rows keeps the shown row but takes the newer snapshot's fixes. Without one (or
    // once the item is gone from it) the row's own item.
    void setChecker(const LatSetupChecker* checker) { m_checker = checker; }

    // The dot's colour and the word a screen reader hears for it.
    static const LatColor& dotColor(SetupCheckItem::Status status);
    static QString statusName(SetupCheckItem::Status status);
    // The row's name to a screen reader.
    QString spokenName() const;

    LatStatusDot* dot() const { return m_dot; }
    LatLabel* titleText() const { return m_title; }
    // nullptr when the row shows none.
    LatLabel* affectsText() const { return m_affects; }
    LatSelectableText* fixText() const { return m_fix; }
    SettingsPillButton* actionButton() const { return m_actionButton; }
    SettingsPillButton* fixButton() const { return m_fixButton; }

private:
    void runFixAction();
    void openFixURL();
    const SetupCheckItem& current() const;

    SetupCheckItem m_item;
    QPointer<const LatSetupChecker> m_checker;
    LatStatusDot* m_dot;
    LatLabel* m_title;
    LatLabel* m_affects = nullptr;
    LatSelectableText* m_fix;
    SettingsPillButton* m_actionButton = nullptr;
    SettingsPillButton* m_fixButton = nullptr;
};
