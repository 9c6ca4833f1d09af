#pragma once

// Small pieces that the settings pages share: the selectable chip, the compact pill button and
// the labels of column widths. (The status dot is the kit's LatStatusDot.)

#include "Core/Design/LatTheme.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatPillButtonStyle.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QList>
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

// A pop-up menu of choices (the platform's combo box). To a screen reader a combo box named by
// its accessible name (give it its row's title) with the chosen item's text as its value and
// its accessible description as its description; its list of items is its child. (Qt's own
// reading on Linux names a combo box after its current item and leaves it without a value.)
// The value is also its accessible text, which is where Orca reads it. An item whose text has
// glyphs gives its words in Qt::AccessibleTextRole: value and list read those; otherwise key
// glyphs in an item's label are read in words, in the value and in the list, while the menu
// shows them: "⌥ Option" is read "Option", a lone "⌘" "Command". A new choice made while the
// box has the focus is read again (latAccessibleRefocus).
class SettingsPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit SettingsPopUpButton(QWidget* parent = nullptr);

    // What a screen reader hears for a label: each word of key glyphs ("⌃⌥") in words, left
    // out where the label says those words already.
    static QString spokenText(const QString& label);
};

// The compact pill of the settings pages: the kit's pill in Geist 12 medium on one line, 12 on
// each side, exactly 26 high, drawn at 0.75 while pressed (0.4 while disabled), always at its
// own size.
class SettingsPillButtonStyle : public LatPillButtonStyle
{
public:
    using Kind = LatPillButtonStyle::Kind;
    constexpr explicit SettingsPillButtonStyle(Kind kind) : LatPillButtonStyle(kind, LatPillButtonStyle::compact) {}
};

class SettingsPillButton : public LatPillButton
{
    Q_OBJECT
public:
    SettingsPillButton(SettingsPillButtonStyle::Kind kind, const QString& text, QWidget* parent = nullptr);
};

// The short labels of column widths, given as fractions of the screen.
namespace WidthLabel {
// The widths offered as choices: 0.25, 0.33, 0.5, 0.66, 0.75, 0.9, 1.0.
const QList<double>& all();
// "¼" below 0.29, "⅓" below 0.42, "½" below 0.58, "⅔" below 0.7, "¾" below 0.82, "90%" below
// 0.95, else "Full" (also for a value that is no number).
QString label(double fraction);
} // namespace WidthLabel
