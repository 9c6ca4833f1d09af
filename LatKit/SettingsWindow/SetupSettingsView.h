#pragma once

#include "Core/Services/LatSetupChecker.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsPillButton.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class LatSelectableText;
class QVBoxLayout;
class SettingsPillButton;
class LatStatusDot;

// The Mac setup page of the settings window, over LatSetupChecker::shared().
QWidget* latSetupPage();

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

// The page: a summary line (status dot, summary text, "Check again"), then the items that
// need a look and the ones that are fine, each group only while it has items. Everything shown
// comes from the checker and follows each list it publishes; the page checks once each time it
// is shown, right after its first frame (until then it shows the last check's rows).
class SetupSettingsView : public SettingsPage
{
    Q_OBJECT
public:
    explicit SetupSettingsView(LatSetupChecker& checker, QWidget* parent = nullptr);

    static constexpr int summarySpacing = 8;
    static constexpr qreal summaryDotSize = 7;

    // The checker must outlive the page.
    LatSetupChecker& checker() const { return *m_checker; }

    // The checker's items that need attention and the rest, each in the checker's order.
    QList<SetupCheckItem> problems() const;
    QList<SetupCheckItem> fine() const;
    QString summary() const;
    const LatColor& summaryColor() const;

    LatStatusDot* summaryDot() const { return m_summaryDot; }
    LatLabel* summaryText() const { return m_summaryText; }
    SettingsPillButton* checkAgainButton() const { return m_checkAgain; }
    // nullptr while the group isn't shown.
    SettingsGroup* problemsGroup() const { return m_problemsGroup; }
    SettingsGroup* fineGroup() const { return m_fineGroup; }
    QList<SetupSettingsRow*> problemRows() const { return m_problemRows; }
    QList<SetupSettingsRow*> fineRows() const { return m_fineRows; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void rebuildGroups();
    SettingsGroup* makeGroup(const QString& title, const QString& footer, const QList<SetupCheckItem>& items,
                             QList<SetupSettingsRow*>& rows);

    LatSetupChecker* m_checker; // outlives the page
    QWidget* m_summaryRow;
    LatStatusDot* m_summaryDot;
    LatLabel* m_summaryText;
    SettingsPillButton* m_checkAgain;
    QWidget* m_groups;
    QVBoxLayout* m_groupsLayout;
    SettingsGroup* m_problemsGroup = nullptr;
    SettingsGroup* m_fineGroup = nullptr;
    QList<SetupSettingsRow*> m_problemRows;
    QList<SetupSettingsRow*> m_fineRows;
    // What the groups were built from: a list that shows the same leaves the rows alone, so
    // focus and selection survive the checker's own re-checks.
    QList<SetupCheckItem> m_shownItems;
    bool m_shownOnce = false;
    QTimer m_checkSoon;
};
