#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QVariantAnimation;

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
