#pragma once

#include "Kit/LatLabel.h"
#include "SettingsWindow/SettingsBadge.h"

#include <QWidget>

class QSpacerItem;
class LatSymbolView;
class QHBoxLayout;

// One row of a group card, left to right, vertically centred, 12 apart: the symbol (when
// there is one; 13, `muted`, in a frame 20 wide), the title (Geist 13 medium, `ink`) with the
// badge 7 beside it and the caption (Geist 11.5, `muted`; wraps, when there is one) 3 below
// it, room of at least 12, and the trailing control at the right end. 11 above and below the
// content, at least 48 high; a taller content makes the row taller.
class SettingsRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 12;
    static constexpr int verticalPadding = 11;
    static constexpr int minimumRowHeight = 48;
    static constexpr int symbolFrameWidth = 20;
    static constexpr int titleBadgeSpacing = 7;
    static constexpr int captionSpacing = 3;

    SettingsRow(const QString& title, const QString& caption = {}, const QString& symbol = {},
                const QString& badge = {}, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QString caption() const;
    // An empty caption removes it.
    void setCaption(const QString& caption);
    QString badge() const;
    // An empty badge removes it.
    void setBadge(const QString& badge);
    // Replaces the trailing control (nullptr: none); the row owns it and deletes the old one.
    void setTrailing(QWidget* trailing);
    // Hidden, the trailing control leaves no room before it: the texts take the whole row.
    void setTrailingShown(bool shown);
    QWidget* trailing() const { return m_trailing; }

    LatLabel* titleText() const { return m_title; }
    LatLabel* captionText() const { return m_caption; }
    // Null until the row has had a badge.
    SettingsBadge* badgeView() const { return m_badge; }
    LatSymbolView* symbolView() const { return m_symbol; }

private:
    QHBoxLayout* m_layout;
    LatSymbolView* m_symbol = nullptr;
    LatLabel* m_title;
    QHBoxLayout* m_titleLine = nullptr;
    SettingsBadge* m_badge = nullptr;
    LatLabel* m_caption;
    QSpacerItem* m_trailingRoom;
    QWidget* m_trailing = nullptr;
};
