#pragma once

#include "SettingsWindow/SensitivitySlider.h"
#include "SettingsWindow/SettingsDisabledFade.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsToggleRow.h"
#include "SettingsWindow/SpacesConflictWarning.h"

#include <QList>
#include <QString>
#include <QWidget>

class LatSegmentedPicker;
class QComboBox;
class SettingsDisabledFade;
class SettingsRevealSlot;

// The Gestures page: the trackpad swipe (on or off; fingers, direction and sensitivity,
// dimmed and disabled while the swipe is off) and the scroll wheel's modifier key. Every
// control writes one field through the shared store and follows every change of the store,
// wherever it was made; filling the controls writes nothing. Values a hand-edited file may
// hold out of range are shown clamped and left in the file as they are until the user
// changes the control.
class GesturesPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit GesturesPage(QWidget* parent = nullptr);

    // The scroll-wheel modifier's choices, as (stored value, label, spoken) triples: the six
    // fixed ones and, when `stored` is none of them (case-sensitive), a seventh that is `stored`
    // itself. `spoken` is the label in words, what a screen reader says for its glyphs.
    struct ModifierOption
    {
        QString value;
        QString label;
        QString spoken;
        friend bool operator==(const ModifierOption&, const ModifierOption&) = default;
    };
    static QList<ModifierOption> modifierOptions(const QString& stored);

    // The sensitivity shown for a stored value: clamped to 0.1–2.0; a value that is no number
    // shows the default.
    static double displayedSensitivity(double stored);
    // "%.2f×" of the displayed sensitivity.
    static QString sensitivityText(double stored);

    SettingsToggleRow* swipeRow() const { return m_swipeRow; }
    // The rows that only apply while the swipe is on.
    QWidget* swipeBlock() const { return m_block; }
    LatSegmentedPicker* fingersPicker() const { return m_fingers; }
    SpacesConflictWarning* warning() const { return m_warning; }
    LatSegmentedPicker* directionPicker() const { return m_direction; }
    SensitivitySlider* sensitivitySlider() const { return m_slider; }
    LatLabel* sensitivityLabel() const { return m_sensitivityLabel; }
    QComboBox* modifierPicker() const { return m_modifier; }

    // What a screen reader is told when the warning appears: its title and its explanation.
    QString spokenWarning() const;
    // Whether the warning is meant to be shown (it may still be sliding in or out).
    bool warningWanted() const { return m_warningWanted; }
    // 0 hidden .. 1 fully in place, while it slides.
    qreal warningProgress() const;
    // The block's opacity now: 0.45 while the swipe is off, 1 while it is on.
    qreal blockOpacity() const;

private:
    void refresh();
    void showWarning(bool shown, bool animated);
    void dimBlock(bool dimmed, bool animated);

    SettingsToggleRow* m_swipeRow;
    QWidget* m_block;
    LatSegmentedPicker* m_fingers;
    SettingsRevealSlot* m_warningSlot;
    SpacesConflictWarning* m_warning;
    LatSegmentedPicker* m_direction;
    SensitivitySlider* m_slider;
    LatLabel* m_sensitivityLabel;
    QComboBox* m_modifier;
    QList<ModifierOption> m_shownOptions;
    bool m_warningWanted = false;
    SettingsDisabledFade* m_blockFade;
};

QWidget* latGesturesPage();
