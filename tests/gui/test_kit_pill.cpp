/*
 * Tests LatPillButton through its rendered pixels and real input events. PillWindow shows a window
 * holding one pill, so QTest pointer moves and clicks reach it. Its fill() samples a pixel 8 px in
 * from the left at mid-height, away from the label. The tests cover size and font, the hover fade
 * and its colours in both appearances, pressing, the disabled state, the secondary style's border,
 * and keyboard focus with the screen-reader view.
 */
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes alpha as a fraction, so rgb(0, 0, 0, 0.8) is black at 80% opacity.
QColor rgb(int r, int g, int b, qreal a = 1)
{
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}

// A shown window holding one pill, so pointer events reach it.
struct PillWindow
{
    // The window is shown and the constructor waits until it is exposed, because the hover and
    // press tests depend on events reaching a visible pill.
    explicit PillWindow(const LatPillButtonStyle& style, const QString& text = QStringLiteral("Continue"))
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        pill = new LatPillButton(style, text);
        layout->addWidget(pill);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void hover()
    {
        // From outside: a move to where the pointer already is (an earlier case left it there)
        // is no move at all.
        QTest::mouseMove(&window, QPoint(1, 1));
        QTest::mouseMove(pill, QPoint(pill->width() / 2, pill->height() / 2));
    }
    // Moves the pointer to the 20 px margin, outside the pill.
    void leave() { QTest::mouseMove(&window, QPoint(2, 2)); }
    // A point of the fill away from the label.
    QColor fill() { return kit::render(*pill).pixelColor(8, pill->height() / 2); }

    QWidget window;
    LatPillButton* pill = nullptr;
};

} // namespace

TEST(LatPillButton, SizeFontAndPaddingOfBothKinds)
{
    for (const auto* style : {&LatPillButtonStyle::latPrimary, &LatPillButtonStyle::latSecondary}) {
        LatPillButton pill(*style, "Open System Settings");
        const QFontInfo info(pill.font());
        EXPECT_EQ(info.family(), "Geist");
        EXPECT_EQ(info.pixelSize(), 13);
        EXPECT_EQ(info.weight(), QFont::Medium);
        const qreal text = QFontMetricsF(pill.font()).horizontalAdvance(pill.text());
        // The width is the text's advance plus 36, within 1 px; the height is always 34.
        EXPECT_NEAR(pill.sizeHint().width(), text + 36, 1);
        EXPECT_EQ(pill.sizeHint().height(), 34);
    }
    // A symbol beside the text widens the pill by itself and its spacing.
    LatPillButton plain(LatPillButtonStyle::latPrimary, "Next");
    LatPillButton arrow(LatPillButtonStyle::latPrimary, "Next");
    arrow.setSymbol("arrow.right", 11, QFont::Medium, Qt::RightEdge, 7);
    // The arrow adds its 7 px spacing plus 11 × 1.2: 7 + 13.2 = 20.2 px, within 1.
    EXPECT_NEAR(arrow.sizeHint().width() - plain.sizeHint().width(), 7 + 11 * 1.2, 1);
}

TEST(LatPillButton, PrimaryFillsAndFadesToHoverWithEase)
{
    kit::Appearance appearance(false);
    PillWindow w(LatPillButtonStyle::latPrimary);
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0, 0, 0)));

    w.hover();
    EXPECT_TRUE(w.pill->isHovering());
    // The fade has only begun: nothing has run the animation yet.
    EXPECT_LT(w.pill->hoverProgress(), 0.5);
    // Waits up to 5 seconds for the fade to finish before the hovered colour is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pill->hoverProgress() == 1.0; }, 5000)) << w.pill->hoverProgress();
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0x2A, 0x29, 0x27)));

    // Switching appearance while hovered changes the fill at once, with no new hover fade.
    appearance.set(true);
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(255, 255, 255)));

    w.leave();
    EXPECT_FALSE(w.pill->isHovering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pill->hoverProgress() == 0.0; }, 5000)) << w.pill->hoverProgress();
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0xF5, 0xF4, 0xF2)));
}

TEST(LatPillButton, PressingDrawsAtPointEightAtOnce)
{
    kit::Appearance appearance(false);
    PillWindow w(LatPillButtonStyle::latPrimary);
    QSignalSpy clicked(w.pill, &QAbstractButton::clicked);
    const QPoint centre(w.pill->width() / 2, w.pill->height() / 2);

    QTest::mousePress(w.pill, Qt::LeftButton, {}, centre);
    // The pressed look is applied at once while the button is down, with no animation to wait for.
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0, 0, 0, 0.8)));
    QTest::mouseRelease(w.pill, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0, 0, 0)));
    EXPECT_EQ(clicked.count(), 1);

    // The capsule's rounded ends don't take clicks.
    QTest::mouseClick(w.pill, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(LatPillButton, DisabledStaysAtPointFourHoveredOrPressed)
{
    kit::Appearance appearance(false);
    PillWindow w(LatPillButtonStyle::latPrimary);
    w.pill->setEnabled(false);
    QSignalSpy clicked(w.pill, &QAbstractButton::clicked);
    // Disabled draws the rest fill at 0.4 opacity.
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0, 0, 0, 0.4)));

    w.hover();
    // Hover still animates on a disabled pill; the hovered fill appears at the same 0.4 opacity.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pill->hoverProgress() == 1.0; }, 5000)) << w.pill->hoverProgress();
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0x2A, 0x29, 0x27, 0.4)));

    QTest::mousePress(w.pill, Qt::LeftButton, {}, QPoint(w.pill->width() / 2, w.pill->height() / 2));
    // Pressing does not change a disabled pill's look, and the release emits no click.
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0x2A, 0x29, 0x27, 0.4)));
    QTest::mouseRelease(w.pill, Qt::LeftButton, {}, QPoint(w.pill->width() / 2, w.pill->height() / 2));
    EXPECT_EQ(clicked.count(), 0);
}

TEST(LatPillButton, SecondaryIsClearWithALineBorderAndFillsOnHover)
{
    kit::Appearance appearance(false);
    PillWindow w(LatPillButtonStyle::latSecondary, "Back");
    const int mid = w.pill->height() / 2;
    QImage image = kit::render(*w.pill);
    // At rest the secondary pill has no fill, only a border in the top and bottom pixel rows.
    EXPECT_EQ(image.pixelColor(8, mid).alpha(), 0);
    EXPECT_TRUE(kit::sameColor(image.pixelColor(w.pill->width() / 2, 0), rgb(0x14, 0x14, 0x13, 0.12)));
    EXPECT_TRUE(
        kit::sameColor(image.pixelColor(w.pill->width() / 2, w.pill->height() - 1), rgb(0x14, 0x14, 0x13, 0.12)));
    // The label is ink.
    QColor darkest(255, 255, 255);
    // Scans the label area, 18 px in from each side and 8 px from top and bottom, for the darkest
    // nearly opaque pixel. Taking the alpha from that pixel itself means only its colour is
    // compared, with a tolerance of 6.
    for (int x = 18; x < w.pill->width() - 18; ++x)
        for (int y = 8; y < w.pill->height() - 8; ++y)
            if (image.pixelColor(x, y).alpha() > 200 && image.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = image.pixelColor(x, y);
    EXPECT_TRUE(kit::sameColor(darkest, rgb(0x14, 0x14, 0x13, darkest.alphaF()), 6));

    w.hover();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pill->hoverProgress() == 1.0; }, 5000)) << w.pill->hoverProgress();
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0x14, 0x14, 0x13, 0.06)));
    image = kit::render(*w.pill);
    // Once hovered, the top edge shows the border composited over the new fill.
    EXPECT_TRUE(kit::sameColor(image.pixelColor(w.pill->width() / 2, 0),
                               kit::over(rgb(0x14, 0x14, 0x13, 0.12), rgb(0x14, 0x14, 0x13, 0.06))));
}

TEST(LatPillButton, TabReachesItSpaceAndEnterPressItAndOnlyKeyboardFocusShowsTheRing)
{
    kit::Appearance appearance(false);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* field = new QLineEdit;
    auto* pill = new LatPillButton(LatPillButtonStyle::latPrimary, "Continue");
    layout->addWidget(field);
    layout->addWidget(pill);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus(Qt::OtherFocusReason);
    QSignalSpy clicked(pill, &QAbstractButton::clicked);
    // The focus ring is expected in the palette's active highlight colour.
    const QColor ring = pill->palette().color(QPalette::Active, QPalette::Highlight);
    // Samples row 1 at the middle of the pill, where the ring would be drawn over the fill.
    auto edge = [&] { return kit::render(*pill).pixelColor(pill->width() / 2, 1); };

    // A click presses it and leaves the focus in the text being written.
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(pill->width() / 2, pill->height() / 2));
    EXPECT_EQ(clicked.count(), 1);
    // A mouse click presses the pill without taking focus from the text field.
    EXPECT_EQ(QApplication::focusWidget(), field);
    // Focus given by the program (or a click elsewhere) shows no ring.
    pill->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(pill->hasFocus());
    EXPECT_FALSE(pill->showsFocusRing());
    // Without a ring, the edge sample shows the plain black fill.
    EXPECT_TRUE(kit::sameColor(edge(), QColor(0, 0, 0)));

    field->setFocus(Qt::OtherFocusReason);
    // Only focus reached by Tab turns the ring on.
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pill);
    EXPECT_TRUE(pill->showsFocusRing());
    EXPECT_TRUE(kit::sameColor(edge(), ring));

    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool presses;
    };
    // Space, Return and keypad Enter each press the focused pill once. Control+Return and a letter
    // key do not press it.
    const Key keys[] = {
        {Qt::Key_Space, Qt::NoModifier, true},     {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true}, {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Key& k : keys) {
        const int before = clicked.count();
        QTest::keyClick(pill, k.key, k.modifiers);
        EXPECT_EQ(clicked.count() - before, k.presses ? 1 : 0)
            << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }

    // To a screen reader: a push button named after its text, focusable and focused.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(pill);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::PushButton);
    EXPECT_EQ(button->text(QAccessible::Name), "Continue");
    EXPECT_TRUE(button->state().focusable);
    EXPECT_TRUE(button->state().focused);

    // A disabled pill is skipped.
    pill->setEnabled(false);
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), pill);
}
