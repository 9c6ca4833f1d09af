#pragma once

#include "Core/Design/LatTheme.h"
#include "Core/Services/LatSetupChecker.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class OnboardingSmallPill;
class OnboardingStatusDot;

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
