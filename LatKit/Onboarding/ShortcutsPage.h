#pragma once

// The practice page: tiling is on, the user presses the five practised shortcuts for real, and
// the page ticks each one off while a small strip of mock windows on a dark panel mirrors the
// move. A row of large key caps shows the shortcut to try next, or the one just pressed.

#include "Core/Settings/LatSettings.h"
#include "Onboarding/ShortcutTrainer.h"
#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QSet>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class OnboardingBlurTitle;
class OnboardingHeader;
class ShortcutsChecklist;
class ShortcutsHero;

class ShortcutsPage : public QWidget
{
    Q_OBJECT
public:
    using Move = TrainingShortcut::Move;

    // `onSkip` leaves the practice for the last page.
    explicit ShortcutsPage(std::function<void()> onSkip, QWidget* parent = nullptr);
    ~ShortcutsPage() override;

    // What the strip shows: its windows, the focused one, and whether it is centred.
    struct Strip
    {
        QList<StripItem> windows;
        int focus = 0;
        bool centered = false;
        friend bool operator==(const Strip&, const Strip&) = default;
    };
    // Four windows, the second focused.
    static Strip initialStrip();
    // The strip after one press of `move` (direction -1, +1, or 0 for one step right), with the
    // width presets in their stored order.
    static Strip applied(Strip strip, Move move, int direction, const QList<double>& presets);

    // How long a press keeps its caps lit.
    static constexpr std::chrono::milliseconds flashDuration{500};
    // What the hero says once every move is done.
    static inline const QString allDoneText = QStringLiteral("All five, nicely done.");
    // What a screen reader is told when `move` is done for the first time, `done` the moves
    // done so far and `next` the one to try now: "Move between windows done, 1 of 5. Next: Move
    // a window.", and after the last "… 5 of 5. All five, nicely done."
    static QString learnedAnnouncement(Move move, const QSet<Move>& done, const std::optional<TrainingShortcut>& next);

    // Applies one recognised press to the strip, on the spring (at once under reduce motion),
    // and lights its caps for half a second.
    void react(Move move, int direction);

    ShortcutTrainer* trainer() const { return m_trainer; }
    const Strip& strip() const { return m_strip; }
    std::optional<Move> flash() const { return m_flash; }
    bool isAllDone() const;
    QString titleText() const;

    OnboardingHeader* header() const { return m_header; }
    OnboardingBlurTitle* title() const { return m_title; }
    QWidget* practicePanel() const { return m_panel; }
    StripIllustration* stripView() const { return m_stripView; }
    QWidget* listeningLine() const { return m_listening; }
    ShortcutsHero* hero() const { return m_hero; }
    ShortcutsChecklist* checklist() const { return m_checklist; }

signals:
    void flashChanged();
    // The last move is done while "Skip", which goes with it, has the focus: whoever holds the
    // page should move the focus somewhere that stays.
    void focusLeavingSkip();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followSettings();
    void refresh();
    bool animates() const;
    void setTitle(const QString& text);
    QWidget* makePanel();

    ShortcutTrainer* m_trainer;
    LatSettings::ModKey m_modKey;
    Strip m_strip;
    std::optional<Move> m_flash;

    OnboardingHeader* m_header;
    OnboardingBlurTitle* m_title;
    QWidget* m_panel = nullptr;
    StripIllustration* m_stripView = nullptr;
    QWidget* m_listening = nullptr;
    ShortcutsHero* m_hero = nullptr;
    ShortcutsChecklist* m_checklist;
};
