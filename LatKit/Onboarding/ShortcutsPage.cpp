/*
 * Runs the practice page: it owns a ShortcutTrainer, a strip illustration that plays each
 * recognised move, the hero and the checklist. A recognised press goes from pressCountChanged to
 * react, which applies the move to the page's strip model, starts a flash of that shortcut and
 * calls refresh. doneChanged calls refresh and announces progress. refresh is the one place that
 * derives the title, the checklist state and the hero's shortcut from the trainer's progress, the
 * flash and the modifier set. Showing the page starts the engine and the trainer; hiding it stops
 * only the trainer.
 */
#include "Onboarding/ShortcutsPage.h"

#include "Core/Design/LatTheme.h"
#include "Core/Engine/EngineController.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatLayouts.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingPanel.h"
#include "Onboarding/OnboardingPanelRule.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/PracticeLine.h"
#include "Onboarding/ShortcutTrainer.h"
#include "Onboarding/ShortcutsChecklist.h"
#include "Onboarding/ShortcutsHero.h"
#include "Onboarding/StripIllustration.h"
#include "Platform/ReduceMotion.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QList>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

using Move = TrainingShortcut::Move;

bool reduceMotion() { return LatReduceMotionService::shared().isOn(); }

// Falls back to the first shortcut for a move without an entry, so callers always get a reference.
const TrainingShortcut& shortcutFor(Move move)
{
    for (const TrainingShortcut& shortcut : TrainingShortcut::all()) {
        if (shortcut.move() == move)
            return shortcut;
    }
    return TrainingShortcut::all().first();
}

} // namespace

namespace {
const QString learnTitle = QStringLiteral("Learn five moves.");
const QString doneTitle = QStringLiteral("You've got the moves.");
} // namespace

ShortcutsPage::ShortcutsPage(std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent)
    , m_trainer(new ShortcutTrainer(this))
    , m_modKey(LatSettingsStore::shared().settings().modKey)
    , m_strip(initialStrip())
    , m_header(new OnboardingHeader(OnboardingPage::shortcuts, learnTitle,
                                    QStringLiteral("Tiling is on. Press each shortcut for real and watch it tick off."),
                                    32, this))
    , m_title(m_header->title())
    , m_checklist(new ShortcutsChecklist(m_modKey, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addSpacing(20);

    auto* practice = new QHBoxLayout;
    practice->setContentsMargins(0, 0, 0, 0);
    practice->setSpacing(26);
    // The hero must exist before makePanel, which moves it into the panel.
    m_hero = new ShortcutsHero(std::move(onSkip));
    practice->addWidget(makePanel(), 0, Qt::AlignTop);
    practice->addWidget(m_checklist, 1, Qt::AlignTop);
    column->addLayout(practice);
    column->addStretch(1);

    onboardingRise(m_checklist, 0.3, 12, 1);

    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, &ShortcutsPage::followSettings);
    // Every recognised press plays on the strip, repeats of done moves included.
    connect(m_trainer, &ShortcutTrainer::pressCountChanged, this, [this] {
        if (const std::optional<Move> move = m_trainer->lastPressed())
            react(*move, m_trainer->lastDirection());
    });
    connect(m_trainer, &ShortcutTrainer::doneChanged, this, [this] {
        refresh();
        // "Skip" goes with the last move: a focus left on it would fall to whatever Qt picks.
        // The window moves it now, and what the focus then reads (the page's new title) is the
        // news: an announcement as well would cut it short.
        if (isAllDone() && m_hero->skipButton() && m_hero->skipButton()->hasFocus()) {
            // Lets the window move the focus. If it moved, the focused title speaks and no
            // announcement follows; if it stayed on Skip, the announcement goes out as usual.
            emit focusLeavingSkip();
            if (!m_hero->skipButton()->hasFocus())
                return;
        }
        // The tick and the count are drawn where the user isn't looking from the keyboard: a
        // screen reader says them, and what comes next.
        if (const std::optional<Move> move = m_trainer->lastPressed())
            latAccessibleAnnounce(this, learnedAnnouncement(*move, m_trainer->done(), m_trainer->current()));
    });
    // Sets the first title, checklist and hero before any press.
    refresh();
}

QString ShortcutsPage::learnedAnnouncement(Move move, const QSet<Move>& done,
                                           const std::optional<TrainingShortcut>& next)
{
    // Example: with three done and another move next, this reads "<title> done, 3 of 5. Next:
    // <next title>."; with nothing next it ends with allDoneText instead.
    QString text = shortcutFor(move).title() + QStringLiteral(" done, ")
                   + ShortcutsChecklist::spokenCount(int(done.size())) + QStringLiteral(".");
    if (next)
        text += QStringLiteral(" Next: ") + next->title() + QStringLiteral(".");
    else
        text += QStringLiteral(" ") + allDoneText;
    return text;
}

ShortcutsPage::~ShortcutsPage() = default;

QWidget* ShortcutsPage::makePanel()
{
    m_panel = new QWidget(this);
    m_panel->setFixedWidth(286);
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The strip with its padding, and the Listening line over its top-left corner.
    auto* stage = new QWidget(m_panel);
    auto* stageColumn = new QVBoxLayout(stage);
    stageColumn->setContentsMargins(0, 34, 0, 12);
    StripIllustration::Params params;
    params.windows = m_strip.windows;
    params.focusedIndex = m_strip.focus;
    params.padding = 5;
    params.viewportRatio = 0.74;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = m_strip.centered;
    m_stripView = new StripIllustration(params, stage);
    m_stripView->setAnimation(&LatTheme::spring());
    m_stripView->setFixedHeight(96);
    stageColumn->addWidget(m_stripView);

    // The dot's ring spreads past the dot: the line keeps room for it on every side.
    constexpr int ringRoom = 4;
    m_listening = new QWidget(stage);
    auto* listening = latRowLayout(m_listening, 6);
    listening->setContentsMargins(ringRoom, ringRoom, ringRoom, ringRoom);
    listening->addWidget(new OnboardingStatusDot(OnboardingPanel::success, true, 6, m_listening), 0, Qt::AlignVCenter);
    listening->addWidget(new PracticeLine(QStringLiteral("Listening"), LatTheme::mono(9.5, QFont::Medium),
                                          LatTheme::panelMuted, m_listening),
                         0, Qt::AlignVCenter);
    m_listening->adjustSize();
    // The line's content lands 14 across and 12 down in the stage; the ring room is taken off the
    // position to offset the margins.
    m_listening->move(14 - ringRoom, 12 - ringRoom);
    column->addWidget(stage);

    column->addWidget(new OnboardingPanelRule(m_panel));
    // The hero was made without a parent in the constructor; it joins the panel here.
    m_hero->setParent(m_panel);
    column->addWidget(m_hero);

    latPanel(m_panel, 18);
    onboardingRise(m_panel, 0.35, 40, 0.97);
    return m_panel;
}

ShortcutsPage::Strip ShortcutsPage::initialStrip()
{
    // Four windows, focus on the second, not centred; only the third is wider than half.
    return {{{0, 0.5, 0}, {1, 0.5, 1}, {2, 0.66, 2}, {3, 0.5, 3}}, 1, false};
}

ShortcutsPage::Strip ShortcutsPage::applied(Strip strip, Move move, int direction, const QList<double>& presets)
{
    // A move without a direction counts as a step right.
    const int step = direction != 0 ? direction : 1;
    const int last = int(strip.windows.size()) - 1;
    // Center only sets the flag and changes nothing else; every other move clears it first.
    if (move == Move::center) {
        strip.centered = true;
        return strip;
    }
    strip.centered = false;
    // The focus may lie outside the windows; moves that need a focused window then do nothing.
    const bool hasFocus = strip.focus >= 0 && strip.focus <= last;
    switch (move) {
    // Example: focus 1 with step -1 gives 0; at 0 it stays 0, and with no windows the range
    // collapses to 0.
    case Move::focus: strip.focus = std::clamp(strip.focus + step, 0, std::max(last, 0)); break;
    case Move::move: {
        const int target = strip.focus + step;
        // Example: focus 1 with step +1 swaps windows 1 and 2, and the focus follows to 2; at the
        // last window a step right does nothing.
        if (hasFocus && target >= 0 && target <= last) {
            strip.windows.swapItemsAt(strip.focus, target);
            strip.focus = target;
        }
        break;
    }
    case Move::cycleWidth: {
        if (presets.isEmpty() || !hasFocus)
            break;
        double& width = strip.windows[strip.focus].width;
        // Takes the first preset, in list order, wider than the width by more than 0.01, else
        // wraps to the first. Example: presets 0.5, 0.66, 1.0 and width 0.66 give 1.0; width 1.0
        // finds none and goes back to 0.5.
        const auto next = std::find_if(presets.cbegin(), presets.cend(), [&](double p) { return p > width + 0.01; });
        width = next != presets.cend() ? *next : presets.first();
        break;
    }
    case Move::fill:
        if (hasFocus) {
            double& width = strip.windows[strip.focus].width;
            // Toggles: a full window (0.99 or more) goes back to 0.5, and any other width fills to
            // 1.0.
            width = width >= 0.99 ? 0.5 : 1.0;
        }
        break;
    case Move::center: break;
    }
    return strip;
}

void ShortcutsPage::react(Move move, int direction)
{
    // While set, refresh shows this move's shortcut lit in the hero and lights its row's caps in
    // the checklist.
    m_flash = move;
    // The presets are read from the stored settings at each press.
    m_strip = applied(m_strip, move, direction, LatSettingsStore::shared().settings().presetColumnWidths);
    StripIllustration::Params params = m_stripView->params();
    params.windows = m_strip.windows;
    params.focusedIndex = m_strip.focus;
    params.centersFocus = m_strip.centered;
    // The strip glides on its spring, or jumps under reduce motion.
    m_stripView->setParams(params);
    emit flashChanged();
    refresh();

    // Only this press's own flash goes out: a later press of another move keeps its full
    // half second, and a repeat of this one doesn't lengthen it.
    QTimer::singleShot(flashDuration, this, [this, move] {
        // m_flash holds another move only if a later press replaced it.
        if (m_flash != move)
            return;
        m_flash.reset();
        emit flashChanged();
        refresh();
    });
}

bool ShortcutsPage::isAllDone() const { return m_trainer->done().size() == TrainingShortcut::all().size(); }

QString ShortcutsPage::titleText() const { return m_title->text(); }

// A hidden page, or reduce motion, takes every change without animation.
bool ShortcutsPage::animates() const { return isVisible() && !reduceMotion(); }

void ShortcutsPage::setTitle(const QString& text)
{
    // Once shown, the new words stand at once; they don't play in again.
    m_header->setTitle(text);
}

void ShortcutsPage::followSettings()
{
    const LatSettings::ModKey modKey = LatSettingsStore::shared().settings().modKey;
    if (modKey == m_modKey)
        return;
    m_modKey = modKey;
    // The trainer listens for the new set and keeps what is done.
    if (m_trainer->isListening())
        m_trainer->start(modKey);
    // Rebuilds the checklist's Hold caps and the hero's caps for the new set.
    refresh();
}

void ShortcutsPage::refresh()
{
    const bool animated = animates();
    const QSet<Move> done = m_trainer->done();
    const std::optional<TrainingShortcut> current = m_trainer->current();
    const std::optional<Move> currentMove = current ? std::optional<Move>(current->move()) : std::nullopt;

    // Runs on every refresh, so the header is usually handed the same text again.
    setTitle(isAllDone() ? doneTitle : learnTitle);
    m_checklist->setModKey(m_modKey);
    m_checklist->setProgress(done, currentMove, m_flash, animated);

    // During a flash the hero shows the shortcut just pressed, lit, even one already done.
    // Afterwards it returns to the current one, or to the all-done message when none is left.
    const std::optional<TrainingShortcut> shown
        = m_flash ? std::optional<TrainingShortcut>(shortcutFor(*m_flash)) : current;
    m_hero->present(shown, m_flash.has_value(), m_modKey, animated);
}

void ShortcutsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A minimised window shows again spontaneously: the practice never stopped.
    if (event->spontaneous() || OnboardingMotion::isStatic())
        return;
    // The engine is started here so that presses sent to other applications, which the trainer's
    // global monitor watches, are acted on.
    EngineController::shared().start();
    // start replaces any earlier monitors, so a repeated show doesn't stack them.
    m_trainer->start(m_modKey);
}

void ShortcutsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // The engine keeps running: tiling stays on after the practice.
    m_trainer->stop();
}

// The page is made without a parent; the caller takes ownership.
QWidget* latShortcutsOnboardingPage(std::function<void()> onSkip) { return new ShortcutsPage(std::move(onSkip)); }
