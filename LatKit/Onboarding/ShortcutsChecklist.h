#pragma once

#include "Core/Settings/LatSettings.h"
#include "Onboarding/ShortcutTrainer.h"

#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>

class OnboardingKeycap;
class PracticeLine;
class ShortcutsChecklistRow;

// The checklist beside the panel: "Hold <modifier caps> · then … n / 5", a hairline, and one
// row per practised shortcut, each followed by a hairline.
class ShortcutsChecklist : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutsChecklist(LatSettings::ModKey modKey, QWidget* parent = nullptr);

    static constexpr qreal holdCapSize = 18;

    // Rebuilds the caps of the Hold line for another modifier set.
    void setModKey(LatSettings::ModKey modKey);
    void setProgress(const QSet<TrainingShortcut::Move>& done, std::optional<TrainingShortcut::Move> current,
                     std::optional<TrainingShortcut::Move> flash, bool animated);

    // "n / 5"; a screen reader hears "n of 5 done".
    QString counterText() const;
    // "n of 5".
    static QString spokenCount(int done);
    QList<OnboardingKeycap*> holdCaps() const;
    const QList<ShortcutsChecklistRow*>& rows() const { return m_rows; }
    ShortcutsChecklistRow* row(TrainingShortcut::Move move) const;

private:
    void buildHoldCaps();

    LatSettings::ModKey m_modKey;
    QWidget* m_holdCaps;
    PracticeLine* m_counter;
    QList<ShortcutsChecklistRow*> m_rows;
};
