#pragma once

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
