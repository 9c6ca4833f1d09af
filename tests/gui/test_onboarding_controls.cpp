/*
 * Exercises the onboarding chip picker, switch, checkbox and small pill as real widgets. Each test
 * builds the controls, often in a shown window, and drives them by mouse clicks, key presses,
 * accessibility actions or direct setters. It then checks selection state, emitted signals,
 * sampled pixels of rendered images and the accessibility tree. Reduce motion is swapped through a
 * scoped fake service, and light or dark appearance is pinned with kit::Appearance, so expected
 * colours and slide behaviour stay fixed. The last test renders every control in both appearances
 * to saved images and checks that nothing is cut off or overlapping.
 */
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingCheckbox.h"
#include "Onboarding/OnboardingChipPicker.h"
#include "Onboarding/OnboardingSmallPill.h"
#include "Onboarding/OnboardingSwitch.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

// Expected colours are built here with a fractional alpha, so translucent results such as the
// pill's 0.8 and 0.4 opacities can be compared the same way as opaque ones.
QColor rgb(int r, int g, int b, qreal a = 1)
{
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}

// A shown window holding one control, wide enough for a picker.
template <class Control>
struct ControlWindow
{
    // The layout reparents the control into the window, so the control lives exactly as long as
    // the ControlWindow. The 20-pixel margins inside a 360 × 80 window give three chips room to
    // lay out at their natural widths.
    explicit ControlWindow(Control* c) : control(c)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(control);
        window.resize(360, 80);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    Control* control;
};

// Option values 1, 2 and 3 sit at indices 0, 1 and 2. Tests therefore read value 2 when index 1 is
// chosen, and use values such as 5, 7, 9 or 42 to mean a stored value that matches no chip.
QList<OnboardingChipPicker::Option> widths()
{
    return {{1, QStringLiteral("Narrow")}, {2, QStringLiteral("Half")}, {3, QStringLiteral("Wide")}};
}

// The darkest red channel of the pixels in `rect` of a picture drawn on white: text in `ink`
// reaches near black, `muted` text stays grey.
int darkest(const QImage& onWhite, const QRectF& rect)
{
    // The scan starts at 255, so an empty rect reports the lightest value and reads as muted. Rect
    // edges are truncated to whole pixels, and the right and bottom edges are excluded.
    int darkest = 255;
    for (int y = int(rect.top()); y < int(rect.bottom()); ++y)
        for (int x = int(rect.left()); x < int(rect.right()); ++x)
            darkest = std::min(darkest, onWhite.pixelColor(x, y).red());
    return darkest;
}

QImage onWhite(QWidget& widget)
{
    // The image is filled white before rendering so that translucent paint shows against white.
    // That lets ink be told from muted text by the red channel alone. Only DrawChildren is passed,
    // so the widget's window background is not painted over the white.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// Chip picker

TEST(OnboardingChipPicker, AValueNoOptionHasShowsNoHighlightAndNoChipInInk)
{
    // The light appearance is pinned because the expected fills below are light-mode colours. The
    // starting value 7 matches no option, so the picker starts with nothing selected and a null
    // highlight.
    kit::Appearance appearance(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    ControlWindow w(new OnboardingChipPicker(widths(), 7));
    OnboardingChipPicker* picker = w.control;
    QSignalSpy changed(picker, &OnboardingChipPicker::selectionChanged);
    EXPECT_EQ(picker->selectedIndex(), -1);
    EXPECT_TRUE(picker->highlightRect().isNull());

    // For each chip, one pixel 6 pixels in from its left edge at mid-height is sampled, along with
    // the darkest red inside the chip inset by 8 and 4 pixels. The selected chip must show the
    // highlight fill and text darker than 0x40. Every other chip must show the track fill
    // composited on white and text lighter than 0x50. With -1 passed, every chip takes the
    // unselected branch.
    const auto check = [&](int selected) {
        const QImage image = onWhite(*picker);
        for (int i = 0; i < picker->count(); ++i) {
            SCOPED_TRACE(testing::Message() << "chip " << i << " with " << selected << " selected");
            const QRectF chip = picker->chipRect(i);
            // Beside the label: the highlight's `raised` fill, or the track's `fillStrong`.
            const QColor beside = image.pixelColor(int(chip.left() + 6), int(chip.center().y()));
            const QColor expected = i == selected ? rgb(0xFB, 0xFA, 0xF8) : kit::over(LatTheme::fillStrong, Qt::white);
            EXPECT_TRUE(kit::sameColor(beside, expected));
            const int dark = darkest(image, chip.adjusted(8, 4, -8, -4));
            if (i == selected) {
                EXPECT_LT(dark, 0x40);
            } else {
                EXPECT_GT(dark, 0x50);
            }
        }
    };
    check(-1);

    // Choosing a chip selects it; the highlight appears there, with nothing to slide from.
    const QPointF middle = picker->chipRect(1).center();
    // A click on index 1 emits that option's value, 2, not the index. That is what the check on
    // the first argument of the first emission relies on.
    QTest::mouseClick(picker, Qt::LeftButton, {}, middle.toPoint());
    EXPECT_EQ(picker->selectedIndex(), 1);
    EXPECT_FALSE(picker->isSliding());
    EXPECT_EQ(picker->highlightRect(), picker->chipRect(1));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0), QVariant(2));
    check(1);

    // The page stores something else that no chip has: the highlight goes, nothing is emitted.
    picker->setSelection(42);
    EXPECT_EQ(picker->selectedIndex(), -1);
    EXPECT_EQ(changed.count(), 1);
    check(-1);
}

TEST(OnboardingChipPicker, TheHighlightSlidesOnTheSpringAndJumpsUnderReduceMotion)
{
    // Each pass builds its own fake and window, and both are destroyed at the end of the pass. The
    // second mode therefore starts with no leftover animation or selection.
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(testing::Message() << "reduce motion " << reduceMotion);
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(reduceMotion);
        // Starting at value 1 selects index 0, so there is an existing highlight for the click on
        // chip 2 to slide away from.
        ControlWindow w(new OnboardingChipPicker(widths(), 1));
        OnboardingChipPicker* picker = w.control;

        QSignalSpy slide(picker->findChild<QVariantAnimation*>("slide"), &QVariantAnimation::valueChanged);
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->chipRect(2).center().toPoint());
        EXPECT_EQ(picker->selectedIndex(), 2);
        if (reduceMotion) {
            EXPECT_TRUE(slide.isEmpty());
        } else {
            // The wait allows up to 5 seconds for the spring to settle. The first emitted
            // animation value must be 0.0, showing that the slide began at its start and not
            // partway along.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->isSliding(); }, 5000));
            // It set off from the first chip.
            ASSERT_GE(slide.count(), 2);
            EXPECT_EQ(slide.first().at(0).toReal(), 0.0);
        }
        EXPECT_EQ(picker->highlightRect(), picker->chipRect(2));

        // The page's own change never slides.
        picker->setSelection(2);
        EXPECT_FALSE(picker->isSliding());
        EXPECT_EQ(picker->highlightRect(), picker->chipRect(1));
    }
}

TEST(OnboardingChipPicker, TabReachesItAndTheArrowsMoveTheChoice)
{
    // Reduce motion is on so each key's effect on the selection can be read straight away.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    // Each case gives a starting value, the keys pressed with the index expected after each, and
    // the total number of emissions. Traced from value 2 (index 1): Right goes to 2, Right stays
    // at 2 without emitting, Left goes to 1, Up goes to 0, Left stays at 0, for three emissions.
    // From nothing selected, Right or Down from the first pick behave as shown, Left picks the
    // last chip, and Space picks the first chip and emits once. Repeated Space or Return then emit
    // nothing.
    const struct
    {
        QVariant start;
        std::vector<std::pair<Qt::Key, int>> steps; // key, then the index selected
        int emitted;
    } cases[] = {
        {2, {{Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_Up, 0}, {Qt::Key_Left, 0}}, 3},
        {7, {{Qt::Key_Right, 0}, {Qt::Key_Down, 1}}, 2},
        {7, {{Qt::Key_Left, 2}}, 1},
        {7, {{Qt::Key_Space, 0}, {Qt::Key_Space, 0}, {Qt::Key_Return, 0}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start.toInt());
        ControlWindow w(new OnboardingChipPicker(widths(), c.start));
        QSignalSpy changed(w.control, &OnboardingChipPicker::selectionChanged);
        // Focus must land on the picker itself, showing that the whole picker is a single tab stop
        // and the arrows then work inside it.
        ASSERT_TRUE(kit::focusFirstTabStop(w.window));
        ASSERT_TRUE(w.control->hasFocus());
        for (const auto& [key, index] : c.steps) {
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(w.control->selectedIndex(), index) << QKeySequence(key).toString().toStdString();
        }
        EXPECT_EQ(changed.count(), c.emitted);
        // selection must return the option value at the final index, for example value 3 at index
        // 2.
        EXPECT_EQ(w.control->selection(), widths().at(w.control->selectedIndex()).value);
    }
}

TEST(OnboardingChipPicker, AScreenReaderSeesAGroupOfRadioButtons)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    // The value 5 matches no option, so no radio button starts out checked.
    ControlWindow w(new OnboardingChipPicker(widths(), 5));
    OnboardingChipPicker* picker = w.control;
    picker->setAccessibleName("Window width");
    QSignalSpy changed(picker, &OnboardingChipPicker::selectionChanged);

    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(picker);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "Window width");
    ASSERT_EQ(group->childCount(), 3);
    // This helper walks the group's children and checks that each is a radio button named by its
    // option's label and parented to the group. It returns the indices the accessibility tree
    // reports as checked.
    const auto checked = [&] {
        QList<int> out;
        for (int i = 0; i < group->childCount(); ++i) {
            QAccessibleInterface* chip = group->child(i);
            EXPECT_EQ(chip->role(), QAccessible::RadioButton);
            EXPECT_EQ(chip->text(QAccessible::Name), widths().at(i).label);
            EXPECT_EQ(chip->parent(), group);
            if (chip->state().checked)
                out << i;
        }
        return out;
    };
    EXPECT_EQ(checked(), QList<int>());

    // Pressing a chip through the screen reader chooses it as a click would.
    QAccessibleInterface* wide = group->child(2);
    ASSERT_NE(wide->actionInterface(), nullptr);
    wide->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(checked(), QList<int>{2});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(group->indexOfChild(wide), 2);
    // childAt takes global screen coordinates, so chip 0's centre is mapped out of picker
    // coordinates first. The result is compared by pointer with child(0).
    EXPECT_EQ(group->childAt(picker->mapToGlobal(picker->chipRect(0).center().toPoint()).x(),
                             picker->mapToGlobal(picker->chipRect(0).center().toPoint()).y()),
              group->child(0));

    // Once focus arrives, the accessible focus child must be the selected chip, index 2 chosen
    // above, and not the first chip.
    picker->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->hasFocus(); }));
    EXPECT_EQ(group->focusChild(), wide);
    EXPECT_TRUE(wide->state().focused);
    EXPECT_FALSE(group->child(0)->state().focused);
}

// Switch and checkbox

TEST(OnboardingToggles, AScreenReaderSeesACheckBoxNamedByItsLabel)
{
    // These two widgets are never shown, so the accessibility queries below run on widgets that
    // are not shown.
    OnboardingSwitch toggle("Swipe between workspaces");
    OnboardingCheckbox box("Start Lattimo at login", true);
    // The switch must report empty value text in both states, while the checkbox reports On or
    // Off. The box starts checked, but the loop sets each state explicitly.
    const struct
    {
        QAbstractButton* button;
        QString name;
        QString valueOn, valueOff;
    } cases[] = {
        {&toggle, "Swipe between workspaces", {}, {}},
        {&box, "Start Lattimo at login", "On", "Off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::CheckBox);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_TRUE(iface->state().checkable);
        for (const bool on : {true, false}) {
            c.button->setChecked(on);
            EXPECT_EQ(bool(iface->state().checked), on);
            EXPECT_EQ(iface->text(QAccessible::Value), on ? c.valueOn : c.valueOff);
        }
        // The screen reader's toggle flips it as a click would.
        ASSERT_NE(iface->actionInterface(), nullptr);
        // The inner loop left every button off, so the toggle action must turn it on.
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(c.button->isChecked());
    }
}

TEST(OnboardingToggles, TabReachesThemAndSpaceReturnAndEnterFlipThem)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* toggle = new OnboardingSwitch("Swipe between workspaces");
    auto* box = new OnboardingCheckbox("Start Lattimo at login");
    layout->addWidget(toggle);
    layout->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(kit::focusFirstTabStop(window));
    // Each button must hold focus in turn. Space, Return and Enter each flip it, giving three
    // toggles that end checked: off, on, off, on. Tab then moves on, and after the checkbox it
    // wraps back to the switch.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{toggle, box}) {
        SCOPED_TRACE(button->metaObject()->className());
        ASSERT_EQ(QApplication::focusWidget(), button);
        QSignalSpy toggled(button, &QAbstractButton::toggled);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(button, key);
        EXPECT_EQ(toggled.count(), 3);
        EXPECT_TRUE(button->isChecked());
        QTest::keyClick(&window, Qt::Key_Tab);
    }
    // Back on the switch; a click on the checkbox leaves the focus there.
    ASSERT_TRUE(toggle->hasFocus());
    // The checkbox was left checked by the keys, so this click unchecks it, and the click must not
    // take focus from the switch.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(toggle->hasFocus());
}

TEST(OnboardingSwitch, AFlipSlidesTheKnobOnTheSpringAndTheStoresValueJumps)
{
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(testing::Message() << "reduce motion " << reduceMotion);
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(reduceMotion);
        ControlWindow w(new OnboardingSwitch("Swipe"));
        OnboardingSwitch* toggle = w.control;
        // Inside a 360-pixel-wide window the switch still keeps a 34 × 20 size, so the layout does
        // not stretch it.
        EXPECT_EQ(toggle->size(), QSize(34, 20));

        QSignalSpy slide(toggle->findChild<QVariantAnimation*>("slide"), &QVariantAnimation::valueChanged);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        EXPECT_TRUE(toggle->isChecked());
        if (reduceMotion) {
            EXPECT_TRUE(slide.isEmpty());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !toggle->isSliding(); }, 5000));
            // It set off from the left.
            ASSERT_GE(slide.count(), 2);
            EXPECT_EQ(slide.first().at(0).toReal(), 0.0);
        }
        // A knob position of 1.0 is the right end and 0.0 the left, whatever the mode.
        EXPECT_EQ(toggle->knobPosition(), 1.0);

        // Calling setChecked directly jumps the knob with no slide, even when reduce motion is
        // off.
        toggle->setChecked(false);
        EXPECT_FALSE(toggle->isSliding());
        EXPECT_EQ(toggle->knobPosition(), 0.0);
    }
}

TEST(OnboardingSwitch, TrackAndKnobColoursOnAndOff)
{
    kit::Appearance appearance(false);
    OnboardingSwitch toggle("Swipe");
    toggle.resize(toggle.sizeHint());
    const struct
    {
        bool on;
        QColor track, knob;
        qreal knobX;
    } cases[] = {
        // Off: `chip` track, `raised` knob at the left; on: `buttonBg` track, `buttonInk` knob.
        {false, rgb(0xE8, 0xE6, 0xE2), rgb(0xFB, 0xFA, 0xF8), 10},
        {true, rgb(0, 0, 0), rgb(255, 255, 255), 24},
    };
    for (const auto& c : cases) {
        toggle.setChecked(c.on);
        const QImage image = kit::render(toggle);
        // The track is sampled on the side away from the knob: x 26 when off, with the knob at 10,
        // and x 8 when on, with the knob at 24. The row y 10 is mid-height of the 20-pixel switch.
        const qreal trackX = c.on ? 8 : 26;
        EXPECT_TRUE(kit::sameColor(kit::at(image, trackX, 10), c.track)) << c.on;
        EXPECT_TRUE(kit::sameColor(kit::at(image, c.knobX, 10), c.knob, 6)) << c.on;
    }
}

TEST(OnboardingCheckbox, FlipsAtOnceAndTheWholeRowTakesTheClick)
{
    kit::Appearance appearance(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    ControlWindow w(new OnboardingCheckbox("Start Lattimo at login"));
    OnboardingCheckbox* box = w.control;
    // QFontInfo reports the font actually resolved, so this fails if the Geist family cannot be
    // found.
    const QFontInfo font(box->font());
    EXPECT_EQ(font.family(), "Geist");
    const QRectF inside = box->boxRect();
    // boxRect is in the checkbox's own coordinates, and the box is 15 × 15 whatever the label
    // length.
    EXPECT_EQ(inside.size(), QSizeF(15, 15));
    // A corner of the box, clear of the check mark.
    const QPointF corner = inside.topLeft() + QPointF(3, 3);

    // Unchecked, the corner is fully transparent. The render straight after the click, with no
    // wait, must already show solid black, which proves the flip has no animation.
    EXPECT_EQ(kit::at(kit::render(*box), corner.x(), corner.y()).alpha(), 0);
    // On the label, far from the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(kit::sameColor(kit::at(kit::render(*box), corner.x(), corner.y()), rgb(0, 0, 0)));
}

// Small pill

TEST(OnboardingSmallPill, MetricsAndOpacityPressedDisabledOrBoth)
{
    kit::Appearance appearance(false);
    // Primary and secondary pills must share the same metrics. The width is the text advance plus
    // 24, allowed one pixel for rounding.
    for (const bool primary : {true, false}) {
        OnboardingSmallPill pill(primary, "Check again");
        EXPECT_EQ(pill.isPrimary(), primary);
        const QFontInfo info(pill.font());
        EXPECT_EQ(info.family(), "Geist");
        EXPECT_EQ(info.pixelSize(), 12);
        EXPECT_EQ(info.weight(), QFont::Medium);
        EXPECT_EQ(pill.sizeHint().height(), 28);
        EXPECT_NEAR(pill.sizeHint().width(), QFontMetricsF(pill.font()).horizontalAdvance(pill.text()) + 24, 1);
    }

    // The expected fill opacity is 1 normally, 0.8 when pressed, and 0.4 when disabled. A disabled
    // pill shows 0.4 whether or not it is pressed.
    const struct
    {
        bool enabled, pressed;
        qreal opacity;
    } cases[] = {{true, false, 1}, {true, true, 0.8}, {false, false, 0.4}, {false, true, 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " pressed " << c.pressed);
        OnboardingSmallPill pill(true, "Open System Settings");
        pill.setEnabled(c.enabled);
        pill.setDown(c.pressed);
        pill.resize(pill.sizeHint());
        const QColor fill = kit::render(pill).pixelColor(8, pill.height() / 2);
        // The fill must match black at the case's alpha, so pressed and disabled states dim the
        // whole fill rather than switching to another colour.
        EXPECT_TRUE(kit::sameColor(fill, rgb(0, 0, 0, c.opacity)));
    }
}

// Pictures

TEST(OnboardingControlsGallery, EveryControlInBothAppearancesOnTheWindowAndOnAPanel)
{
    // Values 2, 9 and 3 give a picker on its middle chip, one with no selection and one on its
    // last chip. Alongside them sit switches and checkboxes in both states, a disabled switch, and
    // enabled and disabled pills.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        QWidget sheet;
        latWindowBackground(&sheet);
        auto* column = new QVBoxLayout(&sheet);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(14);

        column->addWidget(new OnboardingChipPicker(widths(), 2));
        column->addWidget(new OnboardingChipPicker(widths(), 9));
        auto* toggles = new QHBoxLayout;
        toggles->setSpacing(14);
        toggles->addWidget(new OnboardingSwitch("Off"));
        toggles->addWidget(new OnboardingSwitch("On", true));
        auto* disabled = new OnboardingSwitch("Disabled", true);
        disabled->setEnabled(false);
        toggles->addWidget(disabled);
        toggles->addWidget(new OnboardingCheckbox("Start Lattimo at login", true));
        toggles->addWidget(new OnboardingCheckbox("Off"));
        toggles->addStretch();
        column->addLayout(toggles);
        auto* pills = new QHBoxLayout;
        pills->setSpacing(8);
        pills->addWidget(new OnboardingSmallPill(true, "Open System Settings"));
        pills->addWidget(new OnboardingSmallPill(false, "Check again"));
        auto* off = new OnboardingSmallPill(true, "Fix");
        off->setEnabled(false);
        pills->addWidget(off);
        pills->addStretch();
        column->addLayout(pills);

        // The same on a dark panel, where the Style page shows its pickers.
        auto* panel = latPanel(new QWidget, 18);
        auto* inside = new QVBoxLayout(panel);
        inside->setContentsMargins(16, 16, 16, 16);
        inside->addWidget(new OnboardingChipPicker(widths(), 3));
        auto* panelRow = new QHBoxLayout;
        panelRow->addWidget(new OnboardingSwitch("On", true));
        panelRow->addWidget(new OnboardingSmallPill(false, "Secondary"));
        panelRow->addStretch();
        inside->addLayout(panelRow);
        column->addWidget(panel);

        // A fixed sheet size makes both appearances render at the same dimensions.
        sheet.resize(460, 330);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // The render uses a scale of 2, which matches the @2x in the artifact name.
        kit::saveArtifact(kit::render(sheet, 2),
                          QStringLiteral("onboarding-controls-%1@2x.png").arg(dark ? "dark" : "light"));
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(sheet)) << (dark ? "dark" : "light");
    }
}
