#pragma once

// The controls that the onboarding pages put in front of the user: the chip picker, the switch,
// the checkbox and the small pill. They hold no settings of their own: a page sets them from
// the store and stores what the user picks.

#include "Core/Design/LatTheme.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QVariantAnimation;

// A row of chips on a `fillStrong` capsule (3 inside, 2 between chips), one per option, sharing
// the width it is given equally (it takes all the width offered) and 26 high. The selected chip
// has a `raised` capsule with a `line` border behind its label (Geist 12 medium, `ink`; the
// others `muted`). A user's choice slides that highlight to the new chip on LatTheme::spring()
// (at once under reduce motion) and emits selectionChanged(); setSelection() from the page
// moves it without a slide and emits nothing. A selection that no option has shows no
// highlight and no chip in `ink`.
//
// Tab reaches it; the arrow keys move the choice (without wrapping; from no choice, Right
// picks the first chip and Left the last), and Space or Return picks the first chip while none
// is selected. To a screen reader a Grouping (named by the page with setAccessibleName) with
// one RadioButton per chip: its label, checked while selected.
class OnboardingChipPicker : public QWidget
{
    Q_OBJECT
public:
    struct Option
    {
        QVariant value;
        QString label;
        // What a screen reader says for the chip when the label is glyphs; empty: the label.
        QString spoken = {};
    };

    OnboardingChipPicker(const QList<Option>& options, const QVariant& selection, QWidget* parent = nullptr);

    const QList<Option>& options() const { return m_options; }
    int count() const { return int(m_options.size()); }
    QVariant selection() const { return m_selection; }
    // The chip whose value is the selection; -1 when none has it.
    int selectedIndex() const { return m_selected; }
    // Shows `value` as the selection, without a slide and without emitting.
    void setSelection(const QVariant& value);

    QRectF chipRect(int index) const;
    // Where the highlight is drawn now (between two chips while it slides); empty when none.
    QRectF highlightRect() const;
    bool isSliding() const;

    static constexpr int padding = 3;
    static constexpr int spacing = 2;
    static constexpr int chipHeight = 26;
    static QFont labelFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user picked another chip (click, key or screen reader).
    void selectionChanged(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class OnboardingChipAccessible;
    // The user picks chip `index`: the highlight slides to it and the signal goes out.
    void choose(int index);
    void placeHighlight(int index, bool slide);
    int chipAt(const QPointF& pos) const;
    int widestLabel() const;
    bool showsFocusRing() const;

    QList<Option> m_options;
    QVariant m_selection;
    int m_selected = -1;
    int m_pressed = -1;
    // The highlight's place as a chip index (fractional while it slides); unused while
    // m_selected is -1.
    qreal m_highlight = 0;
    QVariantAnimation* m_slide;
};

// A switch 34 × 20: a capsule track, `buttonBg` when on and `chip` when off, and a knob inset 2
// on all sides, `buttonInk` when on and `raised` when off, with a 1-pixel `lineSoft` border. A
// user's flip slides the knob on LatTheme::spring() (at once under reduce motion); setChecked()
// from the page puts it in place at once. Its label isn't drawn: to a screen reader it is a
// CheckBox named by the label, checked while on. Tab reaches it; Space, Return and Enter flip
// it; while it has keyboard focus a 2-pixel Highlight ring runs inside the track's edge.
class OnboardingSwitch : public LatHoverButton
{
    Q_OBJECT
public:
    explicit OnboardingSwitch(const QString& label, bool on = false, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    // 0 at the left (off) .. 1 at the right (on), while it slides.
    qreal knobPosition() const { return m_knob; }
    bool isSliding() const;

    static constexpr QSize switchSize{34, 20};
    static constexpr qreal knobInset = 2;

    QSize sizeHint() const override { return switchSize; }
    QSize minimumSizeHint() const override { return switchSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    void changeEvent(QEvent* event) override;

private:
    void moveKnob(bool slide);

    QString m_label;
    qreal m_knob = 0;
    QVariantAnimation* m_slide;
};

// A checkbox: a 15 × 15 box (radius 4), filled `buttonBg` with a `buttonInk` "checkmark"
// symbol (8.5, bold) when on, a clear box with a 1-pixel `line` border when off; 8 to its right
// the label in Geist 12.5 regular, `ink`. It flips without animation. The whole row takes
// clicks. To a screen reader a CheckBox named by the label, checked while on, with the value
// "On" or "Off". Tab reaches it, Space, Return and Enter flip it; with keyboard focus a
// 2-pixel Highlight ring hugs the box (the row keeps 2 pixels of room around it for that).
class OnboardingCheckbox : public LatHoverButton
{
    Q_OBJECT
public:
    explicit OnboardingCheckbox(const QString& label, bool on = false, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QRectF boxRect() const;

    static constexpr qreal boxSide = 15;
    static constexpr qreal boxRadius = 4;
    static constexpr qreal gap = 8;
    static constexpr int ringRoom = 2;
    static QFont labelFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;

private:
    QString m_label;
};

// The Set-up check page's buttons: the kit's pill (primary filled, secondary outlined, hover
// faded with LatTheme::ease) in Geist 12 medium on one line, 12 on each side, exactly 28 high,
// 0.8 while pressed and 0.4 while disabled, pressed or not.
class OnboardingSmallPill : public LatPillButton
{
    Q_OBJECT
public:
    static constexpr LatPillButtonStyle::Metrics metrics{12, 12, 28, true, 0.8, true};

    OnboardingSmallPill(bool primary, const QString& text, QWidget* parent = nullptr);

    bool isPrimary() const { return style().kind == LatPillButtonStyle::Kind::primary; }
};
