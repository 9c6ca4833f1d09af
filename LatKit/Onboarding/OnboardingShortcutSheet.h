#pragma once

// The compact card of eleven everyday tiling shortcuts for one modifier set, drawn for a dark
// panel: a "Hold ⟨caps⟩ then" line and two columns of a label and the keys to press with it.

#include "Core/Settings/LatSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class OnboardingKeycap;
class QHBoxLayout;

namespace OnboardingShortcutReference {
struct Row
{
    QString label;
    // One key cap each; never the modifiers, which the sheet shows once in its first line.
    QStringList keys;

    bool operator==(const Row&) const = default;
};
// The eleven rows, in order ("Focus" … "Workspaces"); labels are unique.
const QList<Row>& all();
} // namespace OnboardingShortcutReference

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
