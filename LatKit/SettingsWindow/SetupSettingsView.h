#pragma once

#include "Core/Services/LatSetupChecker.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SetupSettingsRow.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class QVBoxLayout;
class SettingsPillButton;
class LatStatusDot;

// The Mac setup page of the settings window, over LatSetupChecker::shared().
QWidget* latSetupPage();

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
