// The shortcut trainer: which presses it recognises, how it registers them, its monitors'
// lifetime, and the application-wide key filter that consumes recognised presses.

#include "Core/Settings/LatKeyNames.h"
#include "Onboarding/ShortcutTrainer.h"
#include "Platform/fake/FakeKeyMonitor.h"
#include "Platform/fake/LatScopedFake.h"
#include "Platform/linux/LinuxKeyMonitor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using Move = TrainingShortcut::Move;
using ModKey = LatSettings::ModKey;

constexpr quint32 S = LatKeyDown::shift;
constexpr quint32 C = LatKeyDown::control;
constexpr quint32 A = LatKeyDown::option;
constexpr quint32 M = LatKeyDown::command;

LatKeyDown qtKey(int key, quint32 modifiers)
{
    LatKeyDown down;
    down.qtKey = key;
    down.modifiers = modifiers;
    return down;
}

LatKeyDown physical(quint32 xkbKeycode, quint32 modifiers, int printedKey = 0)
{
    LatKeyDown down = qtKey(printedKey, modifiers);
    down.xkbKeycode = xkbKeycode;
    return down;
}

struct Trainer
{
    LatScopedFake<LatKeyMonitorService, FakeKeyMonitors> monitors;
    ShortcutTrainer trainer;

    // One recognised press, waited for: the next registration lands.
    void pressAndWait(const LatKeyDown& key)
    {
        const int before = trainer.pressCount();
        ASSERT_TRUE(monitors->pressLocal(key));
        ASSERT_TRUE(QTest::qWaitFor([&] { return trainer.pressCount() == before + 1; }));
    }
};

struct Recognition
{
    const char* what;
    ModKey modKey;
    LatKeyDown key;
    std::optional<Move> move;
    int direction = 0;
};

} // namespace

TEST(ShortcutTrainer, RecognisesExactlyTheShortcutsOfTheModifierSet)
{
    const Recognition cases[] = {
        {"ctrl-alt left", ModKey::ctrlAlt, qtKey(Qt::Key_Left, C | A), Move::focus, -1},
        {"ctrl-alt L", ModKey::ctrlAlt, qtKey(Qt::Key_L, C | A), Move::focus, +1},
        {"ctrl-alt H", ModKey::ctrlAlt, qtKey(Qt::Key_H, C | A), Move::focus, -1},
        {"ctrl-alt-shift right", ModKey::ctrlAlt, qtKey(Qt::Key_Right, C | A | S), Move::move, +1},
        {"ctrl-alt-shift H", ModKey::ctrlAlt, qtKey(Qt::Key_H, C | A | S), Move::move, -1},
        {"ctrl-alt R", ModKey::ctrlAlt, qtKey(Qt::Key_R, C | A), Move::cycleWidth, 0},
        {"ctrl-alt F", ModKey::ctrlAlt, qtKey(Qt::Key_F, C | A), Move::fill, 0},
        {"ctrl-alt C", ModKey::ctrlAlt, qtKey(Qt::Key_C, C | A), Move::center, 0},
        {"alt left under alt", ModKey::alt, qtKey(Qt::Key_Left, A), Move::focus, -1},
        {"cmd-alt-shift left", ModKey::cmdAlt, qtKey(Qt::Key_Left, M | A | S), Move::move, -1},
        // The physical key counts, not what the layout prints on it (H's key printing D).
        {"ctrl-alt physical H", ModKey::ctrlAlt, physical(43, C | A, Qt::Key_D), Move::focus, -1},
        {"ctrl-alt physical right", ModKey::ctrlAlt, physical(114, C | A), Move::focus, +1},
        // Bits beyond the four modifiers are ignored.
        {"ctrl-alt F with other bits", ModKey::ctrlAlt, qtKey(Qt::Key_F, C | A | 0x10000 | 0x800000), Move::fill, 0},
        {"an extra command", ModKey::ctrlAlt, qtKey(Qt::Key_Left, C | A | M), std::nullopt},
        {"shift on a key without it", ModKey::ctrlAlt, qtKey(Qt::Key_R, C | A | S), std::nullopt},
        {"a missing control", ModKey::ctrlAlt, qtKey(Qt::Key_Left, A), std::nullopt},
        {"ctrl-alt under alt", ModKey::alt, qtKey(Qt::Key_Left, C | A), std::nullopt},
        {"cmd-alt under ctrl-alt", ModKey::ctrlAlt, qtKey(Qt::Key_F, M | A), std::nullopt},
        {"no modifiers", ModKey::alt, qtKey(Qt::Key_F, 0), std::nullopt},
        {"a key not practised", ModKey::ctrlAlt, qtKey(Qt::Key_X, C | A), std::nullopt},
        {"the keypad's 4", ModKey::ctrlAlt,
         [] {
             LatKeyDown k = qtKey(Qt::Key_4, C | A);
             k.keypad = true;
             return k;
         }(),
         std::nullopt},
        {"a modifier key alone", ModKey::ctrlAlt, qtKey(Qt::Key_Alt, C | A), std::nullopt},
    };
    for (const Recognition& c : cases) {
        SCOPED_TRACE(c.what);
        Trainer t;
        t.trainer.start(c.modKey);
        // In the application's windows a recognised press is consumed, an other one not.
        EXPECT_EQ(t.monitors->pressLocal(c.key), c.move.has_value());
        // Registered on a later turn, never inside the key handler.
        EXPECT_EQ(t.trainer.pressCount(), 0);
        t.monitors->pressGlobal(c.key);
        // Registrations land in press order: once a later recognised press is in, so is
        // anything the case queued.
        ASSERT_TRUE(t.monitors->pressLocal(qtKey(Qt::Key_C, t.trainer.expectations(c.modKey).last().modifiers)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.trainer.lastPressed() == Move::center; }));
        if (c.move) {
            EXPECT_EQ(t.trainer.pressCount(), 3);
            EXPECT_EQ(t.trainer.done(), (QSet<Move>{*c.move, Move::center}));
        } else {
            EXPECT_EQ(t.trainer.pressCount(), 1);
            EXPECT_EQ(t.trainer.done(), QSet<Move>{Move::center});
        }
    }
}

TEST(ShortcutTrainer, RegistersTheMoveAndDirectionBeforeTheCount)
{
    Trainer t;
    t.trainer.start(ModKey::ctrlAlt);
    QList<std::pair<std::optional<Move>, int>> seen;
    QObject::connect(&t.trainer, &ShortcutTrainer::pressCountChanged, &t.trainer, [&] {
        seen.append({t.trainer.lastPressed(), t.trainer.lastDirection()});
    });
    QSignalSpy doneChanges(&t.trainer, &ShortcutTrainer::doneChanged);

    t.pressAndWait(qtKey(Qt::Key_L, C | A));
    t.pressAndWait(qtKey(Qt::Key_Left, C | A | S));
    // A held key repeats: every key-down counts, the move is done once.
    for (int i = 0; i < 3; ++i)
        t.pressAndWait(qtKey(Qt::Key_F, C | A));

    using Seen = std::pair<std::optional<Move>, int>;
    EXPECT_EQ(seen,
              (QList<Seen>{{Move::focus, +1}, {Move::move, -1}, {Move::fill, 0}, {Move::fill, 0}, {Move::fill, 0}}));
    EXPECT_EQ(t.trainer.pressCount(), 5);
    EXPECT_EQ(t.trainer.done(), (QSet<Move>{Move::focus, Move::move, Move::fill}));
    EXPECT_EQ(doneChanges.count(), 3);
}

TEST(ShortcutTrainer, CurrentIsTheFirstShortcutNotDone)
{
    Trainer t;
    auto currentMove = [&] { return t.trainer.current() ? std::optional(t.trainer.current()->move()) : std::nullopt; };
    EXPECT_EQ(currentMove(), Move::focus);
    t.trainer.start(ModKey::alt);
    t.pressAndWait(qtKey(Qt::Key_H, A));
    EXPECT_EQ(currentMove(), Move::move);
    for (int key : {Qt::Key_R, Qt::Key_F, Qt::Key_C})
        t.pressAndWait(qtKey(key, A));
    EXPECT_EQ(currentMove(), Move::move);
    t.pressAndWait(qtKey(Qt::Key_L, A | S));
    EXPECT_EQ(currentMove(), std::nullopt);

    // Everything but focus done: focus is current again.
    Trainer other;
    other.trainer.start(ModKey::alt);
    for (auto [key, modifiers] : {std::pair{Qt::Key_Right, A | S}, {Qt::Key_R, A}, {Qt::Key_F, A}, {Qt::Key_C, A}})
        other.pressAndWait(qtKey(key, modifiers));
    EXPECT_EQ(other.trainer.current()->move(), Move::focus);
}

TEST(ShortcutTrainer, StartsReplaceTheMonitorsAndKeepTheProgress)
{
    Trainer t;
    // Stopping an idle trainer changes nothing.
    t.trainer.stop();
    EXPECT_FALSE(t.trainer.isListening());

    t.trainer.start(ModKey::ctrlAlt);
    t.trainer.start(ModKey::ctrlAlt);
    EXPECT_EQ(t.monitors->localMonitors(), 1);
    EXPECT_EQ(t.monitors->globalMonitors(), 1);
    t.pressAndWait(qtKey(Qt::Key_Left, C | A));

    // Another modifier set: only its presses count now, and focus stays done.
    t.trainer.start(ModKey::cmdAlt);
    EXPECT_EQ(t.monitors->localMonitors(), 1);
    EXPECT_EQ(t.monitors->globalMonitors(), 1);
    EXPECT_FALSE(t.monitors->pressLocal(qtKey(Qt::Key_R, C | A)));
    t.pressAndWait(qtKey(Qt::Key_R, M | A));
    EXPECT_EQ(t.trainer.done(), (QSet<Move>{Move::focus, Move::cycleWidth}));
    EXPECT_EQ(t.trainer.pressCount(), 2);

    t.trainer.stop();
    EXPECT_FALSE(t.trainer.isListening());
    EXPECT_EQ(t.monitors->localMonitors() + t.monitors->globalMonitors(), 0);
    EXPECT_FALSE(t.monitors->pressLocal(qtKey(Qt::Key_R, M | A)));
    t.trainer.stop();
    EXPECT_EQ(t.trainer.pressCount(), 2);
    EXPECT_EQ(t.trainer.lastPressed(), Move::cycleWidth);
    EXPECT_EQ(t.trainer.done(), (QSet<Move>{Move::focus, Move::cycleWidth}));
}

TEST(ShortcutTrainer, WithoutAGlobalMonitorListensLocallyAndAGoneTrainerLeavesNothing)
{
    LatScopedFake<LatKeyMonitorService, FakeKeyMonitors> monitors;
    monitors->globalAvailable = false;
    auto trainer = std::make_unique<ShortcutTrainer>();
    trainer->start(ModKey::alt);
    EXPECT_TRUE(trainer->isListening());
    EXPECT_EQ(monitors->localMonitors(), 1);
    EXPECT_EQ(monitors->globalMonitors(), 0);

    // A press whose registration is still queued when the trainer goes.
    EXPECT_TRUE(monitors->pressLocal(qtKey(Qt::Key_F, A)));
    QPointer<ShortcutTrainer> gone(trainer.get());
    trainer.reset();
    EXPECT_EQ(monitors->localMonitors(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.isNull());
}

TEST(ShortcutTrainer, TableAndLegends)
{
    const QList<TrainingShortcut>& all = TrainingShortcut::all();
    ASSERT_EQ(all.size(), 5);
    QList<Move> order;
    for (const TrainingShortcut& s : all)
        order.append(s.move());
    EXPECT_EQ(order, (QList<Move>{Move::focus, Move::move, Move::cycleWidth, Move::fill, Move::center}));
    EXPECT_EQ(all[0].title(), "Move between windows");
    EXPECT_EQ(all[0].detail(), "Focus left or right");
    EXPECT_EQ(all[0].alternate(), QString("H / L"));
    EXPECT_EQ(all[1].detail(), "Carry it one place left or right");
    EXPECT_EQ(all[2].detail(), "Step through ½, ⅔ and full");
    EXPECT_EQ(all[4].title(), "Bring it to the centre");
    EXPECT_EQ(all[4].alternate(), std::nullopt);

    // The codes name the keys the legends show, by the engine's key names.
    const QHash<Move, QStringList> keyNames = {
        {Move::focus, {"leftarrow", "rightarrow", "h", "l"}},
        {Move::move, {"leftarrow", "rightarrow", "h", "l"}},
        {Move::cycleWidth, {"r"}},
        {Move::fill, {"f"}},
        {Move::center, {"c"}},
    };
    for (const TrainingShortcut& s : all) {
        QStringList names;
        for (const TrainingShortcut::Key& key : s.keys())
            names.append(LatKeyNames::byCode().value(key.code));
        EXPECT_EQ(names, keyNames.value(s.move())) << s.title().toStdString();
    }

    // Eleven expectations, shift only for move.
    const QList<ShortcutTrainer::Expectation> expected = ShortcutTrainer::expectations(ModKey::cmdAlt);
    ASSERT_EQ(expected.size(), 11);
    EXPECT_EQ(expected[0].modifiers, 0x180000u);
    EXPECT_EQ(expected[4].modifiers, 0x1A0000u);
    EXPECT_EQ(expected[4].move, Move::move);
    EXPECT_EQ(ShortcutTrainer::expectations(ModKey::ctrlAlt)[0].modifiers, 0xC0000u);
    EXPECT_EQ(ShortcutTrainer::expectations(ModKey::alt)[5].modifiers, 0xA0000u);

    EXPECT_EQ(all[1].legends(ModKey::ctrlAlt), (QList<QString>{"⌃", "⌥", "⇧", "←", "→"}));
    EXPECT_EQ(all[0].legends(ModKey::alt), (QList<QString>{"⌥", "←", "→"}));
    EXPECT_EQ(all[3].legends(ModKey::cmdAlt), (QList<QString>{"⌘", "⌥", "F"}));
}

// Caps Lock and Num Lock never reach the flags: on X they are state bits of their own, which
// the mapping drops, so a locked keyboard still matches.
TEST(ShortcutTrainer, LockKeysDoNotStopAMatchOnX)
{
    constexpr unsigned Shift = 1 << 0, Lock = 1 << 1, Control = 1 << 2, Mod1 = 1 << 3, Mod2 = 1 << 4, Mod3 = 1 << 5,
                       Mod4 = 1 << 6, Mod5 = 1 << 7;
    const struct
    {
        unsigned state;
        LinuxKeyMonitor::XModifierBits bits;
        quint32 modifiers;
    } cases[] = {
        {Control | Mod1, {}, C | A},
        {Control | Mod1 | Lock, {}, C | A},
        {Control | Mod1 | Mod2, {}, C | A},
        {Control | Mod1 | Lock | Mod2 | Mod5, {}, C | A},
        {Shift | Mod4 | Mod1, {}, S | M | A},
        {Lock | Mod2, {}, 0},
        // A server that puts Alt on Mod3 and Super on Mod5.
        {Control | Mod3, {.alt = Mod3, .super = Mod5}, C | A},
        {Mod1 | Mod5, {.alt = Mod3, .super = Mod5}, M},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(LinuxKeyMonitor::modifiersFromXState(c.state, c.bits), c.modifiers);
    }

    // The left arrow's X keycode with Caps Lock on is focus left.
    const LatKeyDown left = physical(113, LinuxKeyMonitor::modifiersFromXState(Control | Mod1 | Lock));
    const auto match = ShortcutTrainer::match(ShortcutTrainer::expectations(ModKey::ctrlAlt), left);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->move, Move::focus);
    EXPECT_EQ(match->direction, -1);

    // Qt's key events carry no lock modifier at all; the keypad flag is kept apart.
    const QKeyEvent keypadLeft(QEvent::KeyPress, Qt::Key_Left,
                               Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);
    const LatKeyDown fromQt = LinuxKeyMonitor::keyDown(keypadLeft);
    EXPECT_EQ(fromQt.modifiers, C | A);
    EXPECT_TRUE(fromQt.keypad);
    const QKeyEvent plain(QEvent::KeyPress, Qt::Key_H, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(LinuxKeyMonitor::keyDown(plain).modifiers, M | S);
}

// The real application-wide filter, in a shown window with a focused line edit.
TEST(ShortcutTrainer, TheLocalMonitorConsumesRecognisedPressesInTheAppsWindows)
{
    // Not on X: no global monitor can be had.
    EXPECT_EQ(LatKeyMonitorService::shared().addGlobalMonitor([](const LatKeyDown&) { return true; },
                                                              [](const LatKeyDown&) {}),
              nullptr);

    struct Edit : QLineEdit
    {
        QList<QKeyCombination> received;
        void keyPressEvent(QKeyEvent* event) override
        {
            // QTest presses the modifiers first, as keys of their own.
            if (event->key() != Qt::Key_Control && event->key() != Qt::Key_Alt)
                received.append(event->keyCombination());
            QLineEdit::keyPressEvent(event);
        }
    };
    QWidget window;
    auto* edit = new Edit;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    int shortcutFired = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H), &window);
    QObject::connect(shortcut, &QShortcut::activated, &window, [&] { ++shortcutFired; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QWindow* handle = window.windowHandle();
    const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

    ShortcutTrainer trainer;
    trainer.start(ModKey::ctrlAlt);
    QTest::keyClick(handle, Qt::Key_H, ctrlAlt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trainer.pressCount() == 1; }));
    // One count per press (the shortcut check before it isn't one): the next press is the
    // second registration, with its own direction.
    QTest::keyClick(handle, Qt::Key_L, ctrlAlt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trainer.pressCount() >= 2; }));
    EXPECT_EQ(trainer.pressCount(), 2);
    EXPECT_EQ(trainer.lastDirection(), +1);
    EXPECT_EQ(shortcutFired, 0);
    EXPECT_TRUE(edit->received.isEmpty());
    EXPECT_TRUE(edit->text().isEmpty());

    // An unrecognised key goes on to the focused widget.
    QTest::keyClick(handle, Qt::Key_A);
    EXPECT_EQ(edit->received, (QList<QKeyCombination>{Qt::Key_A}));
    EXPECT_EQ(edit->text(), "a");

    // Stopped: the application's own shortcut and the widget get the presses again.
    trainer.stop();
    QTest::keyClick(handle, Qt::Key_H, ctrlAlt);
    EXPECT_EQ(shortcutFired, 1);
    QTest::keyClick(handle, Qt::Key_L, ctrlAlt);
    EXPECT_EQ(edit->received.last(), QKeyCombination(ctrlAlt, Qt::Key_L));
    QCoreApplication::processEvents();
    EXPECT_EQ(trainer.pressCount(), 2);
}
