/*
 * Tests the settings window's small widgets: the width labels, the selectable chips, the compact
 * pill buttons and the pop-up button. They render the widgets, sample pixels, drive pointer and
 * key events, and query the accessibility tree. Each pointer test puts its button in a
 * ButtonWindow, which shows it and moves the pointer away until the hover fade is back at zero.
 * hover() then enters from the window's corner, and the tests wait for hoverProgress or
 * selectionProgress to reach its end before sampling colors with kit::sameColor. The gallery test
 * renders every piece in the light and dark appearance, saves the pictures as artifacts, and
 * checks that nothing is cut off or overlapping.
 */
#include "Core/Design/LatFonts.h"
#include "Kit/LatStatusDot.h"
#include "Kit/LatSurface.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/SettingsChip.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"
#include "SettingsWindow/SettingsPopUpButton.h"
#include "SettingsWindow/WidthLabel.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds an opaque color and then sets its alpha from a fraction, so the default of 1 stays opaque
// and rgb(0, 0, 0, 0.75) is black at three quarters.
QColor rgb(int r, int g, int b, qreal a = 1)
{
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}

// A shown window holding one button, so pointer and key events reach it.
template <class Button>
struct ButtonWindow
{
    // The layout reparents the button into window, so the window owns it and deletes it with the
    // struct.
    explicit ButtonWindow(Button* b) : button(b)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(button);
        window.show();
        // Waits until the window is exposed, so the synthetic pointer moves below reach a mapped
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The pointer may still be where an earlier window had its button, and the new button
        // then believes it is under it: pass over it and away, so it is told it was left. (A
        // move to where the pointer already is is no move at all; the first one makes sure.)
        leave();
        QTest::mouseMove(button, QPoint(button->width() / 2, button->height() / 2));
        leave();
        // The resting fill is only sampled once the fade has fully run back to zero, not merely
        // once the button stops reporting hover.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isHovering() && button->hoverProgress() == 0; }));
    }
    // Tests that call this then wait for hoverProgress to reach exactly 1 before they read colors.
    void hover()
    {
        // From outside first: a move to where the pointer already is is no move at all.
        QTest::mouseMove(&window, QPoint(1, 1));
        QTest::mouseMove(button, QPoint(button->width() / 2, button->height() / 2));
    }
    void leave()
    {
        // Both points lie in the 20-pixel margin, outside the button. Two different points
        // guarantee that at least one is a real move, even when the pointer already sits at (1,
        // 1).
        QTest::mouseMove(&window, QPoint(1, 1));
        QTest::mouseMove(&window, QPoint(2, 2));
    }
    // Renders the button alone, without the window, so pixel coordinates are the button's own.
    QImage image() { return kit::render(*button); }
    // A point of the fill above the label, clear of the rounded ends.
    QColor fill() { return image().pixelColor(button->width() / 2, 3); }

    // Declared before button and owning it through the layout; destroying the struct destroys
    // both.
    QWidget window;
    // Not owned here; its lifetime is the window's.
    Button* button;
};

} // namespace

// Width labels

TEST(WidthLabel, EveryChoiceBoundAndOddValue)
{
    // NaN and both infinities check that values no one offers still map to a label; the test
    // expects Full for every NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Gives the largest double just below a positive bound, so each bound is tested from both
    // sides, for example just under 0.29 is ¼ and 0.29 itself is ⅓.
    auto below = [](double bound) { return std::nextafter(bound, 0.0); };
    const struct
    {
        // The width as a fraction of the screen, passed straight to WidthLabel::label.
        double fraction;
        const char* label;
    } cases[] = {
        // The offered widths.
        {0.25, "¼"},
        {0.33, "⅓"},
        {0.5, "½"},
        {0.66, "⅔"},
        {0.75, "¾"},
        {0.9, "90%"},
        {1.0, "Full"},
        // Each bound belongs to the range above it.
        {below(0.29), "¼"},
        {0.29, "⅓"},
        {below(0.42), "⅓"},
        {0.42, "½"},
        {below(0.58), "½"},
        {0.58, "⅔"},
        {below(0.7), "⅔"},
        {0.7, "¾"},
        {below(0.82), "¾"},
        {0.82, "90%"},
        {below(0.95), "90%"},
        {0.95, "Full"},
        // Values no one offers.
        {0, "¼"},
        {-0.5, "¼"},
        {-inf, "¼"},
        {2.5, "Full"},
        {inf, "Full"},
        {nan, "Full"},
        {-nan, "Full"},
    };
    // The fraction is streamed into the failure message, so a failing case shows which input
    // broke.
    for (const auto& c : cases)
        EXPECT_EQ(WidthLabel::label(c.fraction), QString::fromUtf8(c.label)) << c.fraction;

    // The offered widths must come back in this order; the gallery below lays its chips out in the
    // same order.
    EXPECT_EQ(WidthLabel::all(), (QList<double>{0.25, 0.33, 0.5, 0.66, 0.75, 0.9, 1.0}));
    QStringList labels;
    for (double width : WidthLabel::all())
        labels << WidthLabel::label(width);
    // If two widths shared a label, removing duplicates would shrink the list below the count of
    // widths.
    labels.removeDuplicates();
    EXPECT_EQ(labels.size(), WidthLabel::all().size());
}

// Chip

TEST(SettingsChip, FontFollowsTheLabelsLengthAndTheSizeIsFixed)
{
    // The font that short labels are expected to use; only its family is compared.
    const QFont system = LatTheme::systemFont(13, QFont::Medium);
    const struct
    {
        QString label;
        // True where the label is short enough for the 13-pixel system font; the others expect the
        // 12-pixel mono font.
        bool systemFont;
    } cases[] = {
        {"½", true},    {"⅓", true},     {QStringLiteral("e\u0301"), true}, // one character of two code points
        {"90%", false}, {"Full", false}, {"Two thirds of the screen", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // The second argument is the initial selection, as the later tests read back through
        // isSelected.
        SettingsChip chip(c.label, false);
        const QFontInfo info(chip.font());
        if (c.systemFont) {
            EXPECT_EQ(info.family(), QFontInfo(system).family());
            EXPECT_EQ(info.pixelSize(), 13);
        } else {
            EXPECT_EQ(info.family(), "Geist Mono");
            EXPECT_EQ(info.pixelSize(), 12);
        }
        EXPECT_EQ(info.weight(), QFont::Medium);

        // The label is at least 34 wide, with 10 on each side; the chip exactly 28 high.
        const qreal text = QFontMetricsF(chip.font()).horizontalAdvance(c.label);
        // The width is the text width, but at least 34, plus 10 on each side: a 20-wide label
        // gives 54, a 50-wide label gives 70. The tolerance of 1 absorbs rounding.
        EXPECT_NEAR(chip.sizeHint().width(), std::max(34.0, text) + 20, 1);
        EXPECT_EQ(chip.sizeHint().height(), 28);
        EXPECT_EQ(chip.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(chip.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
}

// At rest the unselected chip has a transparent fill and draws its border at the top and bottom
// rows, 0 and 27 of its 28.
TEST(SettingsChip, UnselectedShowsItsBorderAndFillsUnderThePointer)
{
    kit::Appearance appearance(false);
    ButtonWindow<SettingsChip> w(new SettingsChip("90%", false));
    const QColor line = rgb(0x14, 0x14, 0x13, 0.12);
    QImage image = w.image();
    EXPECT_EQ(w.fill().alpha(), 0);
    EXPECT_TRUE(kit::sameColor(image.pixelColor(w.button->width() / 2, 0), line));
    EXPECT_TRUE(kit::sameColor(image.pixelColor(w.button->width() / 2, 27), line));

    w.hover();
    EXPECT_TRUE(w.button->isHovering());
    // Read at once after entering, before any event loop runs, so a value below half shows the
    // fill animates.
    EXPECT_LT(w.button->hoverProgress(), 0.5); // a fade, not a jump
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.button->hoverProgress() == 1.0; }, 5000)) << w.button->hoverProgress();
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0x14, 0x14, 0x13, 0.06)));
    // Once hovered, the edge pixel is the border line combined with the hover fill, not the line
    // alone.
    EXPECT_TRUE(
        kit::sameColor(w.image().pixelColor(w.button->width() / 2, 0), kit::over(line, rgb(0x14, 0x14, 0x13, 0.06))));
}

// Runs in both appearances, since the selected fill uses a different color in each.
TEST(SettingsChip, SelectedHasNoBorderAndKeepsItsFillUnderThePointer)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        kit::Appearance appearance(dark);
        const QColor buttonBg = dark ? rgb(0xF5, 0xF4, 0xF2) : rgb(0, 0, 0);
        ButtonWindow<SettingsChip> w(new SettingsChip("½", true));
        auto check = [&] {
            const QImage image = w.image();
            const int mid = w.button->width() / 2;
            EXPECT_TRUE(kit::sameColor(image.pixelColor(mid, 3), buttonBg));
            // The edge is the fill itself: no line drawn over it, not even a faint one.
            EXPECT_EQ(image.pixel(mid, 0), image.pixel(mid, 3));
            EXPECT_EQ(image.pixel(mid, 27), image.pixel(mid, 3));
        };
        check();
        w.hover();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.button->hoverProgress() == 1.0; }, 5000))
            << w.button->hoverProgress();
        check();
    }
}

// A click only emits clicked; the chip stays unselected until setSelected is called on it.
TEST(SettingsChip, ClickingAsksAndThePageSelectsWithAFade)
{
    kit::Appearance appearance(false);
    ButtonWindow<SettingsChip> w(new SettingsChip("⅔", false));
    QSignalSpy clicked(w.button, &QAbstractButton::clicked);
    // y = 14 is the vertical middle of the 28-high chip.
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(w.button->width() / 2, 14));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(w.button->isSelected());
    EXPECT_EQ(w.button->selectionProgress(), 0);
    // Outside the capsule, in the frame's corner, nothing is clicked.
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicked.count(), 1);

    w.button->setSelected(true);
    EXPECT_TRUE(w.button->isSelected());
    // Right after the call the state has changed but the fade has not finished.
    EXPECT_LT(w.button->selectionProgress(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.button->selectionProgress() == 1.0; }, 5000))
        << w.button->selectionProgress();
    EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0, 0, 0)));
    w.button->setSelected(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.button->selectionProgress() == 0.0; }, 5000))
        << w.button->selectionProgress();
    EXPECT_EQ(w.fill().alpha(), 0);
}

// The line edit comes first in tab order, so a single Tab from it must land on the chip.
TEST(SettingsChip, KeyboardAndScreenReader)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* field = new QLineEdit;
    auto* chip = new SettingsChip("Full", false);
    layout->addWidget(field);
    layout->addWidget(chip);
    window.show();
    // The window must be active for setFocus and the key events to take effect.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), chip);
    EXPECT_TRUE(chip->showsFocusRing());

    QSignalSpy clicked(chip, &QAbstractButton::clicked);
    QTest::keyClick(chip, Qt::Key_Space);
    QTest::keyClick(chip, Qt::Key_Return);
    // The keypad Enter carries KeypadModifier, so it differs from Return; all three keys must
    // click.
    QTest::keyClick(chip, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicked.count(), 3);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(chip);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::RadioButton);
    EXPECT_EQ(iface->text(QAccessible::Name), "Full");
    // The chip reports itself as checkable even while unselected, as a radio button does.
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    EXPECT_TRUE(iface->state().focused);
    chip->setSelected(true);
    EXPECT_TRUE(iface->state().checked);

    ASSERT_NE(iface->actionInterface(), nullptr);
    // The screen reader's press action must emit clicked like a pointer click, raising the count
    // from 3 to 4.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 4);
}

// Compact pill

// Key glyphs in a pop-up's choices are read in words, in its value and in its list, while the
// menu shows them; a glyph its label already says in words isn't said twice.
TEST(SettingsPopUpButton, GlyphsAreReadInWords)
{
    struct Case
    {
        QString label;
        QString spoken;
    };
    const Case cases[] = {
        {QString::fromUtf8("⌥ Option"), "Option"},
        {QString::fromUtf8("⌃⌥ Control-Option"), "Control-Option"},
        {QString::fromUtf8("Right ⌘ Command"), "Right Command"},
        {QString::fromUtf8("⌘"), "Command"},
        {QString::fromUtf8("⇧⌘ Save"), "Shift Command Save"},
        {"ctrl + alt", "ctrl + alt"},
    };
    SettingsPopUpButton popUp;
    for (const Case& c : cases)
        popUp.addItem(c.label);
    popUp.show();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&popUp);
    // The pop-up exposes one child, its list, which in turn has one child per item.
    ASSERT_EQ(box->childCount(), 1);
    QAccessibleInterface* list = box->child(0);
    ASSERT_EQ(list->childCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.spoken.toStdString());
        // spokenText is checked on its own, and then through the accessibility tree for the same
        // label.
        EXPECT_EQ(SettingsPopUpButton::spokenText(c.label), c.spoken);
        popUp.setCurrentIndex(i);
        EXPECT_EQ(popUp.currentText(), c.label) << "the glyphs on screen";
        EXPECT_EQ(box->text(QAccessible::Value), c.spoken);
        EXPECT_EQ(list->child(i)->text(QAccessible::Name), c.spoken);
        // Orca reads the value from the box's text.
        ASSERT_NE(box->textInterface(), nullptr);
        // Reads the whole text range, from 0 to the character count, as a reader that asks the
        // text interface would.
        EXPECT_EQ(box->textInterface()->text(0, box->textInterface()->characterCount()), c.spoken);
    }
    // A label changed later is read in words too.
    popUp.setItemText(5, QString::fromUtf8("⌃ Control"));
    EXPECT_EQ(list->child(5)->text(QAccessible::Name), "Control");

    // A choice made from the keyboard while the box has the focus is read again, in words.
    popUp.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popUp));
    popUp.setFocus(Qt::TabFocusReason);
    // Starting at index 0, Down moves to index 1, whose spoken form is Control-Option.
    popUp.setCurrentIndex(0);
    // Created after the setup, so it records only the events caused by the key press.
    LatAccessibleEvents events;
    QTest::keyClick(&popUp, Qt::Key_Down);
    EXPECT_EQ(popUp.currentIndex(), 1);
    const auto focus = events.of(QAccessible::Focus);
    // Exactly one focus event is expected, carrying the new value in words.
    ASSERT_EQ(focus.size(), 1);
    EXPECT_EQ(focus[0].object, &popUp);
    EXPECT_EQ(focus[0].value, "Control-Option");
}

// Both kinds share the font and metrics: the text width plus 12 on each side and 26 high, so a
// 100-wide text gives a 124-wide hint.
TEST(SettingsPillButton, CompactMetricsOfBothKinds)
{
    for (const auto kind : {SettingsPillButtonStyle::Kind::primary, SettingsPillButtonStyle::Kind::secondary}) {
        SettingsPillButton pill(kind, "Restart engine");
        const QFontInfo info(pill.font());
        EXPECT_EQ(info.family(), "Geist");
        EXPECT_EQ(info.pixelSize(), 12);
        EXPECT_EQ(info.weight(), QFont::Medium);
        const qreal text = QFontMetricsF(pill.font()).horizontalAdvance(pill.text());
        EXPECT_NEAR(pill.sizeHint().width(), text + 24, 1);
        EXPECT_EQ(pill.sizeHint().height(), 26);
        EXPECT_EQ(pill.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(pill.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    // One line whatever the text holds: a line break takes a space's room and no height.
    SettingsPillButton broken(SettingsPillButtonStyle::Kind::primary, "Open\nSettings");
    SettingsPillButton spaced(SettingsPillButtonStyle::Kind::primary, "Open Settings");
    // Equal hints show the line break is measured as a space and adds no second line.
    EXPECT_EQ(broken.sizeHint(), spaced.sizeHint());
}

// Pressed dims to 0.75; disabled is 0.4 whether pressed or not, so the two dimmings never stack.
TEST(SettingsPillButton, OpacityWhilePressedAndDisabled)
{
    const struct
    {
        bool enabled, pressed;
        qreal opacity;
    } cases[] = {{true, false, 1}, {true, true, 0.75}, {false, false, 0.4}, {false, true, 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " pressed " << c.pressed);
        kit::Appearance appearance(false);
        ButtonWindow<SettingsPillButton> w(new SettingsPillButton(SettingsPillButtonStyle::Kind::primary, "Apply"));
        w.button->setEnabled(c.enabled);
        // Held down directly: a disabled button takes no press from the pointer, but the
        // style must not dim it further whatever state it is given.
        w.button->setDown(c.pressed);
        // The light primary fill is black, so only its alpha differs between the cases.
        EXPECT_TRUE(kit::sameColor(w.fill(), rgb(0, 0, 0, c.opacity)));
    }
}

// The primary changes its solid fill when hovered; the secondary goes from transparent to a faint
// fill.
TEST(SettingsPillButton, HoverFillsOfBothKinds)
{
    kit::Appearance appearance(false);
    const QColor line = rgb(0x14, 0x14, 0x13, 0.12);
    const QColor fillStrong = rgb(0x14, 0x14, 0x13, 0.06);
    const struct
    {
        SettingsPillButtonStyle::Kind kind;
        QColor resting, hovered;
        // The top edge, at rest and hovered: the secondary keeps its border over the fill.
        QColor edge, hoveredEdge;
    } cases[] = {
        {SettingsPillButtonStyle::Kind::primary, rgb(0, 0, 0), rgb(0x2A, 0x29, 0x27), rgb(0, 0, 0),
         rgb(0x2A, 0x29, 0x27)},
        {SettingsPillButtonStyle::Kind::secondary, QColor(0, 0, 0, 0), fillStrong, line, kit::over(line, fillStrong)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind == SettingsPillButtonStyle::Kind::primary ? "primary" : "secondary");
        ButtonWindow<SettingsPillButton> w(new SettingsPillButton(c.kind, "Import"));
        const int mid = w.button->width() / 2;
        EXPECT_TRUE(kit::sameColor(w.fill(), c.resting));
        EXPECT_TRUE(kit::sameColor(w.image().pixelColor(mid, 0), c.edge));
        w.hover();
        // Colors are read only once the hover fade is complete, since a partial fade gives mixed
        // colors.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.button->hoverProgress() == 1.0; }, 5000))
            << w.button->hoverProgress();
        EXPECT_TRUE(kit::sameColor(w.fill(), c.hovered));
        EXPECT_TRUE(kit::sameColor(w.image().pixelColor(mid, 0), c.hoveredEdge));
    }
}

// Pictures

TEST(SettingsKitGallery, EveryPieceInBothAppearances)
{
    // Reduced motion is faked off, so the ringing dots animate and the wait below can catch them
    // mid-ring.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        QWidget sheet;
        latWindowBackground(&sheet);
        auto* grid = new QVBoxLayout(&sheet);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(18);

        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (double width : WidthLabel::all())
            chips->addWidget(new SettingsChip(WidthLabel::label(width), width == 0.5));
        chips->addStretch();
        grid->addLayout(chips);

        auto* pills = new QHBoxLayout;
        pills->setSpacing(8);
        using Kind = SettingsPillButtonStyle::Kind;
        pills->addWidget(new SettingsPillButton(Kind::primary, "Import"));
        pills->addWidget(new SettingsPillButton(Kind::secondary, "Not now"));
        auto* off = new SettingsPillButton(Kind::primary, "Restart");
        // Disabled copies of both kinds show the 0.4 opacity in the picture.
        off->setEnabled(false);
        pills->addWidget(off);
        auto* offSecondary = new SettingsPillButton(Kind::secondary, "Reset all");
        offSecondary->setEnabled(false);
        pills->addWidget(offSecondary);
        pills->addStretch();
        grid->addLayout(pills);

        auto* dots = new QHBoxLayout;
        dots->setSpacing(24);
        dots->setContentsMargins(12, 6, 0, 6);
        // The second argument differs between the still dot and the two that ring; the last one is
        // also larger.
        auto* still = new LatStatusDot(LatTheme::warning, false, 8);
        auto* ping = new LatStatusDot(LatTheme::success, true, 8);
        auto* big = new LatStatusDot(LatTheme::danger, true, 12);
        dots->addWidget(still);
        dots->addWidget(ping);
        dots->addWidget(big);
        dots->addStretch();
        grid->addLayout(dots);

        sheet.resize(520, 170);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // The rings caught part-way out, where they show best.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ping->ringProgress() > 0.3 && ping->ringProgress() < 0.6; }, 10000));
        // The 2 passed to render matches the @2x in the file name.
        kit::saveArtifact(kit::render(sheet, 2), QStringLiteral("settings-kit-%1@2x.png").arg(dark ? "dark" : "light"));
        // Checked in each appearance, since the fonts and metrics must fit in both.
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(sheet)) << (dark ? "dark" : "light");
    }
}
