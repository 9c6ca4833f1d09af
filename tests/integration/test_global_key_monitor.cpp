// The global key monitor on a real X server: presses sent by XTest to no window of ours reach
// it through RECORD, and a removed monitor hears nothing more.

#include "Onboarding/ShortcutTrainer.h"
#include "Platform/linux/LinuxKeyMonitor.h"
#include "support/LatProcess.h"
#include "support/LatTestServers.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// A client of the test display that types through XTest.
class Typist
{
public:
    explicit Typist(const QByteArray& display) : m_display(XOpenDisplay(display.constData())) {}
    ~Typist()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }
    unsigned keycode(KeySym sym) const { return XKeysymToKeycode(m_display, sym); }

    // Presses the keys in order and lets them go in reverse.
    void chord(std::initializer_list<KeySym> syms)
    {
        for (KeySym sym : syms)
            XTestFakeKeyEvent(m_display, keycode(sym), True, CurrentTime);
        for (auto it = std::rbegin(syms); it != std::rend(syms); ++it)
            XTestFakeKeyEvent(m_display, keycode(*it), False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

// A monitor that takes ⌃⌥ presses and notes their keys.
struct Listener
{
    QList<LatKeyDown> heard;
    std::unique_ptr<LatKeyMonitor> monitor;

    explicit Listener(const QByteArray& display)
        : monitor(LinuxKeyMonitor::recordKeyDowns(
            display, [](const LatKeyDown& key) { return key.modifiers == (LatKeyDown::control | LatKeyDown::option); },
            [this](const LatKeyDown& key) { heard.append(key); }, [] { return false; }))
    {}
};

} // namespace

TEST(GlobalKeyMonitor, HearsPressesSentToOtherClientsUntilRemoved)
{
    LatXvfb x;
    if (x.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    const QByteArray display = x.display().toLocal8Bit();
    Typist typist(display);
    ASSERT_TRUE(typist.isOpen());

    const int socketsBefore = LatProcess::openSockets();
    auto first = std::make_unique<Listener>(display);
    ASSERT_NE(first->monitor, nullptr);
    typist.chord({XK_Control_L, XK_Alt_L, XK_Right});
    // Not ⌃⌥: not taken.
    typist.chord({XK_Right});
    typist.chord({XK_Control_L, XK_Shift_L, XK_Alt_L, XK_Left});
    // Caps Lock on: still ⌃⌥.
    typist.chord({XK_Caps_Lock});
    typist.chord({XK_Control_L, XK_Alt_L, XK_Left});
    typist.chord({XK_Caps_Lock});
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->heard.size() >= 2; }, 20000));

    ASSERT_EQ(first->heard.size(), 2);
    EXPECT_EQ(first->heard[0].xkbKeycode, typist.keycode(XK_Right));
    EXPECT_EQ(first->heard[1].xkbKeycode, typist.keycode(XK_Left));
    // What the trainer makes of it: focus right.
    const auto match
        = ShortcutTrainer::match(ShortcutTrainer::expectations(LatSettings::ModKey::ctrlAlt), first->heard[0]);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->move, TrainingShortcut::Move::focus);
    EXPECT_EQ(match->direction, +1);

    // Removed: its context is gone. A second monitor hearing the next press shows the first
    // would have had it by then.
    first->monitor.reset();
    // Both of its connections are closed (with them goes anything the server kept for it).
    EXPECT_EQ(LatProcess::openSockets(), socketsBefore);
    Listener second(display);
    ASSERT_NE(second.monitor, nullptr);
    typist.chord({XK_Control_L, XK_Alt_L, XK_H});
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.heard.size() == 1; }, 20000));
    EXPECT_EQ(first->heard.size(), 2);
}

TEST(GlobalKeyMonitor, NoDisplayNoMonitor)
{
    EXPECT_EQ(LinuxKeyMonitor::recordKeyDowns(
                  latAbsentDisplay().toLocal8Bit(), [](const LatKeyDown&) { return true; }, [](const LatKeyDown&) {}),
              nullptr);
}
