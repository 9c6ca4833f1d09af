/*
 * Tests the gestures settings page by driving it with real mouse, key and accessibility calls, and
 * checking the shared settings store and its JSON file afterwards. Each test installs a fake
 * reduce-motion service: it is on when changes should land at once, and off when a fade or slide
 * is to be watched. The test then seeds the store with store().update, so the page opens on those
 * values. Write tests compare the file before and after an action so that only one field may
 * differ; follow tests check that changes made elsewhere reach the page without a write.
 * Screen-reader tests query QAccessible interfaces and record their events through
 * LatAccessibleEvents.
 */
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatSegmentedPicker.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/GesturesPage.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"
#include "test_settings_support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using settingstest::fileBytes;
using settingstest::fileObject;
using settingstest::geometryIn;
using settingstest::handEdit;
using settingstest::store;

// The page alone in a window of the given size, shown and active.
struct ShownPage : settingstest::PageWindow<GesturesPage>
{
    // The default size is the same as the "wide" picture size used by PagePictures.
    explicit ShownPage(QSize size = {640, 760}) : PageWindow(size) {}

    // The rectangle is in the picker's own coordinates, which is the frame QTest::mouseClick
    // expects for a position on that widget.
    QPoint segmentCentre(LatSegmentedPicker* picker, int index) const { return picker->segmentRect(index).center(); }
    void clickSegment(LatSegmentedPicker* picker, int index)
    {
        // The click lands at the centre of the segment, so the picker's own hit test selects the
        // given index rather than the test setting it directly.
        QTest::mouseClick(picker, Qt::LeftButton, {}, segmentCentre(picker, index));
    }
};

} // namespace

// The labels keep their glyphs on screen; a screen reader gets them in words.
TEST(SettingsGestures, ModifierOptionsAreTheSixFixedPairsPlusAnUnknownStoredText)
{
    // Each option holds the stored text, the on-screen label with its glyphs, and the words a
    // screen reader gets. The list order is the combo box order that later tests rely on: Down
    // from "alt" reaches "cmd", and End reaches "rcmd".
    const QList<GesturesPage::ModifierOption> fixed{
        {"alt", "\u2325 Option", "Option"},
        {"cmd", "\u2318 Command", "Command"},
        {"ctrl", "\u2303 Control", "Control"},
        {"ctrl + alt", "\u2303\u2325 Control-Option", "Control Option"},
        {"cmd + alt", "\u2318\u2325 Command-Option", "Command Option"},
        {"rcmd", "Right \u2318 Command", "Right Command"},
    };
    struct Case
    {
        QString stored;
        bool extra;
    };
    // Only exact, case-sensitive matches count as known, so "Alt" with a capital, the empty text
    // and "a & b" each get a seventh option. For that option the stored text is also its label and
    // its spoken words.
    const Case cases[] = {{"alt", false}, {"rcmd", false}, {"shift", true}, {"Alt", true}, {"", true}, {"a & b", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QList<GesturesPage::ModifierOption> expected = fixed;
        if (c.extra)
            expected.append({c.stored, c.stored, c.stored});
        // Comparing whole lists also checks the order of the six fixed options and that the
        // unknown text goes last.
        EXPECT_EQ(GesturesPage::modifierOptions(c.stored), expected);
    }
}

TEST(SettingsGestures, EachControlWritesItsOneFieldToSettingsJson)
{
    // Reduce motion is on, so the warning and the dimming land at once and the file can be read
    // straight after each action.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        const char* name;
        std::function<void(LatSettings&)> before;
        std::function<void(ShownPage&)> act;
        const char* key;
        QJsonValue expected;
    };
    // Each case sets a before value that differs from the expected one, so the write can be seen.
    // The stored 7 and 2 show how a value outside 3–4 is displayed: 7 shows as four and 2 as
    // three, and clicking the segment already shown still writes. Slider cases fix the range at
    // 0.1 to 2.0, and PageUp moves 0.35 to 0.45, a step of 0.10.
    const Case cases[] = {
        {"swipe switch off", [](LatSettings& s) { s.swipeEnabled = true; },
         [](ShownPage& p) { QTest::mouseClick(p.page->swipeRow()->toggle(), Qt::LeftButton); }, "swipeEnabled", false},
        {"swipe switch on", [](LatSettings& s) { s.swipeEnabled = false; },
         [](ShownPage& p) { QTest::mouseClick(p.page->swipeRow()->toggle(), Qt::LeftButton); }, "swipeEnabled", true},
        {"3 fingers", [](LatSettings& s) { s.swipeFingers = 4; },
         [](ShownPage& p) { p.clickSegment(p.page->fingersPicker(), 0); }, "swipeFingers", 3},
        {"4 fingers", [](LatSettings& s) { s.swipeFingers = 3; },
         [](ShownPage& p) { p.clickSegment(p.page->fingersPicker(), 1); }, "swipeFingers", 4},
        // Seven is shown as four; picking the four that is shown stores it.
        {"4 fingers over a stored 7", [](LatSettings& s) { s.swipeFingers = 7; },
         [](ShownPage& p) { p.clickSegment(p.page->fingersPicker(), 1); }, "swipeFingers", 4},
        {"3 fingers over a stored 2", [](LatSettings& s) { s.swipeFingers = 2; },
         [](ShownPage& p) { p.clickSegment(p.page->fingersPicker(), 0); }, "swipeFingers", 3},
        {"reversed", [](LatSettings& s) { s.swipeDirection = LatSettings::SwipeDirection::natural; },
         [](ShownPage& p) { p.clickSegment(p.page->directionPicker(), 1); }, "swipeDirection", "Reversed"},
        {"natural", [](LatSettings& s) { s.swipeDirection = LatSettings::SwipeDirection::reversed; },
         [](ShownPage& p) { p.clickSegment(p.page->directionPicker(), 0); }, "swipeDirection", "Natural"},
        {"slider right end", [](LatSettings& s) { s.swipeSensitivity = 0.35; },
         [](ShownPage& p) { QTest::keyClick(p.page->sensitivitySlider(), Qt::Key_End); }, "swipeSensitivity", 2.0},
        {"slider left end", [](LatSettings& s) { s.swipeSensitivity = 0.35; },
         [](ShownPage& p) { QTest::keyClick(p.page->sensitivitySlider(), Qt::Key_Home); }, "swipeSensitivity", 0.1},
        {"slider page up", [](LatSettings& s) { s.swipeSensitivity = 0.35; },
         [](ShownPage& p) { QTest::keyClick(p.page->sensitivitySlider(), Qt::Key_PageUp); }, "swipeSensitivity", 0.45},
        {"modifier down", [](LatSettings& s) { s.scrollModifier = "alt"; },
         [](ShownPage& p) { QTest::keyClick(p.page->modifierPicker(), Qt::Key_Down); }, "scrollModifier", "cmd"},
        {"modifier last", [](LatSettings& s) { s.scrollModifier = "cmd"; },
         [](ShownPage& p) { QTest::keyClick(p.page->modifierPicker(), Qt::Key_End); }, "scrollModifier", "rcmd"},
        {"modifier from an unknown text", [](LatSettings& s) { s.scrollModifier = "shift"; },
         [](ShownPage& p) { QTest::keyClick(p.page->modifierPicker(), Qt::Key_Home); }, "scrollModifier", "alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().update(c.before);
        store().update([](LatSettings& s) { s.autoCenter = !s.autoCenter; }); // the file exists
        ShownPage p;
        const QJsonObject before = fileObject();
        // Without this guard, an action that wrote nothing would still pass the check below
        // whenever the value already matched.
        ASSERT_NE(before.value(c.key), c.expected);
        c.act(p);
        QJsonObject after = fileObject();
        EXPECT_EQ(after.value(c.key), c.expected);
        // Nothing else changed.
        after.insert(c.key, before.value(c.key));
        EXPECT_EQ(after, before);
    }
}

TEST(SettingsGestures, FollowingChangesMadeElsewhereWritesNothing)
{
    // Reduce motion is off here; the checks below are predicates, presumably polled by the helper,
    // so animated states can be reached.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    store().update([](LatSettings& s) { s.autoCenter = !s.autoCenter; });

    // What the store wrote, seen before the page (connected later) hears of the change; and
    // how often the settings changed.
    settingstest::StoreWatch watch;
    ShownPage p;
    GesturesPage* page = p.page;
    // Each entry pairs a change made outside the page with a predicate the page must come to
    // satisfy, and they run in this order. "swipe off" comes before "3 fingers", so the picker and
    // the warning must follow even while the block is disabled, until "swipe on" enables it again.
    // The stored value 0.3504 lands on slider value 350 and the label 0.35. The unknown modifier
    // adds a seventh item, and the known one afterwards brings the count back to six.
    const settingstest::ChangeElsewhere changesElsewhere[] = {
        {"swipe off", [] { store().update([](LatSettings& s) { s.swipeEnabled = false; }); },
         [&] { return !page->swipeRow()->toggle()->isChecked() && !page->swipeBlock()->isEnabled(); }},
        {"3 fingers", [] { store().update([](LatSettings& s) { s.swipeFingers = 3; }); },
         [&] { return page->fingersPicker()->currentIndex() == 0 && page->warningWanted(); }},
        {"reversed",
         [] { store().update([](LatSettings& s) { s.swipeDirection = LatSettings::SwipeDirection::reversed; }); },
         [&] { return page->directionPicker()->currentIndex() == 1; }},
        {"sensitivity between steps", [] { store().update([](LatSettings& s) { s.swipeSensitivity = 0.3504; }); },
         [&] { return page->sensitivitySlider()->value() == 350 && page->sensitivityLabel()->text() == "0.35\u00D7"; }},
        {"unknown modifier", [] { store().update([](LatSettings& s) { s.scrollModifier = "shift"; }); },
         [&] { return page->modifierPicker()->count() == 7 && page->modifierPicker()->currentText() == "shift"; }},
        {"swipe on", [] { store().update([](LatSettings& s) { s.swipeEnabled = true; }); },
         [&] { return page->swipeRow()->toggle()->isChecked() && page->swipeBlock()->isEnabled(); }},
        {"known modifier", [] { store().update([](LatSettings& s) { s.scrollModifier = "ctrl + alt"; }); },
         [&] {
             // Six items again: the unknown text is dropped once a known text is stored.
             return page->modifierPicker()->count() == 6
                    && page->modifierPicker()->currentText() == "\u2303\u2325 Control-Option";
         }},
        {"hand-edited out of range",
         [] {
             // handEdit writes the file directly. 1e308 shows at the slider's top (2000, 2.00×),
             // and 7 fingers shows as four, with no warning.
             handEdit({{"swipeSensitivity", 1e308}, {"swipeFingers", 7}});
         },
         [&] {
             return page->sensitivitySlider()->value() == 2000 && page->sensitivityLabel()->text() == "2.00\u00D7"
                    && page->fingersPicker()->currentIndex() == 1 && !page->warningWanted();
         }},
        {"hand-edited below range",
         [] {
             // Below the range: -5 shows as the slider's bottom, 100, which is 0.10×.
             handEdit({{"swipeSensitivity", -5}});
         },
         [&] { return page->sensitivitySlider()->value() == 100 && page->sensitivityLabel()->text() == "0.10\u00D7"; }},
    };
    // The watch was made before the page, so it sees each store write before the page reacts; the
    // helper checks the entries against it.
    settingstest::expectFollowsWithoutWriting(watch, changesElsewhere);
    // The hand-edited values are still in the file as written.
    EXPECT_EQ(fileObject().value("swipeSensitivity").toDouble(), -5);
    EXPECT_EQ(fileObject().value("swipeFingers").toInt(), 7);
}

TEST(SettingsGestures, StoredValuesOutOfRangeAreClampedForDisplayOnly)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        double sensitivity;
        qint64 fingers;
        int sliderValue;
        QString label;
        int fingersIndex;
        bool warning;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Mapping shown by these cases: sensitivity shows as its value times 1000, clamped to
    // 100..2000, with infinity going to the top and NaN showing as 350. Fingers of 4 or more (4,
    // 5, 7) show as index 1; 3 or less (3, 2, -1, 0) show as index 0, and the warning is wanted
    // exactly when index 0 is shown.
    const Case cases[] = {
        {0.35, 4, 350, "0.35\u00D7", 1, false},
        {2.0, 3, 2000, "2.00\u00D7", 0, true},
        {0.1, 4, 100, "0.10\u00D7", 1, false},
        {1e308, 7, 2000, "2.00\u00D7", 1, false},
        {-5, 5, 100, "0.10\u00D7", 1, false},
        {nan, 2, 350, "0.35\u00D7", 0, true},
        {0.3504, -1, 350, "0.35\u00D7", 0, true},
        {std::numeric_limits<double>::infinity(), 0, 2000, "2.00\u00D7", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sensitivity) + ", " + std::to_string(c.fingers));
        store().update([&](LatSettings& s) {
            s.swipeSensitivity = c.sensitivity;
            s.swipeFingers = c.fingers;
        });
        // The bytes are taken after the store update but before the page exists, so the comparison
        // below catches any write the page causes.
        const QByteArray bytes = fileBytes();
        ShownPage p;
        EXPECT_EQ(p.page->sensitivitySlider()->value(), c.sliderValue);
        EXPECT_EQ(p.page->sensitivityLabel()->text(), c.label);
        EXPECT_EQ(p.page->fingersPicker()->currentIndex(), c.fingersIndex);
        EXPECT_EQ(p.page->warningWanted(), c.warning);
        // isVisibleTo(page) checks the warning relative to the page, so the result does not depend
        // on the window's own visibility.
        EXPECT_EQ(p.page->warning()->isVisibleTo(p.page), c.warning);
        // Never written back; the store keeps the value too.
        EXPECT_EQ(fileBytes(), bytes);
        // NaN never compares equal to itself, so the stored value can only be checked for the
        // other cases.
        if (!std::isnan(c.sensitivity)) {
            EXPECT_EQ(store().settings().swipeSensitivity, c.sensitivity);
        }
        EXPECT_EQ(store().settings().swipeFingers, c.fingers);
    }

    // Moving the slider from a clamped value writes a value in range.
    store().update([](LatSettings& s) { s.swipeSensitivity = 1e308; });
    ShownPage p;
    // From 1e308, which is shown as 2000, one Left step gives 1990. The written value 1.99 is
    // taken from the slider's position, not from the stored number.
    QTest::keyClick(p.page->sensitivitySlider(), Qt::Key_Left);
    EXPECT_EQ(store().settings().swipeSensitivity, 1.99);
    EXPECT_EQ(fileObject().value("swipeSensitivity").toDouble(), 1.99);
    EXPECT_EQ(p.page->sensitivityLabel()->text(), "1.99\u00D7");
}

TEST(SettingsGestures, SwipeOffDimsAndDisablesTheBlockAndKeepsItsValues)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    store().update([](LatSettings& s) {
        s.swipeEnabled = true;
        s.swipeFingers = 3;
        s.swipeDirection = LatSettings::SwipeDirection::reversed;
        s.swipeSensitivity = 1.25;
    });
    ShownPage p;
    GesturesPage* page = p.page;
    // At rest, fully shown, the block has no graphics effect; one is attached only while it is
    // dimmed or fading.
    EXPECT_EQ(page->blockOpacity(), 1.0);
    EXPECT_EQ(page->swipeBlock()->graphicsEffect(), nullptr);

    // Off: disabled at once, the block fades from 1 down to 0.45.
    QTest::mouseClick(page->swipeRow()->toggle(), Qt::LeftButton);
    EXPECT_FALSE(store().settings().swipeEnabled);
    EXPECT_FALSE(page->swipeBlock()->isEnabled());
    // Straight after the click the opacity is still above 0.9, which shows the fade is animated
    // while reduce motion is off.
    EXPECT_GT(page->blockOpacity(), 0.9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(page->blockOpacity(), LatTheme::disabledOpacity); }));

    // Nothing in the block takes input; the values stay.
    p.clickSegment(page->fingersPicker(), 1);
    p.clickSegment(page->directionPicker(), 0);
    QTest::keyClick(page->sensitivitySlider(), Qt::Key_End);
    const LatSettings& s = store().settings();
    EXPECT_EQ(s.swipeFingers, 3);
    EXPECT_EQ(s.swipeDirection, LatSettings::SwipeDirection::reversed);
    EXPECT_EQ(s.swipeSensitivity, 1.25);
    // The picker still shows three and the warning stays up, since the stored fingers are still 3.
    EXPECT_EQ(page->fingersPicker()->currentIndex(), 0);
    EXPECT_TRUE(page->warning()->isVisibleTo(page));
    EXPECT_EQ(page->sensitivityLabel()->text(), "1.25\u00D7");

    // On again: enabled at once, faded back to 1, then drawn without the effect.
    QTest::mouseClick(page->swipeRow()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(page->swipeBlock()->isEnabled());
    // The effect is removed only once the fade back has finished, so the test waits for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->swipeBlock()->graphicsEffect() == nullptr; }));
    EXPECT_EQ(page->blockOpacity(), 1.0);
    EXPECT_EQ(page->directionPicker()->currentIndex(), 1);
    EXPECT_EQ(page->sensitivitySlider()->value(), 1250);

    // With reduce motion it lands at once.
    reduceMotion->setOn(true);
    QTest::mouseClick(page->swipeRow()->toggle(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(page->blockOpacity(), LatTheme::disabledOpacity);
    QTest::mouseClick(page->swipeRow()->toggle(), Qt::LeftButton);
    EXPECT_EQ(page->swipeBlock()->graphicsEffect(), nullptr);
}

TEST(SettingsGestures, ThreeFingersSlideTheWarningInBelowTheFingerRow)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    store().update([](LatSettings& s) { s.swipeFingers = 4; });
    ShownPage p;
    GesturesPage* page = p.page;
    SpacesConflictWarning* warning = page->warning();
    // The warning sits in a slot widget; the slot's height opens and closes, and the warning
    // slides inside it.
    QWidget* slot = warning->parentWidget();
    SettingsRow* fingersRow = nullptr;
    SettingsRow* directionRow = nullptr;
    for (SettingsRow* row : page->swipeBlock()->findChildren<SettingsRow*>()) {
        if (row->title() == "Fingers")
            fingersRow = row;
        if (row->title() == "Direction")
            directionRow = row;
    }
    ASSERT_TRUE(fingersRow && directionRow);
    EXPECT_FALSE(warning->isVisibleTo(page));
    // While the warning is hidden the slot takes no height, so the Direction row sits directly
    // under the Fingers row.
    EXPECT_EQ(directionRow->y(), fingersRow->geometry().bottom() + 1);
    EXPECT_EQ(warning->titleText()->text(), "3 fingers conflicts with the macOS Spaces swipe");
    EXPECT_EQ(warning->detailText()->text(), "Use 4 fingers, or turn off \u201CSwipe between full-screen apps\u201D in "
                                             "System Settings \u203A Trackpad \u203A More Gestures.");

    // In: it starts above its place, see-through, and moves down into it.
    p.clickSegment(page->fingersPicker(), 0);
    EXPECT_TRUE(page->warningWanted());
    EXPECT_TRUE(warning->isVisibleTo(page));
    EXPECT_LT(page->warningProgress(), 1);
    // A negative y puts the warning above the slot's top edge at the start of the slide in.
    EXPECT_LT(warning->y(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->warningProgress() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return directionRow->y() == slot->geometry().bottom() + 1; }));
    EXPECT_EQ(warning->graphicsEffect(), nullptr);
    EXPECT_EQ(warning->y(), 0);
    EXPECT_EQ(slot->y(), fingersRow->geometry().bottom() + 1);
    // When fully in, the slot is 10 pixels taller than the warning, which leaves a gap above the
    // Direction row.
    EXPECT_EQ(slot->height(), warning->height() + 10);
    EXPECT_EQ(warning->width(), fingersRow->width());
    // The height is at least heightForWidth, so the wrapped detail text is not cut off at this
    // width.
    EXPECT_GE(warning->height(), warning->heightForWidth(warning->width()));

    // Out: the same way back, and the rows close up.
    p.clickSegment(page->fingersPicker(), 1);
    EXPECT_FALSE(page->warningWanted());
    // The warning stays visible while it slides out and is hidden only when that slide ends.
    EXPECT_TRUE(warning->isVisibleTo(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !warning->isVisibleTo(page); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return directionRow->y() == fingersRow->geometry().bottom() + 1; }));

    // Reduce motion: in and out at once.
    reduceMotion->setOn(true);
    p.clickSegment(page->fingersPicker(), 0);
    EXPECT_EQ(page->warningProgress(), 1);
    EXPECT_EQ(warning->graphicsEffect(), nullptr);
    p.clickSegment(page->fingersPicker(), 1);
    EXPECT_FALSE(warning->isVisibleTo(page));
}

TEST(SettingsGestures, ModifierPickerListsAnUnknownStoredTextOnlyWhileItIsStored)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    store().update([](LatSettings& s) { s.scrollModifier = "alt"; });
    ShownPage p;
    QComboBox* combo = p.page->modifierPicker();
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->currentText(), "\u2325 Option");

    store().update([](LatSettings& s) { s.scrollModifier = "shift"; });
    // The unknown text is appended as the seventh item, at index 6, and it becomes current.
    ASSERT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->itemText(6), "shift");
    EXPECT_EQ(combo->currentIndex(), 6);

    // Choosing another item drops it; coming back to it is no longer possible from the list.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(store().settings().scrollModifier, "rcmd");
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->currentText(), "Right \u2318 Command");
    // Down from the last of the six items has nowhere to go, so the stored value stays "rcmd".
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(store().settings().scrollModifier, "rcmd");

    // Outside text is shown as written.
    store().update([](LatSettings& s) { s.scrollModifier = "a && <b>"; });
    EXPECT_EQ(combo->currentText(), "a && <b>");
}

TEST(SettingsGestures, KeyboardReachesEveryControlInOrder)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    store().update([](LatSettings& s) {
        s.swipeEnabled = true;
        s.swipeFingers = 3;
        s.swipeSensitivity = 0.35;
        s.scrollModifier = "alt";
    });
    ShownPage p;
    GesturesPage* page = p.page;
    // This is the expected Tab order while swipe is on: the switch, then the block's three
    // controls, then the modifier.
    const QList<QWidget*> order{page->swipeRow()->toggle(), page->fingersPicker(), page->directionPicker(),
                                page->sensitivitySlider(), page->modifierPicker()};
    ASSERT_NO_FATAL_FAILURE(settingstest::expectTabWalk(p.window, order));

    // Each acts on its keys.
    page->fingersPicker()->setFocus(Qt::TabFocusReason);
    // Right moves the fingers picker from index 0 (three) to index 1, which stores 4.
    QTest::keyClick(page->fingersPicker(), Qt::Key_Right);
    EXPECT_EQ(store().settings().swipeFingers, 4);
    page->sensitivitySlider()->setFocus(Qt::TabFocusReason);
    // One arrow step moves the slider by 10, from 350 to 360, which stores 0.36.
    QTest::keyClick(page->sensitivitySlider(), Qt::Key_Right);
    EXPECT_EQ(store().settings().swipeSensitivity, 0.36);
    EXPECT_EQ(page->sensitivityLabel()->text(), "0.36\u00D7");
    QTest::keyClick(page->sensitivitySlider(), Qt::Key_Left);
    QTest::keyClick(page->sensitivitySlider(), Qt::Key_Left);
    // Two Left steps from 0.36 give 0.34, and the store and the file are both compared exactly
    // against 0.34.
    EXPECT_EQ(store().settings().swipeSensitivity, 0.34);
    EXPECT_EQ(fileObject().value("swipeSensitivity").toDouble(), 0.34);
    page->swipeRow()->toggle()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->swipeRow()->toggle(), Qt::Key_Space);
    EXPECT_FALSE(store().settings().swipeEnabled);

    // With the swipe off, Tab goes from the switch straight to the modifier.
    QTest::keyClick(page->swipeRow()->toggle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->modifierPicker());
}

TEST(SettingsGestures, ScreenReaderSeesEachControlsRoleNameAndState)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    store().update([](LatSettings& s) {
        s.swipeEnabled = true;
        s.swipeFingers = 4;
        s.swipeDirection = LatSettings::SwipeDirection::natural;
        s.swipeSensitivity = 0.35;
        s.scrollModifier = "alt";
    });
    ShownPage p;
    GesturesPage* page = p.page;

    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(page->swipeRow()->toggle());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
    EXPECT_EQ(toggle->text(QAccessible::Name), "Swipe to slide the row");
    // The switch takes its accessible name from the row title, so what is read matches what is on
    // screen.
    EXPECT_EQ(toggle->text(QAccessible::Name), page->swipeRow()->title()) << "named as its row reads on screen";
    EXPECT_TRUE(toggle->state().checked);

    struct Picker
    {
        LatSegmentedPicker* picker;
        QString name;
        QStringList segments;
        int checked;
    };
    // The checked index follows the seeded settings: 4 fingers is index 1, and natural is index 0.
    const Picker pickers[] = {{page->fingersPicker(), "Fingers", {"3 fingers", "4 fingers"}, 1},
                              {page->directionPicker(), "Direction", {"Natural", "Reversed"}, 0}};
    for (const Picker& c : pickers) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(c.picker);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->text(QAccessible::Name), c.name);
        ASSERT_EQ(group->childCount(), c.segments.size());
        for (int i = 0; i < c.segments.size(); ++i) {
            EXPECT_EQ(group->child(i)->role(), QAccessible::RadioButton);
            EXPECT_EQ(group->child(i)->text(QAccessible::Name), c.segments[i]);
            EXPECT_EQ(group->child(i)->state().checked, i == c.checked);
        }
    }

    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(page->sensitivitySlider());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), "Sensitivity");
    EXPECT_EQ(slider->text(QAccessible::Value), "0.35\u00D7");
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_NE(value, nullptr);
    // The value interface works in sensitivity units (0.35, range 0.1 to 2.0), not in the slider's
    // units such as 350.
    EXPECT_EQ(value->currentValue().toDouble(), 0.35);
    EXPECT_EQ(value->minimumValue().toDouble(), 0.1);
    EXPECT_EQ(value->maximumValue().toDouble(), 2.0);
    // Setting a value through accessibility writes the store, just as moving the slider does.
    value->setCurrentValue(1.5);
    EXPECT_EQ(store().settings().swipeSensitivity, 1.5);
    EXPECT_EQ(slider->text(QAccessible::Value), "1.50\u00D7");

    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(page->modifierPicker());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->role(), QAccessible::ComboBox);
    // Named by its row, the chosen modifier its value (in words: the glyph stays on screen),
    // the row's caption its description.
    EXPECT_EQ(combo->text(QAccessible::Name), "Scroll wheel modifier");
    EXPECT_EQ(combo->text(QAccessible::Value), "Option");
    EXPECT_EQ(combo->text(QAccessible::Description), "Without it, the scroll wheel scrolls as usual");
    EXPECT_TRUE(combo->state().focusable);

    // The dimmed block's controls say they are disabled; a screen reader can't move them.
    QTest::mouseClick(page->swipeRow()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(slider->state().disabled);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(page->fingersPicker())->child(0)->state().disabled);
    // While the slider is disabled this call is ignored, and the stored 1.5 stays.
    value->setCurrentValue(0.2);
    EXPECT_EQ(store().settings().swipeSensitivity, 1.5);
}

TEST(SettingsGestures, PagePictures)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    kit::Appearance appearance(false);
    const settingstest::PictureState states[] = {
        {"default", [](LatSettings& s) { s = LatSettings(); }},
        {"warning", [](LatSettings& s) { s.swipeFingers = 3; }},
        {"swipe-off", [](LatSettings& s) { s.swipeEnabled = false; }},
    };
    // 680 × 460 window: the page area beside the sidebar is about 475 wide.
    const settingstest::PictureSize sizes[] = {{"wide", {640, 760}}, {"narrow", {475, 900}}};
    // Shoot is handed to forEachPicture along with the states and sizes, and for each call it
    // checks the column fits, that the slider stays inside the block's right edge, and renders the
    // window at scale 2.
    const auto shoot = [&](QSize size, const QString& file) {
        ShownPage p(size);
        QWidget* column = p.page->column();
        ASSERT_NO_FATAL_FAILURE(settingstest::expectColumnFits(column));
        EXPECT_LE(geometryIn(p.page->sensitivitySlider(), column).right(),
                  geometryIn(p.page->swipeBlock(), column).right());
        kit::saveArtifact(kit::render(p.window, 2), file);
    };
    settingstest::forEachPicture(appearance, QStringLiteral("settings-gestures"), states, sizes, shoot);
}

namespace {

// The glyphs a screen reader would read out by their symbol names, or not at all.
const QString glyphs = QStringLiteral("\u2303\u2325\u2318\u21E7\u2190\u2192\u2191\u2193\u26A0\u203A");

} // namespace

// The modifier picker is read in words, as its value and as its text (where Orca reads a combo
// box's value), and its list reads the same words; the screen keeps the glyphs. A choice made
// with the arrows under the focus is read again: a new object to the reader, with the new
// value, and the focus stays.
TEST(SettingsGestures, ModifierPickerIsReadInWordsAndReadAgainAfterAChange)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    store().update([](LatSettings& s) { s.scrollModifier = "ctrl"; });
    ShownPage p;
    QComboBox* combo = p.page->modifierPicker();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
    // The value is in words ("Control"), while the combo box shows the glyph label checked below.
    EXPECT_EQ(iface->text(QAccessible::Value), "Control");
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    // The text interface returns the same words as the value, covering readers that read a combo
    // box's text.
    EXPECT_EQ(text->text(0, text->characterCount()), "Control");
    EXPECT_EQ(combo->currentText(), "\u2303 Control");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->childCount(); ++i)
        items << list->child(i)->text(QAccessible::Name);
    EXPECT_EQ(items,
              (QStringList{"Option", "Command", "Control", "Control Option", "Command Option", "Right Command"}));

    LatAccessibleEvents events;
    combo->setFocus(Qt::TabFocusReason);
    const struct
    {
        Qt::Key key;
        const char* value;
        const char* stored;
    } steps[] = {{Qt::Key_Down, "Control Option", "ctrl + alt"}, {Qt::Key_Up, "Control", "ctrl"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.value);
        // The id is taken before each key press; a different id afterwards means the reader sees a
        // new object and reads it again.
        const QAccessible::Id before = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(combo));
        events.clear();
        QTest::keyClick(combo, step.key);
        EXPECT_EQ(store().settings().scrollModifier, step.stored);
        const auto focus = events.of(QAccessible::Focus);
        // Exactly one focus event per change, so the new value is read once rather than twice.
        ASSERT_EQ(focus.size(), 1);
        EXPECT_EQ(focus[0].object, combo);
        EXPECT_NE(focus[0].id, before);
        EXPECT_EQ(focus[0].name, "Scroll wheel modifier");
        EXPECT_EQ(focus[0].value, step.value);
        EXPECT_TRUE(focus[0].focused);
        EXPECT_EQ(QApplication::focusWidget(), combo);
    }
    // A change made elsewhere moves nothing and is not read out of turn.
    events.clear();
    // A store update made elsewhere still updates the value, but raises no focus event.
    store().update([](LatSettings& s) { s.scrollModifier = "cmd"; });
    EXPECT_TRUE(events.of(QAccessible::Focus).isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(combo)->text(QAccessible::Value), "Command");
}

// The three-finger warning is one line to a screen reader, in words, and is said when it
// appears under the user's hand while the focus stays on the finger picker; a page that opens
// with it says nothing, and it is said again each time it comes back.
TEST(SettingsGestures, TheWarningIsOneLineInTheTreeAndIsSaidWhenItAppears)
{
    // Reduce motion is off, so the announcement is tied to the warning appearing, not to an
    // instant layout change.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    store().update([](LatSettings& s) { s.swipeFingers = 3; });
    LatAccessibleEvents events;
    ShownPage p;
    GesturesPage* page = p.page;
    // The page opens with 3 fingers already stored, and that causes no announcement.
    EXPECT_TRUE(events.announcements().isEmpty());

    QAccessibleInterface* warning = QAccessible::queryAccessibleInterface(page->warning());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->role(), QAccessible::StaticText);
    EXPECT_EQ(warning->childCount(), 0);
    EXPECT_EQ(warning->text(QAccessible::Name), "3 fingers conflicts with the macOS Spaces swipe");
    // In the spoken description, the on-screen path marks become commas.
    EXPECT_EQ(warning->text(QAccessible::Description),
              "Use 4 fingers, or turn off \u201CSwipe between full-screen apps\u201D in System Settings, Trackpad, "
              "More Gestures.");
    EXPECT_FALSE(warning->state().invisible);
    // The spoken warning is the title and the description joined by a full stop and a space.
    EXPECT_EQ(page->spokenWarning(),
              "3 fingers conflicts with the macOS Spaces swipe. Use 4 fingers, or turn off \u201CSwipe between "
              "full-screen apps\u201D in System Settings, Trackpad, More Gestures.");

    page->fingersPicker()->setFocus(Qt::TabFocusReason);
    // From three, Right gives four and Left gives three, twice over. Only the Left steps, which
    // bring the warning back, announce it, and each of them does.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_Left}) {
        events.clear();
        QTest::keyClick(page->fingersPicker(), key);
        const bool three = key == Qt::Key_Left;
        EXPECT_EQ(store().settings().swipeFingers, three ? 3 : 4);
        EXPECT_EQ(events.announcements(), three ? QStringList{page->spokenWarning()} : QStringList{});
        EXPECT_EQ(QApplication::focusWidget(), page->fingersPicker());
    }
}

// Nothing a screen reader reads on the page has a glyph it would read by its symbol's name:
// the modifiers, arrows and the warning's triangle and path marks are words.
TEST(SettingsGestures, NothingAScreenReaderReadsHasGlyphs)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    // All six known modifiers are checked, with fingers at 3 so the warning is also in the tree
    // being read.
    for (const char* modifier : {"alt", "cmd", "ctrl", "ctrl + alt", "cmd + alt", "rcmd"}) {
        SCOPED_TRACE(modifier);
        store().update([&](LatSettings& s) {
            s.swipeFingers = 3;
            s.scrollModifier = modifier;
        });
        ShownPage p;
        const QStringList texts = latAccessibleTexts(QAccessible::queryAccessibleInterface(p.page));
        // More than ten texts guards against the walk collecting almost nothing, which would pass
        // the glyph check trivially.
        EXPECT_GT(texts.size(), 10);
        for (const QString& text : texts) {
            for (const QChar glyph : glyphs)
                EXPECT_FALSE(text.contains(glyph)) << qPrintable(text);
        }
    }
}
