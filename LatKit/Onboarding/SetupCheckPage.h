#pragma once

#include "Core/Services/LatSetupChecker.h"

#include <QList>
#include <QString>
#include <QWidget>

class LatLabel;
class OnboardingHeader;
class OnboardingSmallPill;
class OnboardingStatusDot;
class QScrollArea;
class QVBoxLayout;
class SetupCheckRow;

// The fourth onboarding page over a set-up checker: a headline counting the problems, the list
// header (status dot, the summary of the checks, "Check again"), and the checker's rows other
// than the `info` ones, each followed by a hairline. The list scrolls, with its bar showing,
// only when it is taller than the room left on the page. The page checks each time it is
// shown and follows every list the checker publishes; rows that a "Check again" brings in
// drop in by 6 and fade in on LatTheme::spring(). A screen reader hears the summary in words,
// as the description of "Check again", and once when a new result appears on the page shown.
class SetupCheckOnboardingPage : public QWidget
{
    Q_OBJECT
public:
    // The checker must outlive the page.
    explicit SetupCheckOnboardingPage(LatSetupChecker& checker, QWidget* parent = nullptr);

    static constexpr int rowDrop = 6;

    // The headline and the summary for `items` rows, `warnings` of them needing attention.
    static QString headlineFor(int items, int warnings);
    static QString summaryFor(int items, int warnings, bool checking);

    // The checker's rows without the `info` ones, in its order.
    QList<SetupCheckItem> items() const;
    int warningCount() const;
    QString headline() const;
    QString summary() const;
    // The summary as a screen reader says it: "5 checks, 1 to fix".
    QString spokenSummary() const;

    LatSetupChecker& checker() const { return *m_checker; }
    OnboardingHeader* header() const { return m_header; }
    OnboardingStatusDot* summaryDot() const { return m_summaryDot; }
    LatLabel* summaryText() const { return m_summaryText; }
    OnboardingSmallPill* checkAgainButton() const { return m_checkAgain; }
    QList<SetupCheckRow*> rows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Whether the list is taller than its room: its bar shows and it scrolls.
    bool scrolls() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildRows(bool animated);

    LatSetupChecker* m_checker; // outlives the page
    OnboardingHeader* m_header;
    QWidget* m_listHeader;
    OnboardingStatusDot* m_summaryDot;
    LatLabel* m_summaryText;
    OnboardingSmallPill* m_checkAgain;
    QScrollArea* m_scroll;
    QWidget* m_rowsHost;
    QVBoxLayout* m_rowsLayout;
    QList<SetupCheckRow*> m_rows;
    QList<QWidget*> m_rowWidgets; // the rows and their hairlines
    QList<SetupCheckItem> m_shownItems;
    bool m_shownOnce = false;
    bool m_arriving = false; // while the check of a showing runs
};
