#pragma once

#include "Core/Design/LatTheme.h"
#include "Core/Services/LatSetupChecker.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class LatLabel;
class OnboardingHeader;
class OnboardingSmallPill;
class OnboardingStatusDot;
class QScrollArea;
class QVBoxLayout;

// One result of the set-up check on the onboarding page, left to right, aligned at the top, 12
// apart, 2 in from the left: a 7-point status dot (6 down, in the status's colour, pulsing
// while the item needs attention), the texts, room of at least 12, and the fix buttons.
// Needing attention (warning, missing) the row has 11 above and below, the title in Geist 13
// medium `ink` over the fix in Geist 12 `muted` (line spacing 1.5, wrapping, the two at most
// 400 wide), and, when the item has them, the small secondary pills for its pane (`fixLabel`)
// and for its in-app fix, 6 apart and 1 down. Otherwise 8 above and below, the title and the
// fix on one line, 8 apart on one baseline, as wide as the row allows (no 400 measure: that is
// for the wrapping texts), cut short at the end only when the room is short, and no buttons. To a screen reader one
// group named after the title, described by the status, holding the texts and the buttons.
class SetupCheckRow : public QWidget
{
    Q_OBJECT
public:
    // The buttons act on the item of the same id in `checker`'s latest list (the row's own
    // item once it is gone from there, or without a checker).
    explicit SetupCheckRow(const SetupCheckItem& item, const LatSetupChecker* checker = nullptr,
                           QWidget* parent = nullptr);

    static constexpr int spacing = 12;
    static constexpr int attentionPadding = 11;
    static constexpr int finePadding = 8;
    static constexpr int leadingPadding = 2;
    static constexpr qreal dotSize = 7;
    static constexpr int dotTopPadding = 6;
    static constexpr int textMaxWidth = 400;

    const SetupCheckItem& item() const { return m_item; }
    bool needsAttention() const { return m_item.needsAttention(); }

    static const LatColor& dotColor(SetupCheckItem::Status status);
    static QString statusName(SetupCheckItem::Status status);

    OnboardingStatusDot* dot() const { return m_dot; }
    QWidget* titleText() const { return m_title; }
    QWidget* fixText() const { return m_fix; }
    // nullptr when the row shows none.
    OnboardingSmallPill* linkButton() const { return m_linkButton; }
    OnboardingSmallPill* actionButton() const { return m_actionButton; }

private:
    const SetupCheckItem& current() const;

    SetupCheckItem m_item;
    QPointer<const LatSetupChecker> m_checker;
    OnboardingStatusDot* m_dot;
    QWidget* m_title = nullptr;
    QWidget* m_fix = nullptr;
    OnboardingSmallPill* m_linkButton = nullptr;
    OnboardingSmallPill* m_actionButton = nullptr;
};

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
