/*
 * Tests LatStepper, a two-arrow control that shows a value in a range and, when stepped, emits
 * valueRequested with the new value instead of changing its own. ShownStepper puts one under a
 * line edit in a shown, active window, gives the field the focus, and records every request with a
 * QSignalSpy. asked() hands those requests over and empties the spy, so each check sees only what
 * came since the last one. The cases cover range ends and out-of-range values, mouse presses, the
 * two key sets, the accessibility interface, and pictures of both sizes in light and dark saved as
 * artifacts.
 */
#include "Kit/LatStepper.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A stepper beside a text field (which has the focus) in a shown window, with what it asked for.
struct ShownStepper
{
    // The members are built in declaration order, so the stepper exists before the spy connects to
    // it; the layout reparents field and stepper to the window, which deletes them.
    ShownStepper(qint64 minimum, qint64 maximum, qint64 step, qint64 value,
                 const LatStepper::Metrics& metrics = LatStepper::Metrics::standard)
        : field(new QLineEdit)
        , stepper(new LatStepper(minimum, maximum, step, metrics))
        , requests(stepper, &LatStepper::valueRequested)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(stepper);
        // Setting the value emits nothing, so the spy starts empty.
        stepper->setValue(value);
        window.show();
        window.activateWindow();
        // The field is focused only once the window is active, so that the focus Qt gives on
        // activation doesn't replace it and clicks can be shown to leave it there.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::OtherFocusReason);
    }
    // The values asked for since the last look, and forgets them.
    QList<qint64> asked()
    {
        QList<qint64> values;
        // Each recorded call's first argument is the requested value.
        for (const QList<QVariant>& call : std::as_const(requests))
            values << call.at(0).toLongLong();
        // Cleared so that the next call reports only newer requests.
        requests.clear();
        return values;
    }

    QWidget window;
    QLineEdit* field;
    LatStepper* stepper;
    QSignalSpy requests;
};

} // namespace

TEST(LatStepper, StepsStayInTheRangeAndComeBackFromOutside)
{
    struct Case
    {
        qint64 minimum, maximum, step, value;
        bool canUp, canDown;
        qint64 up, down;
    };
    // Each case gives the range, step and shown value, then whether each arrow can act and what
    // incremented() and decremented() return; for 0..400 by 4 at 398, up stops at 400 rather than
    // 402, and down gives 394.
    const Case cases[] = {
        {0, 400, 4, 0, true, false, 4, 0},
        {0, 400, 4, 398, true, true, 400, 394},
        {0, 400, 4, 400, false, true, 400, 396},
        // Outside the range: the arrow pointing back in goes to the nearest end, the other is off.
        {1, 9, 1, 0, true, false, 1, 1},
        {1, 9, 1, 12, false, true, 9, 9},
        {1, 9, 1, 5, true, true, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << "..." << c.maximum << " at " << c.value);
        LatStepper stepper(c.minimum, c.maximum, c.step);
        QSignalSpy requests(&stepper, &LatStepper::valueRequested);
        // A value outside the range, such as 12 for 1..9, is shown as it is, not clamped.
        stepper.setValue(c.value);
        EXPECT_EQ(stepper.value(), c.value);
        EXPECT_TRUE(requests.isEmpty()) << "showing a value asks for nothing";
        EXPECT_EQ(stepper.canIncrement(), c.canUp);
        EXPECT_EQ(stepper.canDecrement(), c.canDown);
        EXPECT_EQ(stepper.incremented(), c.up);
        EXPECT_EQ(stepper.decremented(), c.down);
        // Stepping only asks and doesn't move the value, so stepDown still counts from the
        // original 398 and asks for 394, not 396; an arrow that can't act asks for nothing.
        stepper.stepUp();
        stepper.stepDown();
        QList<qint64> expected;
        if (c.canUp)
            expected << c.up;
        if (c.canDown)
            expected << c.down;
        QList<qint64> asked;
        for (const QList<QVariant>& call : std::as_const(requests))
            asked << call.at(0).toLongLong();
        EXPECT_EQ(asked, expected);
    }
}

TEST(LatStepper, ArrowsActAsTheMouseGoesDown)
{
    ShownStepper s(1, 9, 1, 5);
    LatStepper* stepper = s.stepper;
    // The widget is the metrics' body plus 4 pixels on each axis.
    EXPECT_EQ(stepper->size(), LatStepper::Metrics::standard.body + QSize(4, 4));

    // The request comes on the press itself, before any release.
    QTest::mousePress(stepper, Qt::LeftButton, {}, stepper->upRect().center());
    EXPECT_EQ(s.asked(), QList<qint64>{6});
    QTest::mouseRelease(stepper, Qt::LeftButton, {}, stepper->upRect().center());
    QTest::mouseClick(stepper, Qt::LeftButton, {}, stepper->downRect().center());
    EXPECT_EQ(s.asked(), QList<qint64>{4});
    // A click leaves the focus where it was.
    EXPECT_TRUE(s.field->hasFocus());
    // Only the left button steps.
    QTest::mouseClick(stepper, Qt::RightButton, {}, stepper->upRect().center());
    EXPECT_TRUE(s.asked().isEmpty());

    stepper->setValue(9);
    QTest::mouseClick(stepper, Qt::LeftButton, {}, stepper->upRect().center());
    EXPECT_TRUE(s.asked().isEmpty()) << "nothing above the top";
    // A disabled stepper ignores clicks even on an arrow that could act.
    stepper->setEnabled(false);
    QTest::mouseClick(stepper, Qt::LeftButton, {}, stepper->downRect().center());
    EXPECT_TRUE(s.asked().isEmpty()) << "disabled";
}

// With the value 20 and a step of 4, a taken key asks for 24 or 16; a key that isn't taken asks
// for nothing and must reach the window.
TEST(LatStepper, KeysOfEachKind)
{
    using Keys = LatStepper::Keys;
    struct Case
    {
        const char* name;
        Keys keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<qint64> asked; // nothing: the key goes on to the parent
    };
    const Case cases[] = {
        {"up", Keys::arrows, Qt::Key_Up, {}, 24},
        {"down", Keys::arrows, Qt::Key_Down, {}, 16},
        {"keypad up", Keys::arrows, Qt::Key_Up, Qt::KeypadModifier, 24},
        {"shift up", Keys::arrows, Qt::Key_Up, Qt::ShiftModifier, std::nullopt},
        {"page up", Keys::arrows, Qt::Key_PageUp, {}, std::nullopt},
        {"space", Keys::arrows, Qt::Key_Space, {}, std::nullopt},
        {"spin box page up", Keys::spinBox, Qt::Key_PageUp, {}, 24},
        {"spin box page down", Keys::spinBox, Qt::Key_PageDown, {}, 16},
        {"spin box shift down", Keys::spinBox, Qt::Key_Down, Qt::ShiftModifier, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh stepper, so the keys set and the focus given don't carry over
        // between cases.
        ShownStepper s(0, 400, 4, 20, LatStepper::Metrics::compact);
        s.stepper->setKeys(c.keys);
        s.stepper->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s.stepper->hasFocus());
        // What the stepper doesn't take reaches its parent.
        struct Watch : QObject
        {
            Qt::Key key;
            bool seen = false;
            // Returns false so the key goes on as usual; the filter only notes whether a press of
            // this key reached the window.
            bool eventFilter(QObject*, QEvent* e) override
            {
                seen = seen || (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == key);
                return false;
            }
        } parentSaw;
        parentSaw.key = c.key;
        s.window.installEventFilter(&parentSaw);
        QTest::keyClick(s.stepper, c.key, c.modifiers);
        if (c.asked) {
            EXPECT_EQ(s.asked(), QList<qint64>{*c.asked});
            EXPECT_FALSE(parentSaw.seen);
        } else {
            EXPECT_TRUE(s.asked().isEmpty());
            EXPECT_TRUE(parentSaw.seen);
        }
    }
}

TEST(LatStepper, ScreenReaderSeesASpinBoxWithItsValueAndTheActionsThatCanAct)
{
    ShownStepper s(0, 400, 4, 12, LatStepper::Metrics::compact);
    LatStepper* stepper = s.stepper;
    stepper->setAccessibleName("Top");
    QWidget owner;
    // The empty lambda's context object, owner, is what the Controlled relation is expected to
    // report.
    QObject::connect(stepper, &LatStepper::valueRequested, &owner, [] {});

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(stepper);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::SpinBox);
    EXPECT_EQ(iface->text(QAccessible::Name), "Top");
    EXPECT_EQ(iface->text(QAccessible::Value), "12");
    EXPECT_TRUE(iface->state().focusable);
    // Whoever listens to its requests is what it controls.
    const auto controlled = iface->relations(QAccessible::Controlled);
    ASSERT_EQ(controlled.size(), 1);
    EXPECT_EQ(controlled.front().first->object(), &owner);

    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toLongLong(), 12);
    EXPECT_EQ(value->minimumValue().toLongLong(), 0);
    EXPECT_EQ(value->maximumValue().toLongLong(), 400);
    EXPECT_EQ(value->minimumStepSize().toLongLong(), 4);

    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString up = QAccessibleActionInterface::increaseAction();
    const QString down = QAccessibleActionInterface::decreaseAction();
    EXPECT_TRUE(actions->actionNames().contains(up));
    EXPECT_TRUE(actions->actionNames().contains(down));
    // Increase from 12 asks for 12 + 4 = 16.
    actions->doAction(up);
    EXPECT_EQ(s.asked(), QList<qint64>{16});

    // At an end only the other way is offered; a value set is kept within the range.
    stepper->setValue(400);
    EXPECT_EQ(iface->text(QAccessible::Value), "400");
    EXPECT_FALSE(actions->actionNames().contains(up));
    EXPECT_TRUE(actions->actionNames().contains(down));
    // 1000 is brought back to 400, which is already shown, so nothing is asked; -5 becomes 0,
    // which is asked for.
    value->setCurrentValue(1000);
    EXPECT_TRUE(s.asked().isEmpty()) << "already at the top";
    value->setCurrentValue(-5);
    EXPECT_EQ(s.asked(), QList<qint64>{0});

    // Disabled, the actions vanish from the list, and calling one or setting a value asks for
    // nothing.
    stepper->setEnabled(false);
    EXPECT_TRUE(iface->state().disabled);
    EXPECT_FALSE(actions->actionNames().contains(down));
    actions->doAction(down);
    value->setCurrentValue(200);
    EXPECT_TRUE(s.asked().isEmpty()) << "disabled";
}

TEST(LatStepper, BothSizesInBothAppearances)
{
    kit::Appearance appearance(false);
    struct Look
    {
        const char* name;
        const LatStepper::Metrics& metrics;
        LatColor fill;
    };
    const Look looks[] = {
        {"standard", LatStepper::Metrics::standard, LatTheme::chip},
        {"compact", LatStepper::Metrics::compact, LatTheme::raised},
    };
    // Every look is drawn in light and then dark, with the appearance switched on the same
    // kit::Appearance.
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        for (const Look& look : looks) {
            SCOPED_TRACE(std::string(look.name) + (dark ? " dark" : " light"));
            // At the bottom end (the lower arrow faint), with the keyboard's focus ring, and disabled.
            ShownStepper s(0, 400, 4, 0, look.metrics);
            // A point inside the up arrow's rectangle, where the metrics' fill colour is expected;
            // the up arrow can act at 0, so it isn't faint.
            const QPointF fillPoint = QRectF(s.stepper->upRect()).topLeft() + QPointF(2, 4);
            QImage plain = kit::render(*s.stepper, 4);
            EXPECT_TRUE(kit::sameColor(kit::at(plain, fillPoint.x(), fillPoint.y()), look.fill.resolve(dark)));
            s.stepper->setFocus(Qt::TabFocusReason);
            // As a Tab key would leave it.
            s.window.setAttribute(Qt::WA_KeyboardFocusChange);
            ASSERT_TRUE(s.stepper->showsFocusRing());
            QImage focused = kit::render(*s.stepper, 4);
            s.stepper->clearFocus();
            s.stepper->setEnabled(false);
            QImage disabled = kit::render(*s.stepper, 4);
            QColor dimmed = look.fill.resolve(dark);
            // Disabled, the fill keeps its colour with its alpha scaled by disabledOpacity.
            dimmed.setAlphaF(dimmed.alphaF() * LatTheme::disabledOpacity);
            EXPECT_TRUE(kit::sameColor(kit::at(disabled, fillPoint.x(), fillPoint.y()), dimmed));

            // Images are rendered at scale 4, so the gaps between the three pictures are 8 pixels
            // each, 32 device pixels; the width fits all three and two gaps.
            QImage sheet(QSize(plain.width() * 3 + 8 * 4 * 2, plain.height()), QImage::Format_ARGB32_Premultiplied);
            sheet.fill(LatTheme::raised.resolve(dark));
            {
                QPainter p(&sheet);
                int x = 0;
                for (const QImage* image : {&plain, &focused, &disabled}) {
                    p.drawImage(x, 0, *image);
                    x += image->width() + 32;
                }
            }
            // Saved, for example, as kit-stepper-compact-dark.png in the artifact folder.
            kit::saveArtifact(sheet, QStringLiteral("kit-stepper-%1-%2.png").arg(look.name, dark ? "dark" : "light"));
        }
    }
}
