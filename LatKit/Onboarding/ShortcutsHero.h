#pragma once

#include "Core/Settings/LatSettings.h"
#include "Onboarding/ShortcutTrainer.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class OnboardingKeycap;
class PracticeLine;
class PracticeSwap;

// The hero of the practice panel, 118 high: the caps of one shortcut (38 each, lit while it is
// the one just pressed) over "Try: <title>" and the "Skip" link; or, with no shortcut, the
// check mark and "All five, nicely done." coming in. A change of shortcut swaps the caps with
// a fade and rise.
class ShortcutsHero : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutsHero(std::function<void()> onSkip, QWidget* parent = nullptr);

    static constexpr int heroHeight = 118;
    static constexpr qreal capSize = 38;

    // Shows `shortcut` under `modKey`, its caps lit or not; none: the all-done message.
    void present(const std::optional<TrainingShortcut>& shortcut, bool lit, LatSettings::ModKey modKey, bool animated);

    std::optional<TrainingShortcut::Move> shownMove() const { return m_move; }
    bool showsAllDone() const { return !m_move.has_value() && m_block != nullptr; }
    // The caps of the shortcut shown; none with the all-done message.
    QList<OnboardingKeycap*> caps() const;
    // "Try: <title>"; empty with the all-done message.
    QString tryText() const;
    // Null with the all-done message.
    QAbstractButton* skipButton() const { return m_skip; }
    bool isSwapping() const;

private:
    QWidget* makeShortcutBlock();
    QWidget* makeDoneBlock();
    QWidget* makeCaps(const TrainingShortcut& shortcut, LatSettings::ModKey modKey, bool lit);

    std::function<void()> m_onSkip;
    PracticeSwap* m_swap;
    QPointer<QWidget> m_block;
    QPointer<PracticeSwap> m_capsSwap;
    QPointer<PracticeLine> m_tryLine;
    QPointer<QAbstractButton> m_skip;
    std::optional<TrainingShortcut::Move> m_move;
    QList<QString> m_legends;
};
