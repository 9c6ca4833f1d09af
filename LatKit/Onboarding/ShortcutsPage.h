#pragma once

// The practice page: tiling is on, the user presses the five practised shortcuts for real, and
// the page ticks each one off while a small strip of mock windows on a dark panel mirrors the
// move. A row of large key caps shows the shortcut to try next, or the one just pressed.

#include "Core/Settings/LatSettings.h"
#include "Onboarding/ShortcutTrainer.h"
#include "Onboarding/StripIllustration.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class LatLabel;
class OnboardingBlurTitle;
class OnboardingHeader;
class OnboardingKeycap;
class OnboardingStatusDot;
class QVariantAnimation;

// One line of text in one font and token colour, cut with "…" when it is given less width than
// it needs. To a screen reader a StaticText with the whole text.
class PracticeLine : public QWidget
{
    Q_OBJECT
public:
    PracticeLine(const QString& text, const QFont& font, const LatColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    LatColor color() const { return m_color; }
    void setColor(const LatColor& color);
    void setUnderlined(bool underlined);
    // Whether the whole text fits the width it has.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    LatColor m_color;
};

// Holds one view at a time, centred. A new view fades in while rising from `rise` pixels below
// its place, the one it replaces fades out and goes; without animation they swap at once. The
// motion is the kit's spring.
class PracticeSwap : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeSwap(QWidget* parent = nullptr);
    ~PracticeSwap() override;

    QWidget* content() const { return m_content; }
    // Takes `view` over.
    void setContent(QWidget* view, qreal rise, bool animated);
    // Whether a view is still coming in or going.
    bool isSwapping() const;
    // Ends every motion at once: views coming in are in place, views going are gone.
    void finish();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Motion
    {
        qreal rise = 0;
        qreal progress = 1; // 0 .. 1 of the way in; a leaving view goes back to 0
        bool leaving = false;
        QVariantAnimation* animation = nullptr;
    };

    void animate(QWidget* view, qreal to);
    void settle(QWidget* view);
    void place(QWidget* view);

    QPointer<QWidget> m_content;
    QHash<QWidget*, Motion> m_motions;
};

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

// The 22 × 22 mark (drawn with 2 to spare on each side) at the head of a checklist row: a ring (accent when current,
// else line), an accent disc that grows in when the move is done with a white check mark on it, and a small accent dot
// while current and not done. Done changes move on a bouncy spring (response 0.4 s, damping 0.6), or at once under
// reduce motion. Drawn for its row, which speaks for it.
class PracticeStateMark : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeStateMark(QWidget* parent = nullptr);

    static constexpr int side = 22;
    // Room on every side for the disc, whose spring carries it a little past full size.
    static constexpr int bleed = 2;

    void setState(bool done, bool current, bool animated);
    bool isDone() const { return m_done; }
    bool isCurrent() const { return m_current; }
    // 0 not done .. 1 done, while it moves (the spring may pass 1 on the way).
    qreal doneAmount() const { return m_amount; }
    bool isAnimating() const;

    QSize sizeHint() const override { return {side + 2 * bleed, side + 2 * bleed}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_done = false;
    bool m_current = false;
    qreal m_amount = 0;
    QVariantAnimation* m_animation;
};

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
