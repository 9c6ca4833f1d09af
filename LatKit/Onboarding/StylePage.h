#pragma once

// The onboarding's style page ("Pick your style."): five rows of controls for the settings that
// shape how tiling feels (width of new windows, gaps, animation, shortcut modifiers, trackpad
// swipe), each writing the store at once, beside a dark preview of the row of windows and the
// reference card of the default shortcuts for the chosen modifiers.

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"
#include "Kit/LatHoverButton.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <chrono>

class LatLabel;
class OnboardingChipPicker;
class OnboardingLoopTicker;
class OnboardingShortcutSheet;
class OnboardingSwitch;
class QVariantAnimation;
class StripIllustration;

// One width card's choice: a value of `defaultColumnWidth` and its label.
struct StyleWidthOption
{
    double value = 0.5;
    QString label;

    friend bool operator==(const StyleWidthOption&, const StyleWidthOption&) = default;
};

// One width card: a glyph of the width (a 26 × 15 frame with a bar value × 22 wide, at least 4)
// and the label (Geist 12 medium), centred, 32 high and as wide as it is given; a `lineSoft`
// border (radius 10) over everything. Its fill and the selected card's highlight are drawn by
// the picker behind it, so the highlight can slide between cards. `emphasis` (0..1) is how much
// of the selected look the glyph and label have: the picker raises it as the highlight arrives.
// To a screen reader a RadioButton named "<label> width" in words ("Half width"), checked and
// selected while selected.
class StyleWidthCard : public LatHoverButton
{
    Q_OBJECT
public:
    explicit StyleWidthCard(const StyleWidthOption& option, QWidget* parent = nullptr);

    const StyleWidthOption& option() const { return m_option; }
    bool isSelected() const { return m_selected; }
    qreal emphasis() const { return m_emphasis; }

    static constexpr int cardHeight = 32;
    static constexpr qreal cornerRadius = 10;
    static constexpr QSizeF glyphSize{26, 15};
    static constexpr int spacing = 6;
    static QFont labelFont();
    // The glyph's bar for a width value: value × 22 wide (at least 4), 11 high, inset 2.
    static QRectF barRect(const QRectF& glyph, double value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    friend class StyleWidthPicker;
    void setSelected(bool selected);
    void setEmphasis(qreal emphasis);

    StyleWidthOption m_option;
    bool m_selected = false;
    qreal m_emphasis = 0;
};

// The three width cards side by side, 6 apart, sharing the width equally. A card's click emits
// widthChosen() with its value (also for the selected card: a width set elsewhere, say 0.58,
// becomes the card's own) and slides the highlight to it on LatTheme::spring() (at once under
// reduce motion or while hidden); setSelectedIndex() from the page puts it in place at once and
// leaves a slide to the same card running. A Grouping named "New windows" to a screen reader.
class StyleWidthPicker : public QWidget
{
    Q_OBJECT
public:
    StyleWidthPicker(const QList<StyleWidthOption>& options, int selectedIndex, QWidget* parent = nullptr);

    const QList<StyleWidthCard*>& cards() const { return m_cards; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // Where the highlight is drawn now, in the picker's coordinates.
    QRectF highlightRect() const;
    bool isSliding() const;

signals:
    void widthChosen(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(int index);
    void place(int index, bool slide);
    void setHighlight(qreal position);

    QList<StyleWidthCard*> m_cards;
    int m_selected = 0;
    qreal m_highlight = 0; // a card index, fractional while it slides
    QVariantAnimation* m_slide;
};

// A short note under a row's label: Geist 10 medium on one line, in a colour token that the
// page may change with the text. A screen reader reads it in words ("Control Option
// recommended").
class StyleRowNote : public QWidget
{
    Q_OBJECT
public:
    StyleRowNote(const QString& text, const LatColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    LatColor color() const { return m_color; }
    void setNote(const QString& text, const LatColor& color);

    static QFont noteFont();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    LatColor m_color;
};

class StylePage : public QWidget
{
    Q_OBJECT
public:
    StylePage(QWidget* parent = nullptr);

    // The rules, pure.

    // ½, ⅔ and Full: 0.5, 0.66 and 1.0.
    static const QList<StyleWidthOption>& widthOptions();
    // The order of the shortcut-key chips: ⌃⌥, ⌥, ⌘⌥.
    static const QList<LatSettings::ModKey>& modKeyOrder();
    // The card nearest to `defaultColumnWidth`; on a tie the earlier card.
    static int selectedWidthIndex(double defaultColumnWidth);
    static StyleWidthOption selectedWidth(double defaultColumnWidth);
    // "Recommended" for ⌃⌥, else "⌃⌥ recommended".
    static QString shortcutKeyNote(LatSettings::ModKey modKey);
    // "<fingers>-finger swipe" while the swipe is on, else "Swipe off".
    static QString trackpadNote(bool swipeEnabled, qint64 swipeFingers);
    // `accent` for exactly "Recommended", `muted` otherwise.
    static LatColor noteColor(const QString& note);
    // The preview's own gap scale: 0, 4, 9.
    static qreal previewPadding(LatSettings::PaddingPreset padding);
    // The preview's motion: none for off, springs for smooth and snappy.
    static const LatMotion* previewAnimation(LatSettings::AnimationSpeed speed);

    static constexpr int windowCount = 5;
    static constexpr std::chrono::milliseconds tickInterval{1500};
    static constexpr int columnWidth = 318;
    static constexpr int labelWidth = 104;
    static constexpr int rowMinimumHeight = 46;
    static constexpr int stripHeight = 78;
    static constexpr qreal viewportRatio = 0.78;

    // State and parts.

    int focus() const { return m_focus; }
    int direction() const { return m_direction; }
    // The preview's step: nothing under reduce motion; otherwise the focus bounces along the
    // five windows (0 … 4 … 0).
    void tick();

    StyleWidthPicker* widthPicker() const { return m_widthPicker; }
    OnboardingChipPicker* gapsPicker() const { return m_gaps; }
    OnboardingChipPicker* animationPicker() const { return m_animation; }
    OnboardingChipPicker* modKeyPicker() const { return m_modKey; }
    OnboardingSwitch* swipeSwitch() const { return m_swipe; }
    StyleRowNote* modKeyNote() const { return m_modKeyNote; }
    StyleRowNote* trackpadNoteView() const { return m_trackpadNote; }
    QWidget* controls() const { return m_controls; }
    QWidget* preview() const { return m_preview; }
    StripIllustration* strip() const { return m_strip; }
    OnboardingShortcutSheet* sheet() const { return m_sheet; }
    OnboardingLoopTicker* ticker() const { return m_ticker; }

private:
    QWidget* buildControls();
    QWidget* buildPreview();
    // Shows the store's settings in every control, the notes and the preview.
    void refresh();

    int m_focus = 0;
    int m_direction = 1;
    QWidget* m_controls = nullptr;
    QWidget* m_preview = nullptr;
    StyleWidthPicker* m_widthPicker = nullptr;
    OnboardingChipPicker* m_gaps = nullptr;
    OnboardingChipPicker* m_animation = nullptr;
    OnboardingChipPicker* m_modKey = nullptr;
    OnboardingSwitch* m_swipe = nullptr;
    StyleRowNote* m_modKeyNote = nullptr;
    StyleRowNote* m_trackpadNote = nullptr;
    StripIllustration* m_strip = nullptr;
    OnboardingShortcutSheet* m_sheet = nullptr;
    OnboardingLoopTicker* m_ticker = nullptr;
};
