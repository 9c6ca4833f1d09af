#pragma once

#include "Kit/LatStepper.h"
#include "SettingsWindow/SettingsDisabledFade.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsToggleRow.h"

#include <QString>
#include <QWidget>
#include <array>

class QVariantAnimation;
class SettingsDisabledFade;

// The picture on the Workspaces card: rows of windows stacked one above the other on a dark
// panel (184 × 120, radius 14). The front row shows four mock windows, the rows behind it
// fainter bars; at most four rows are drawn, one while workspaces are off. A line at the top
// names the workspace ("Workspace 1 / 4" or "One row") and, from five workspaces on, how many
// more there are than rows drawn ("+5"). When the count or the switch changes while it is on
// screen, rows that come fade in from 6 above and rows that go fade out upwards while the rest
// move to their new places, over LatTheme::ease (at once with reduce motion or while hidden).
// It only draws: no input, and a screen reader doesn't see it.
class WorkspaceRowsIllustration : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize frameSize{184, 120};
    static constexpr qreal cornerRadius = 14;
    static constexpr int maximumRows = 4;
    static constexpr qreal rowSpacing = 6;
    static constexpr qreal tileSpacing = 3;
    static constexpr qreal topInset = 14;
    static constexpr qreal slide = 6;

    explicit WorkspaceRowsIllustration(QWidget* parent = nullptr);

    // Shows `count` workspaces, on or off; moves to it when `animated` and the picture is on
    // screen with motion allowed, else at once.
    void setState(qint64 count, bool enabled, bool animated);
    qint64 count() const { return m_count; }
    bool workspacesEnabled() const { return m_enabled; }

    // What the state draws: rows (1 off, else the count within 1…4), the label and the extra
    // text at the right (empty when there is none).
    static int rowsFor(qint64 count, bool enabled);
    static QString labelFor(qint64 count, bool enabled);
    static QString extraFor(qint64 count, bool enabled);
    // The width of tile `w` of row `r`.
    static qreal tileWidth(int row, int tile);
    // The row's height: 30 for the front row, 11 behind it.
    static qreal rowHeight(int row);

    int rowsDrawn() const { return rowsFor(m_count, m_enabled); }
    // Where row `r` is drawn now: its top edge and its opacity (0 while it isn't there).
    qreal rowTop(int row) const { return m_rows[size_t(row)].current.y; }
    qreal rowOpacity(int row) const { return m_rows[size_t(row)].current.opacity; }
    bool isAnimating() const;

    QSize sizeHint() const override { return frameSize; }
    QSize minimumSizeHint() const override { return frameSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Place
    {
        qreal y = 0;
        qreal opacity = 0;
    };
    struct Row
    {
        Place from, current, to;
    };
    void land();

    qint64 m_count = 4;
    bool m_enabled = true;
    std::array<Row, maximumRows> m_rows;
    QVariantAnimation* m_animation;
};

// The Workspaces page: an intro card (the rows picture beside a title and a body naming the
// workspace shortcuts with the current modifier glyphs and count) and the group "Workspaces":
// the switch, the count with its stepper and the automatic-creation switch, the last two
// dimmed and disabled while workspaces are off. Every control writes one field through the
// shared store and everything follows every change of the store; filling writes nothing. A
// count stored outside 1…9 is shown as stored.
class WorkspacesPage : public SettingsPage
{
    Q_OBJECT
public:
    // The range of the count's stepper.
    static constexpr qint64 countMinimum = 1;
    static constexpr qint64 countMaximum = 9;

    explicit WorkspacesPage(QWidget* parent = nullptr);

    // The card's body for a modifier and count.
    static QString bodyText(LatSettings::ModKey modKey, qint64 count);

    WorkspaceRowsIllustration* illustration() const { return m_illustration; }
    LatLabel* cardTitle() const { return m_title; }
    LatLabel* cardBody() const { return m_body; }
    SettingsToggleRow* enabledRow() const { return m_enabledRow; }
    SettingsRow* countRow() const { return m_countRow; }
    LatLabel* countText() const { return m_countText; }
    // The count's arrows, the upper one adding a workspace and the lower one taking one away,
    // within countMinimum…countMaximum.
    LatStepper* stepper() const { return m_stepper; }
    SettingsToggleRow* autoCreateRow() const { return m_autoCreateRow; }
    // The count row and the automatic-creation switch, which only apply while workspaces are on.
    QWidget* countBlock() const { return m_block; }
    // The block's opacity now: 0.45 while workspaces are off, 1 while they are on.
    qreal blockOpacity() const;

private:
    void refresh();

    WorkspaceRowsIllustration* m_illustration;
    LatLabel* m_title;
    LatLabel* m_body;
    SettingsToggleRow* m_enabledRow;
    SettingsRow* m_countRow;
    LatLabel* m_countText;
    LatStepper* m_stepper;
    SettingsToggleRow* m_autoCreateRow;
    QWidget* m_block;
    SettingsDisabledFade* m_blockFade;
};

QWidget* latWorkspacesPage();
