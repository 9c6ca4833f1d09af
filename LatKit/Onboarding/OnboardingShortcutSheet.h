#pragma once

// The compact card of eleven everyday tiling shortcuts for one modifier set, drawn for a dark
// panel: a "Hold ⟨caps⟩ then" line and two columns of a label and the keys to press with it.

#include "Core/Settings/LatSettings.h"

#include <QList>
#include <QWidget>

class OnboardingKeycap;
class OnboardingShortcutLine;
class QHBoxLayout;

// The sheet for a modifier set: "Hold", one cap (17, for a panel) per glyph of the set's symbol,
// "then" (Geist Mono 9.5 medium, `panelMuted`, 6 apart); 9 below it the two columns, 14 apart,
// sharing the width equally: rows 1–6 on the left, 7–11 on the right (top-aligned, its last
// place empty). It draws no background, border or padding of its own. setModKey() redraws the
// first line and renames the lines at once. The first line is one StaticText to a screen
// reader ("Hold Control Option then").
class OnboardingShortcutSheet : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingShortcutSheet(LatSettings::ModKey modKey, QWidget* parent = nullptr);

    LatSettings::ModKey modKey() const { return m_modKey; }
    void setModKey(LatSettings::ModKey modKey);

    QWidget* holdLine() const { return m_holdLine; }
    QList<OnboardingKeycap*> holdCaps() const { return m_holdCaps; }
    // The lines of column 0 (left) or 1 (right), top to bottom.
    QList<OnboardingShortcutLine*> lines(int column) const;

    static constexpr int lineSpacing = 9;
    static constexpr int columnSpacing = 14;
    static constexpr int rowSpacing = 4;
    static constexpr qreal holdCapSize = 17;
    static constexpr qreal keyCapSize = 16;

private:
    void fillHoldLine();

    LatSettings::ModKey m_modKey;
    QWidget* m_holdLine;
    QHBoxLayout* m_holdLayout;
    QList<OnboardingKeycap*> m_holdCaps;
    QList<OnboardingShortcutLine*> m_lines[2];
};
