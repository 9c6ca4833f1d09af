#pragma once

#include "Onboarding/ShortcutTrainer.h"

#include <QList>
#include <QWidget>

class OnboardingKeycap;
class PracticeLine;
class PracticeStateMark;

// One row of the checklist: the state mark, the title over the detail (with " · also " and
// the alternate), and the shortcut's own caps (22, lit while it is the one just pressed); the
// current row sits on `fillStrong`. To a screen reader a ListItem named by the title, described
// by the detail, checked when done, with the caps as its children.
class ShortcutsChecklistRow : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutsChecklistRow(const TrainingShortcut& shortcut, QWidget* parent = nullptr);

    static constexpr qreal capSize = 22;
    // The detail line: the detail, then " · also " and the alternate when there is one.
    static QString detailText(const TrainingShortcut& shortcut);

    const TrainingShortcut& shortcut() const { return m_shortcut; }
    void setState(bool done, bool current, bool lit, bool animated);
    bool isDone() const { return m_done; }
    bool isCurrent() const { return m_current; }

    PracticeStateMark* mark() const { return m_mark; }
    PracticeLine* titleLine() const { return m_title; }
    PracticeLine* detailLine() const { return m_detail; }
    const QList<OnboardingKeycap*>& caps() const { return m_caps; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TrainingShortcut m_shortcut;
    bool m_done = false;
    bool m_current = false;
    QWidget* m_markPlace;
    PracticeStateMark* m_mark;
    PracticeLine* m_title;
    PracticeLine* m_detail;
    QList<OnboardingKeycap*> m_caps;
};
