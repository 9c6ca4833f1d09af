#pragma once

// The onboarding's style page ("Pick your style."): five rows of controls for the settings that
// shape how tiling feels (width of new windows, gaps, animation, shortcut modifiers, trackpad
// swipe), each writing the store at once, beside a dark preview of the row of windows and the
// reference card of the default shortcuts for the chosen modifiers.

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"
#include "Onboarding/StyleWidthCard.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <chrono>

class OnboardingChipPicker;
class OnboardingLoopTicker;
class OnboardingShortcutSheet;
class OnboardingSwitch;
class StripIllustration;
class StyleRowNote;
class StyleWidthPicker;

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
