#pragma once

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatStepper.h"
#include "SettingsWindow/SettingsFrame.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class LatSymbolView;
class QLineEdit;
class QVariantAnimation;

// The three controls of the Layout page that the settings kit doesn't offer. Each edits one
// value through a binding that the page supplies and shows the binding's value again when
// refresh() is called; refreshing never writes. Only a user's action sets the binding.

// One card of the layout-mode picker: the symbol (13, `accent` when selected, else `muted`),
// the title (Geist 13 medium, `ink`) and at the right end an indicator ("checkmark.circle.fill"
// in `accent` when selected, "circle" in `line` otherwise); below them the detail (Geist 11.5,
// `muted`, wrapping, never cut). 12 in from every side, 6 between the two lines. The card is a
// continuous rounded rectangle of radius 10: filled with `fillStrong` under the pointer unless
// selected, its border 1.5 wide in `accent` when selected, else 1 wide in `line`.
//
// Clicking emits clicked(); the picker decides what is selected. Tab reaches it, Space and
// Return click it; a screen reader sees a radio button named "title. detail", checked while
// selected.
class LayoutModeCard : public QAbstractButton
{
    Q_OBJECT
public:
    LayoutModeCard(const QString& title, const QString& symbol, const QString& detail, bool isSelected,
                   QWidget* parent = nullptr);

    static constexpr int padding = 12;
    static constexpr qreal cornerRadius = 10;

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovering() const { return m_hovering; }
    bool showsFocusRing() const;

    LatSymbolView* symbolView() const { return m_symbol; }
    LatSymbolView* indicatorView() const { return m_indicator; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovering(bool hovering);

    QString m_title;
    QString m_detail;
    bool m_selected = false;
    bool m_hovering = false;
    LatSymbolView* m_symbol;
    LatSymbolView* m_indicator;
};

// The two layout-mode cards side by side, 10 apart, sharing the width equally: "Columns" and
// "Canvas". A click sets the binding to the card's mode, also when it is the mode already (the
// store ignores an unchanged value). A screen reader sees a group named "Layout" holding the
// two cards.
class LayoutModePicker : public QWidget
{
    Q_OBJECT
public:
    struct Option
    {
        LatSettings::LayoutMode mode;
        QString title;
        QString symbol;
        QString detail;
    };
    static const QList<Option>& options();

    static constexpr int spacing = 10;

    explicit LayoutModePicker(LatSettingsBinding<LatSettings::LayoutMode> selection, QWidget* parent = nullptr);

    void refresh();
    const QList<LayoutModeCard*>& cards() const { return m_cards; }

private:
    LatSettingsBinding<LatSettings::LayoutMode> m_selection;
    QList<LayoutModeCard*> m_cards;
};

// One round colour swatch: a 16-wide dot in its colour with a 3-wide margin around it in
// which a 1.5-wide `ink` ring shows the selection (fading in and out with LatTheme::ease).
// The accent's dot carries a small white mark, since it follows the desktop. 2 more on every
// side hold the keyboard focus ring. A screen reader sees a radio button named after the
// colour, checked while selected, with no description; the same name is the tooltip.
class HighlightSwatch : public QAbstractButton
{
    Q_OBJECT
public:
    HighlightSwatch(LatSettings::HighlightColor color, bool isSelected, QWidget* parent = nullptr);

    static constexpr int dotSize = 16;
    static constexpr int ringRoom = 3;
    static constexpr int focusRingRoom = 2;
    static constexpr int side = dotSize + 2 * (ringRoom + focusRingRoom);

    LatSettings::HighlightColor highlightColor() const { return m_color; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // 0 without the ring .. 1 with it, while it fades.
    qreal ringProgress() const { return m_ringProgress; }
    bool showsFocusRing() const;

    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;

private:
    LatSettings::HighlightColor m_color;
    bool m_selected;
    qreal m_ringProgress;
    QVariantAnimation* m_animation;
};

// The focus ring's colours as a row of seven swatches, accent first, 7 apart (between the
// selection rings). A screen reader sees a group named "Color" holding them.
class HighlightColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit HighlightColorPicker(LatSettingsBinding<LatSettings::HighlightColor> selection, QWidget* parent = nullptr);

    // The colour a swatch shows: the desktop's accent (the application palette's Highlight) for
    // accent, else the colour of the case's hex text; a hex text that doesn't read falls back
    // to the accent.
    static QColor color(LatSettings::HighlightColor color);
    // The colour of a "#RRGGBB" text; nothing when it doesn't read as one.
    static std::optional<QColor> colorFromHex(const QString& hex);
    // "Accent color", "Blue", "Purple" …: the tooltip and the name a screen reader hears.
    static QString name(LatSettings::HighlightColor color);

    static constexpr int spacing = 7;

    void refresh();
    const QList<HighlightSwatch*>& swatches() const { return m_swatches; }

private:
    LatSettingsBinding<LatSettings::HighlightColor> m_selection;
    QList<HighlightSwatch*> m_swatches;
};

// A reserved-edge row: a SettingsRow (no caption, no badge, 4 less above and below than a
// plain row) whose trailing control is a number field (56 wide, the number right-aligned in
// the user's locale), "pt" in Geist Mono 11.5 `muted`, and a stepper over 0–400 in steps of 4,
// 8 apart.
//
// The field commits on Return or when it loses the focus after an edit: a whole number
// (however large or negative; the binding clamps) is written, anything else is not, and the
// field shows the binding's value again either way. A field left unedited writes nothing.
class EdgeRow : public SettingsRow
{
    Q_OBJECT
public:
    static constexpr int fieldWidth = 56;
    static constexpr int trailingSpacing = 8;
    static constexpr int verticalTrim = 4;

    EdgeRow(const QString& title, const QString& symbol, LatSettingsBinding<qint64> value, QWidget* parent = nullptr);

    // Shows the binding's value, unless the user is typing in the field.
    void refresh();

    // The number a committed text stands for: a whole number in the user's locale (or plainly
    // written), limited to the range of qint64; nothing for anything else.
    static std::optional<qint64> parse(const QString& text, const QLocale& locale);

    QLineEdit* field() const { return m_field; }
    // The compact kit stepper, with a spin box's keys (Page Up and Page Down step it too).
    LatStepper* stepper() const { return m_stepper; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void commitField();
    void showValue(qint64 value);

    LatSettingsBinding<qint64> m_value;
    QLineEdit* m_field;
    LatStepper* m_stepper;
};
