#pragma once

#include "Kit/LatHoverButton.h"

#include <QString>
#include <QWidget>

class QVariantAnimation;

// A selectable chip: its label on a capsule 28 high, 10 on each side of a label at least 34
// wide. Selected it is filled with `buttonBg` under a `buttonInk` label and has no border;
// otherwise a `line` border around a clear fill that turns `fillStrong` under the pointer, the
// label in `ink`. A one-character label is in the system font 13 medium, any other in Geist
// Mono 12 medium. Hover and selection changes fade with LatTheme::ease.
//
// Clicking emits clicked() and nothing more: the page decides what is selected and calls
// setSelected(). Tab reaches it, Space, Return and Enter click it; to a screen reader it is
// named after its label and checked while selected: a radio button, or a check box when it is
// one of a set where several can be chosen at once (setSelectsMany).
class SettingsChip : public LatHoverButton
{
    Q_OBJECT
public:
    SettingsChip(const QString& label, bool isSelected, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // One of a set where several chips can be selected together (a check box, not a radio).
    bool selectsMany() const { return m_selectsMany; }
    void setSelectsMany(bool many) { m_selectsMany = many; }

    static constexpr int chipHeight = 28;
    static constexpr int minimumLabelWidth = 34;
    static constexpr int padding = 10;
    // The font a label is drawn in.
    static QFont fontFor(const QString& label);

    // 0 unselected .. 1 selected, while it fades.
    qreal selectionProgress() const { return m_selectionProgress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_selected;
    bool m_selectsMany = false;
    qreal m_selectionProgress;
    QVariantAnimation* m_selectionAnimation;
};
