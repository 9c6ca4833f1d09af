// The practice page: what a new page shows, how each press moves the strip and lights its
// caps, the trainer's life with the page, the screen reader's view, and how it fits the page
// area. The still switch keeps the page from starting the engine on show (that is the
// integration test's part); where the trainer should listen, the test starts it.

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingSpokenText.h"
#include "Onboarding/PracticeLine.h"
#include "Onboarding/PracticeStateMark.h"
#include "Onboarding/PracticeSwap.h"
#include "Onboarding/ShortcutsChecklist.h"
#include "Onboarding/ShortcutsChecklistRow.h"
#include "Onboarding/ShortcutsHero.h"
#include "Onboarding/ShortcutsPage.h"
#include "Platform/fake/FakeKeyMonitor.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QElapsedTimer>
#include <QLayout>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Move = TrainingShortcut::Move;
using ModKey = LatSettings::ModKey;
using Strip = ShortcutsPage::Strip;

// Short names for the modifier bits, or-ed together in the presses below; C | A is the set that
// matches the trainer started with ModKey::ctrlAlt, and adding S gives the shifted form that these
// tests use for the move shortcut.
constexpr quint32 S = LatKeyDown::shift;
constexpr quint32 C = LatKeyDown::control;
constexpr quint32 A = LatKeyDown::option;

// Builds a key-down from a Qt key and a modifier mask; every other field of LatKeyDown keeps its
// default.
LatKeyDown key(int qtKey, quint32 modifiers)
{
    LatKeyDown down;
    down.qtKey = qtKey;
    down.modifiers = modifiers;
    return down;
}

// Legends are collected in cap order, so comparing lists checks both the glyphs and where each one
// stands.
QStringList legendsOf(const QList<OnboardingKeycap*>& caps)
{
    QStringList legends;
    for (const OnboardingKeycap* cap : caps)
        legends.append(cap->legend());
    return legends;
}

// False for an empty list, so a hero or row with no caps counts as unlit.
bool anyLit(const QList<OnboardingKeycap*>& caps)
{
    return std::any_of(caps.cbegin(), caps.cend(), [](const OnboardingKeycap* cap) { return cap->isLit(); });
}

// Each test gets fake key monitors and fake reduce-motion in place of the platform services for
// its whole run, and runs with static motion.
struct Practice : ::testing::Test
{
    // The trainer registers its monitors with this fake; tests deliver presses through pressLocal
    // and count the local and global monitors it holds.
    LatScopedFake<LatKeyMonitorService, FakeKeyMonitors> monitors;
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    std::unique_ptr<QWidget> window;
    ShortcutsPage* page = nullptr;
    // Counts calls of the skip callback handed to the page in open().
    int skips = 0;

    // Set before any page is built, so every page opened in the test sees it.
    Practice() { OnboardingMotion::setStatic(true); }
    ~Practice() override
    {
        // The window, and the page it owns, go here while motion is still static; member order
        // alone would destroy the window after setStatic(false) had already run.
        window.reset();
        OnboardingMotion::setStatic(false);
    }

    // A new page alone in a window the size of the onboarding's page area, placed in it as
    // the page area places its pages.
    void open()
    {
        // Assigning a new window destroys any earlier one together with its page, so calling
        // open() a second time gives a fresh page with nothing carried over from the first.
        window = std::make_unique<QWidget>();
        latWindowBackground(window.get());
        window->setFixedSize(640, 393);
        // The window is the page's parent and owns it; page stays valid until the window is reset.
        // The callback captures this, so it only counts skips while the fixture lives.
        page = new ShortcutsPage([this] { ++skips; }, window.get());
        page->setGeometry(0, 0, 640, 393);
        window->show();
        // Waiting for exposure makes sure geometry, visibility and focus checks see a page that is
        // really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // pressLocal reports whether a monitor accepted the press; delivery to the trainer may still
    // be queued, so the helper waits until the press count has grown by exactly one, for example
    // from 2 to 3.
    void press(const LatKeyDown& down)
    {
        const int before = page->trainer()->pressCount();
        ASSERT_TRUE(monitors->pressLocal(down));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->trainer()->pressCount() == before + 1; }));
    }

    // Mark animations are not part of this check, which is why some tests wait on a row's mark
    // separately after it.
    bool settled() const { return !page->flash() && !page->hero()->isSwapping() && !page->stripView()->isAnimating(); }
};

} // namespace

TEST_F(Practice, ANewPageAsksForTheFirstMove)
{
    open();
    EXPECT_EQ(page->titleText(), "Learn five moves.");
    EXPECT_EQ(page->header()->subtitle()->text(), "Tiling is on. Press each shortcut for real and watch it tick off.");
    EXPECT_EQ(page->checklist()->counterText(), "0 / 5");
    // The hold caps are the modifier glyphs shown once for the whole checklist, in addition to
    // each row's own caps.
    EXPECT_EQ(legendsOf(page->checklist()->holdCaps()), (QStringList{"⌃", "⌥"}));
    for (ShortcutsChecklistRow* row : page->checklist()->rows()) {
        SCOPED_TRACE(row->shortcut().title().toStdString());
        // At the start only the focus row is the current one to learn, and no row is done.
        EXPECT_EQ(row->isCurrent(), row->shortcut().move() == Move::focus);
        EXPECT_FALSE(row->isDone());
        EXPECT_FALSE(anyLit(row->caps()));
        EXPECT_EQ(legendsOf(row->caps()), QStringList(row->shortcut().legends()));
        // The mark stands on its 22 × 22 place after the row's 8 of padding, in the middle.
        EXPECT_EQ(row->mark()->geometry().center(), QRect(8, (row->height() - 22) / 2, 22, 22).center());
    }
    // The visible detail uses a middle dot; the row's accessible description in the skip test
    // reads the same hint with a comma.
    EXPECT_EQ(page->checklist()->row(Move::focus)->detailLine()->text(), "Focus left or right · also H / L");
    EXPECT_EQ(page->checklist()->row(Move::fill)->detailLine()->text(), "Make the window full width");

    EXPECT_EQ(page->hero()->shownMove(), Move::focus);
    EXPECT_EQ(legendsOf(page->hero()->caps()), (QStringList{"⌃", "⌥", "←", "→"}));
    EXPECT_FALSE(anyLit(page->hero()->caps()));
    EXPECT_EQ(page->hero()->tryText(), "Try: Move between windows");

    EXPECT_EQ(page->strip(), ShortcutsPage::initialStrip());
    const StripIllustration::Params& strip = page->stripView()->params();
    // Four windows with ids 0 to 3; the one at index 2 is the only one wider than half.
    EXPECT_EQ(strip.windows, (QList<StripItem>{{0, 0.5, 0}, {1, 0.5, 1}, {2, 0.66, 2}, {3, 0.5, 3}}));
    EXPECT_EQ(strip.focusedIndex, 1);
    EXPECT_EQ(strip.padding, 5);
    EXPECT_EQ(strip.viewportRatio, 0.74);
    EXPECT_TRUE(strip.detailed && strip.showsViewport && !strip.centersFocus);
    EXPECT_EQ(page->stripView()->height(), 96);
    EXPECT_EQ(page->practicePanel()->width(), 286);
    EXPECT_EQ(page->hero()->height(), ShortcutsHero::heroHeight);
}

// applied is a static function of a strip, a move, a direction and a preset list, so these cases
// run with no page or window.
TEST(ShortcutsPageStrip, EachPressMovesTheStripAsItsMoveSays)
{
    // As the last cycle case shows, stepping from 0.5 through the defaults gives 0.66, then 1.0,
    // then 0.5 again.
    const QList<double> defaults = LatSettings::defaultPresetColumnWidths();
    // A negative width, the default, keeps the focused window's initial width; any other value
    // replaces it.
    auto focusedOn = [](int focus, double width = -1) {
        Strip strip = ShortcutsPage::initialStrip();
        strip.focus = focus;
        if (width >= 0)
            strip.windows[focus].width = width;
        return strip;
    };
    auto widths = [](const Strip& strip) {
        QList<double> list;
        for (const StripItem& item : strip.windows)
            list.append(item.width);
        return list;
    };
    auto ids = [](const Strip& strip) {
        QList<int> list;
        for (const StripItem& item : strip.windows)
            list.append(item.id);
        return list;
    };
    struct Case
    {
        const char* what;
        Strip start;
        QList<double> presets;
        // Each press is a move with a direction: -1 for left, +1 for right and 0 where the move
        // takes none.
        QList<std::pair<Move, int>> presses;
        QList<int> focusAfterEach;    // the focus after each press
        QList<double> widthAfterEach; // the focused width after each press
    };
    // Focus and move stop at indices 0 and 3. Cycle takes the first preset in list order that lies
    // past the current width, or wraps to the first: from 0.66 with (0.33, 0.5) nothing lies past,
    // so it wraps to 0.33; with (1.0, 0.5) the result is 1.0 every time. From 0.655, 0.66 does not
    // count as past, so 1.0 comes next. Fill takes 0.98 to 1.0 but halves 0.99 to 0.5.
    const Case cases[] = {
        {"focus left twice stops at the first",
         focusedOn(1),
         defaults,
         {{Move::focus, -1}, {Move::focus, -1}},
         {0, 0},
         {0.5, 0.5}},
        {"focus right past the last",
         focusedOn(2),
         defaults,
         {{Move::focus, +1}, {Move::focus, +1}},
         {3, 3},
         {0.5, 0.5}},
        {"move right from the second carries it along", focusedOn(1), defaults, {{Move::move, +1}}, {2}, {0.5}},
        {"move right on the last moves nothing", focusedOn(3), defaults, {{Move::move, +1}}, {3}, {0.5}},
        {"move without a direction steps right", focusedOn(0), defaults, {{Move::move, 0}}, {1}, {0.5}},
        {"cycle on 0.66 with (0.33, 0.5) wraps to the first",
         focusedOn(2),
         {0.33, 0.5},
         {{Move::cycleWidth, 0}},
         {2},
         {0.33}},
        {"cycle with unsorted (1.0, 0.5) stays on 1.0",
         focusedOn(1),
         {1.0, 0.5},
         {{Move::cycleWidth, 0}, {Move::cycleWidth, 0}, {Move::cycleWidth, 0}},
         {1, 1, 1},
         {1.0, 1.0, 1.0}},
        {"cycle on 0.655: 0.66 is not past 0.665", focusedOn(1, 0.655), defaults, {{Move::cycleWidth, 0}}, {1}, {1.0}},
        {"cycle through the defaults",
         focusedOn(1),
         defaults,
         {{Move::cycleWidth, 0}, {Move::cycleWidth, 0}, {Move::cycleWidth, 0}},
         {1, 1, 1},
         {0.66, 1.0, 0.5}},
        {"cycle without presets changes nothing", focusedOn(1), {}, {{Move::cycleWidth, 0}}, {1}, {0.5}},
        {"fill on 0.99 halves it", focusedOn(1, 0.99), defaults, {{Move::fill, 0}}, {1}, {0.5}},
        {"fill on 0.98 fills", focusedOn(1, 0.98), defaults, {{Move::fill, 0}, {Move::fill, 0}}, {1, 1}, {1.0, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Presses apply one after another: each press starts from the strip the one before left.
        Strip strip = c.start;
        for (int i = 0; i < c.presses.size(); ++i) {
            const Strip before = strip;
            strip = ShortcutsPage::applied(strip, c.presses[i].first, c.presses[i].second, c.presets);
            EXPECT_EQ(strip.focus, c.focusAfterEach[i]) << "press " << i;
            EXPECT_DOUBLE_EQ(strip.windows[strip.focus].width, c.widthAfterEach[i]) << "press " << i;
            // Only a move reorders, and only the focused window changes its width.
            if (c.presses[i].first != Move::move) {
                EXPECT_EQ(ids(strip), ids(before));
                // Only windows other than the focused one are compared, since the focused width is
                // allowed to change; a move skips this check because it reorders.
                for (int w = 0; w < strip.windows.size(); ++w) {
                    if (w != strip.focus) {
                        EXPECT_EQ(widths(strip)[w], widths(before)[w]) << "window " << w;
                    }
                }
            }
        }
    }

    // The move swaps the moved window with its neighbour and keeps the focus on it.
    const Strip moved = ShortcutsPage::applied(focusedOn(1), Move::move, +1, defaults);
    // Window 1 trades places with window 2, so the focus follows it from index 1 to index 2.
    EXPECT_EQ(ids(moved), (QList<int>{0, 2, 1, 3}));
    EXPECT_EQ(moved.windows[moved.focus].id, 1);

    // Centre turns centring on and nothing else; any other press turns it off, even one that
    // changes nothing.
    const Strip centred = ShortcutsPage::applied(focusedOn(1), Move::center, 0, defaults);
    EXPECT_TRUE(centred.centered);
    EXPECT_EQ(centred.windows, focusedOn(1).windows);
    EXPECT_EQ(centred.focus, 1);
    // Each press starts from the same centred strip; the cycle here gets no presets, so it changes
    // nothing and must still end centring.
    for (auto [move, direction] :
         QList<std::pair<Move, int>>{{Move::focus, -1}, {Move::move, -1}, {Move::cycleWidth, 0}, {Move::fill, 0}}) {
        EXPECT_FALSE(ShortcutsPage::applied(centred, move, direction, {}).centered) << int(move);
    }
    // Index 3 is the last, so the move after centring has nowhere to go.
    Strip atEdge = ShortcutsPage::applied(focusedOn(3), Move::center, 0, defaults);
    atEdge = ShortcutsPage::applied(atEdge, Move::move, +1, defaults);
    EXPECT_FALSE(atEdge.centered) << "a move that moves nothing still ends centring";
}

TEST_F(Practice, ReactDrivesTheStripWithTheStoredPresetsAndLightsTheCaps)
{
    // The presets are stored before the page opens, so the page reads (0.33, 0.5) rather than the
    // defaults.
    LatSettingsStore::shared().update([](LatSettings& s) { s.presetColumnWidths = {0.33, 0.5}; });
    open();
    // Focus goes from index 1 to 2, whose width is 0.66; with (0.33, 0.5) nothing lies past 0.66,
    // so the cycle wraps to 0.33. react drives the page directly, bypassing the trainer.
    page->react(Move::focus, +1);
    page->react(Move::cycleWidth, 0);
    EXPECT_EQ(page->stripView()->params().focusedIndex, 2);
    EXPECT_DOUBLE_EQ(page->stripView()->params().windows[2].width, 0.33);
    EXPECT_TRUE(page->stripView()->isAnimating()) << "the strip glides on its spring";
    EXPECT_EQ(page->flash(), Move::cycleWidth);

    // The pressed shortcut is lit in the hero and in its row, nowhere else.
    EXPECT_EQ(page->hero()->shownMove(), Move::cycleWidth);
    // The hold glyphs come first, then the key for the move.
    EXPECT_EQ(legendsOf(page->hero()->caps()), (QStringList{"⌃", "⌥", "R"}));
    EXPECT_TRUE(page->hero()->caps().first()->isLit());
    EXPECT_TRUE(page->hero()->isSwapping()) << "another shortcut's caps come in";
    for (ShortcutsChecklistRow* row : page->checklist()->rows())
        EXPECT_EQ(anyLit(row->caps()), row->shortcut().move() == Move::cycleWidth)
            << row->shortcut().title().toStdString();
    EXPECT_EQ(page->hero()->tryText(), "Try: Change the width");

    // Centring shows in the view's parameters as centersFocus.
    page->react(Move::center, 0);
    EXPECT_TRUE(page->stripView()->params().centersFocus);

    // Once the flash is out, the hero is back on the shortcut to learn, unlit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 5000));
    EXPECT_EQ(page->hero()->shownMove(), Move::focus);
    EXPECT_FALSE(anyLit(page->hero()->caps()));
    for (ShortcutsChecklistRow* row : page->checklist()->rows())
        EXPECT_FALSE(anyLit(row->caps()));
    EXPECT_EQ(page->trainer()->pressCount(), 0) << "react is not a press";
}

TEST_F(Practice, UnderReduceMotionEverythingChangesAtOnce)
{
    // Reduce motion is turned on before the page opens, and the trainer is started by hand because
    // the static switch keeps the page from starting it on show.
    reduce->setOn(true);
    open();
    page->trainer()->start(ModKey::ctrlAlt);
    // Left with the hold keys is the focus move, taking the focus from index 1 to 0.
    press(key(Qt::Key_Left, C | A));
    EXPECT_EQ(page->stripView()->params().focusedIndex, 0);
    EXPECT_FALSE(page->stripView()->isAnimating());
    EXPECT_FALSE(page->hero()->isSwapping());
    EXPECT_FALSE(page->checklist()->row(Move::focus)->mark()->isAnimating());
    // A done amount of 1 with no animation means the mark went straight to its finished state.
    EXPECT_EQ(page->checklist()->row(Move::focus)->mark()->doneAmount(), 1);

    // With motion the mark springs in.
    reduce->setOn(false);
    // Right with shift added is the move shortcut, so this press ticks the move row.
    press(key(Qt::Key_Right, C | A | S));
    EXPECT_TRUE(page->checklist()->row(Move::move)->mark()->isAnimating());
    EXPECT_TRUE(page->stripView()->isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->checklist()->row(Move::move)->mark()->isAnimating(); }, 5000));
    EXPECT_EQ(page->checklist()->row(Move::move)->mark()->doneAmount(), 1);
}

// Timers fire in the order of their deadlines, so a half-second timer started between two
// presses goes off after the first press's clearing and before the second's: it sees whether
// the first clearing put out the second flash.
TEST_F(Practice, AFlashGoesOutHalfASecondAfterItsOwnPress)
{
    open();
    struct Case
    {
        const char* what;
        Move first;
        Move second;
        std::optional<Move> betweenTheTwoClearings;
    };
    const Case cases[] = {
        {"another move keeps its full half second", Move::focus, Move::fill, Move::fill},
        {"a repeat doesn't lengthen the flash", Move::center, Move::center, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts only after the previous one's flash has gone out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->flash(); }, 5000));
        // The outer optional stays empty until the timer fires; the inner one holds the flash it
        // saw, which may be none.
        std::optional<std::optional<Move>> seen;
        qint64 clearedAt = -1;
        QElapsedTimer sinceSecond;
        // Records the milliseconds from the second press to the first time the flash goes out.
        const QMetaObject::Connection watch = QObject::connect(page, &ShortcutsPage::flashChanged, page, [&] {
            if (!page->flash() && clearedAt < 0)
                clearedAt = sinceSecond.elapsed();
        });

        page->react(c.first, 0);
        // The timer is started between the two presses with the flash duration, so it fires after
        // the first press's clearing and before the second's.
        QTimer::singleShot(ShortcutsPage::flashDuration, Qt::PreciseTimer, page, [&] { seen = page->flash(); });
        sinceSecond.start();
        page->react(c.second, 0);
        EXPECT_EQ(page->flash(), c.second);

        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.has_value(); }, 5000));
        // With two different moves, the flash is still the second one when the first clearing has
        // passed; with a repeat, that clearing has already put it out.
        EXPECT_EQ(*seen, c.betweenTheTwoClearings);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->flash(); }, 5000));
        // Only for different moves must the clearing come at least a full duration after the
        // second press; a repeat is cleared by the first press's timer.
        if (c.first != c.second) {
            EXPECT_GE(clearedAt, ShortcutsPage::flashDuration.count()) << "never early";
        }
        // The slot refers to this iteration's locals, so it is cut before they go out of scope.
        QObject::disconnect(watch);
    }
}

TEST_F(Practice, FiveMovesFinishThePractice)
{
    open();
    page->trainer()->start(ModKey::ctrlAlt);
    // H is the focus move's letter form, Left with shift is the move, then R, F and C; each press
    // ticks a different row.
    const LatKeyDown moves[] = {key(Qt::Key_H, C | A), key(Qt::Key_Left, C | A | S), key(Qt::Key_R, C | A),
                                key(Qt::Key_F, C | A), key(Qt::Key_C, C | A)};
    for (int i = 0; i < 5; ++i) {
        press(moves[i]);
        EXPECT_EQ(page->checklist()->counterText(), QString("%1 / 5").arg(i + 1));
        // The title changes only on the fifth press, when the counter reaches 5 / 5.
        EXPECT_EQ(page->titleText(), i < 4 ? "Learn five moves." : "You've got the moves.");
    }
    // The header still shows one title.
    const auto titles = page->header()->findChildren<OnboardingBlurTitle*>();
    EXPECT_EQ(std::count_if(titles.cbegin(), titles.cend(), [](const auto* t) { return t->isVisible(); }), 1);
    EXPECT_FALSE(page->title()->isAnimating()) << "the new words are there at once";
    for (ShortcutsChecklistRow* row : page->checklist()->rows())
        EXPECT_TRUE(row->isDone() && !row->isCurrent()) << row->shortcut().title().toStdString();

    // The last press is lit first; then the hero says it is all done.
    EXPECT_EQ(page->hero()->shownMove(), Move::center);
    EXPECT_TRUE(page->hero()->caps().first()->isLit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->hero()->showsAllDone(); }, 5000));
    EXPECT_FALSE(page->flash());
    // Once everything is done the hero offers no skip button.
    EXPECT_FALSE(page->hero()->skipButton());

    // A press after that still moves the strip and shows its shortcut for a moment.
    const int focus = page->strip().focus;
    press(key(Qt::Key_L, C | A));
    EXPECT_EQ(page->strip().focus, std::min(focus + 1, 3));
    EXPECT_EQ(page->hero()->shownMove(), Move::focus);
    EXPECT_TRUE(page->hero()->caps().first()->isLit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->hero()->showsAllDone(); }, 5000));
    EXPECT_EQ(page->titleText(), "You've got the moves.");
}

// Each move done for the first time is told to a screen reader with the count and what to try
// next, without moving the focus; a repeat says nothing; the counter reads in words.
TEST_F(Practice, EachNewMoveIsAnnouncedWithTheCount)
{
    open();
    // The skip button is the page's first Tab stop; focus is placed on it so the test can check
    // that announcements leave it there.
    ASSERT_TRUE(kit::focusFirstTabStop(*window));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, page->hero()->skipButton());
    LatAccessibleEvents events;
    page->trainer()->start(ModKey::ctrlAlt);
    press(key(Qt::Key_L, C | A));
    // A repeat of the focus move adds no announcement, so three presses give only two.
    press(key(Qt::Key_H, C | A)); // the same move again
    press(key(Qt::Key_Right, C | A | S));
    EXPECT_EQ(events.announcements(), (QStringList{"Move between windows done, 1 of 5. Next: Move a window.",
                                                   "Move a window done, 2 of 5. Next: Change the width."}));
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_TRUE(events.of(QAccessible::Focus).isEmpty());
    // The counter is found among the checklist's lines by its visible text.
    const QList<PracticeLine*> lines = page->checklist()->findChildren<PracticeLine*>();
    const auto counter
        = std::find_if(lines.cbegin(), lines.cend(), [](const PracticeLine* l) { return l->text() == "2 / 5"; });
    ASSERT_NE(counter, lines.cend());
    // The accessible name spells the count in words instead of the slash.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(*counter)->text(QAccessible::Name), "2 of 5 done");

    events.clear();
    press(key(Qt::Key_R, C | A));
    press(key(Qt::Key_F, C | A));
    press(key(Qt::Key_C, C | A));
    // Three new moves give three announcements; only the last one carries the all-done words.
    ASSERT_EQ(events.announcements().size(), 3);
    EXPECT_EQ(events.announcements().last(), "Bring it to the centre done, 5 of 5. All five, nicely done.");
}

TEST_F(Practice, AnotherModifierSetRestartsTheTrainerAndKeepsWhatIsDone)
{
    open();
    page->trainer()->start(ModKey::ctrlAlt);
    press(key(Qt::Key_Left, C | A));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->flash(); }, 5000));

    // Changing the stored modifier set restarts the trainer while the page is shown.
    LatSettingsStore::shared().update([](LatSettings& s) { s.modKey = ModKey::alt; });
    // Exactly one local and one global monitor remain after the restart, so the old ones are not
    // left behind.
    EXPECT_EQ(monitors->localMonitors(), 1);
    EXPECT_EQ(monitors->globalMonitors(), 1);
    // pressLocal returns false when no monitor accepts the old set.
    EXPECT_FALSE(monitors->pressLocal(key(Qt::Key_R, C | A))) << "the old set no longer counts";
    press(key(Qt::Key_R, A));
    // The focus move done before the change stays done alongside the new one.
    EXPECT_EQ(page->trainer()->done(), (QSet<Move>{Move::focus, Move::cycleWidth}));
    EXPECT_EQ(page->checklist()->counterText(), "2 / 5");

    // The caps follow the new glyphs at once.
    EXPECT_EQ(legendsOf(page->checklist()->holdCaps()), QStringList{"⌥"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 5000));
    // With focus and width done, the hero comes to rest on the next move still to learn.
    EXPECT_EQ(page->hero()->shownMove(), Move::move);
    EXPECT_EQ(legendsOf(page->hero()->caps()), (QStringList{"⌥", "⇧", "←", "→"}));
    // The hero is on the same shortcut, so only its glyphs change.
    LatSettingsStore::shared().update([](LatSettings& s) { s.modKey = ModKey::cmdAlt; });
    EXPECT_EQ(legendsOf(page->hero()->caps()), (QStringList{"⌘", "⌥", "⇧", "←", "→"}));
    EXPECT_FALSE(page->hero()->isSwapping()) << "the same shortcut: no transition";
}

TEST_F(Practice, LeavingStopsTheTrainerAndANewPageStartsOver)
{
    open();
    page->trainer()->start(ModKey::ctrlAlt);
    press(key(Qt::Key_Left, C | A));
    press(key(Qt::Key_R, C | A));
    // Hiding the page is enough to stop the trainer and release every monitor.
    window->hide();
    EXPECT_FALSE(page->trainer()->isListening());
    EXPECT_EQ(monitors->localMonitors() + monitors->globalMonitors(), 0);
    EXPECT_FALSE(monitors->pressLocal(key(Qt::Key_R, C | A)));
    // A modifier change while away starts nothing.
    LatSettingsStore::shared().update([](LatSettings& s) { s.modKey = ModKey::alt; });
    EXPECT_EQ(monitors->localMonitors() + monitors->globalMonitors(), 0);

    // A new page built from scratch; the alt set stored above is still in the settings store, so
    // the hero's caps use it.
    open();
    EXPECT_EQ(page->checklist()->counterText(), "0 / 5");
    EXPECT_EQ(page->titleText(), "Learn five moves.");
    EXPECT_EQ(page->strip(), ShortcutsPage::initialStrip());
    EXPECT_EQ(legendsOf(page->hero()->caps()), (QStringList{"⌥", "←", "→"}));
}

TEST_F(Practice, SkipIsAKeyboardButtonAndRowsSpeakTheirState)
{
    open();
    ASSERT_TRUE(kit::focusFirstTabStop(*window));
    QAbstractButton* skip = page->hero()->skipButton();
    ASSERT_TRUE(skip);
    EXPECT_EQ(QApplication::focusWidget(), skip) << "the page's one Tab stop";
    // Space and Return each trigger the button once, so the callback runs twice.
    QTest::keyClick(skip, Qt::Key_Space);
    QTest::keyClick(skip, Qt::Key_Return);
    EXPECT_EQ(skips, 2);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(skip);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    // It says what it skips; the eye sees "Skip" beside the practice.
    EXPECT_EQ(button->text(QAccessible::Name), "Skip practice");
    EXPECT_EQ(skip->text(), "Skip");

    // The hero's caps speak as keys.
    for (OnboardingKeycap* cap : page->hero()->caps()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(cap);
        ASSERT_TRUE(a);
        // Each cap is read the way onboardingSpokenKeys speaks its single legend.
        EXPECT_EQ(a->text(QAccessible::Name), onboardingSpokenKeys({cap->legend()}));
    }

    // One focus press marks the focus row done so that checked can be seen both on and off.
    page->trainer()->start(ModKey::ctrlAlt);
    press(key(Qt::Key_Left, C | A));
    struct Row
    {
        Move move;
        const char* name;
        const char* description;
        bool done;
    };
    // Three of the rows are checked here: the done one and two still to do.
    const Row rows[] = {
        {Move::focus, "Move between windows", "Focus left or right, also H / L", true},
        {Move::move, "Move a window", "Carry it one place left or right", false},
        {Move::center, "Bring it to the centre", "Slide the window to the middle", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ShortcutsChecklistRow* row = page->checklist()->row(r.move);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->role(), QAccessible::ListItem);
        EXPECT_EQ(a->text(QAccessible::Name), r.name);
        EXPECT_EQ(a->text(QAccessible::Description), r.description);
        // Rows are always checkable; checked follows whether the move is done.
        EXPECT_TRUE(a->state().checkable);
        EXPECT_EQ(bool(a->state().checked), r.done);
        // Its caps are its children, read as keys; the texts and the mark are its own.
        ASSERT_EQ(a->childCount(), row->caps().size());
        for (int i = 0; i < a->childCount(); ++i) {
            EXPECT_EQ(a->child(i)->object(), row->caps()[i]);
            EXPECT_EQ(a->indexOfChild(a->child(i)), i);
        }
    }
}

TEST_F(Practice, FitsThePageAreaInBothAppearances)
{
    open();
    // The texts wrap when narrow: what counts is the height at the page's width.
    EXPECT_LE(page->layout()->minimumHeightForWidth(640), 393);
    auto everythingInside = [&] {
        const QRect area = page->rect();
        for (QWidget* child : page->findChildren<QWidget*>()) {
            // Hidden and empty widgets are skipped, since they take no room on screen.
            if (!child->isVisible() || child->size().isEmpty())
                continue;
            // Each child's rectangle is mapped into page coordinates so nested widgets compare
            // against the same area.
            const QRect at(child->mapTo(page, QPoint(0, 0)), child->size());
            // The status dot's ring spreads on purpose; everything else stays in the page.
            EXPECT_TRUE(area.contains(at)) << child->metaObject()->className() << " at " << at.x() << "," << at.y()
                                           << " " << at.width() << "x" << at.height();
        }
        for (PracticeLine* line : page->findChildren<PracticeLine*>()) {
            if (line->isVisible()) {
                // No visible line may be shortened to fit.
                EXPECT_FALSE(line->isElided()) << line->text().toStdString();
            }
        }
    };
    everythingInside();

    auto save = [&](const QString& name) {
        for (bool dark : {false, true}) {
            // The appearance is held while the window is grabbed; processing events first lets the
            // page repaint in it.
            kit::Appearance appearance(dark);
            QCoreApplication::processEvents();
            kit::saveArtifact(window->grab().toImage(),
                              QString("onboarding-page-%1-%2.png").arg(name, dark ? "dark" : "light"));
        }
    };
    save("shortcuts");

    // Mid-practice: two moves done, the third to try.
    page->trainer()->start(ModKey::ctrlAlt);
    // Right with the hold keys is a focus move and Left with shift is the move, leaving the width
    // change as the third to try.
    press(key(Qt::Key_Right, C | A));
    press(key(Qt::Key_Left, C | A | S));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 5000));
    // settled() does not cover the marks, so the move row's mark is waited on separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->checklist()->row(Move::move)->mark()->isAnimating(); }, 5000));
    everythingInside();
    save("shortcuts-practice");

    // All five done.
    for (int k : {Qt::Key_R, Qt::Key_F, Qt::Key_C})
        press(key(k, C | A));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && page->hero()->showsAllDone(); }, 5000));
    // The last move ticked is centre, so its mark is the one still springing in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->checklist()->row(Move::center)->mark()->isAnimating(); }, 5000));
    everythingInside();
    save("shortcuts-done");
}
