#pragma once

#include "Core/Settings/LatSettings.h"
#include "Onboarding/OnboardingShortcutReference.h"

#include <QList>
#include <QString>
#include <QWidget>

class OnboardingKeycap;

// One line of a column: the label (Geist 11, `panelInk` at 0.82, on one line, cut with "…"
// when the column is too narrow), then at least 4 of room, then the row's caps (16, for a
// panel) at the column's right edge. To a screen reader one StaticText naming the label and
// the keys in words with the modifiers: "Focus: Control Option Left Arrow Right Arrow".
class OnboardingShortcutLine : public QWidget
{
    Q_OBJECT
public:
    OnboardingShortcutLine(const OnboardingShortcutReference::Row& row, LatSettings::ModKey modKey,
                           QWidget* parent = nullptr);

    const OnboardingShortcutReference::Row& row() const { return m_row; }
    void setModKey(LatSettings::ModKey modKey);
    // The label as drawn now: the whole text, or cut to fit.
    QString shownLabel() const;
    QList<OnboardingKeycap*> caps() const { return m_caps; }

    static QString spokenText(const OnboardingShortcutReference::Row& row, LatSettings::ModKey modKey);
    static QFont labelFont();

private:
    OnboardingShortcutReference::Row m_row;
    LatSettings::ModKey m_modKey;
    QWidget* m_label;
    QList<OnboardingKeycap*> m_caps;
};
