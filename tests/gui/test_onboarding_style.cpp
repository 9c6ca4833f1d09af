// The style page: the nearest width card, every control writing its setting (settings.json and
// the engine configuration), the notes, following changes made elsewhere, the preview, the
// keyboard and screen reader, and the fit in the onboarding's page area.

#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingChipPicker.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingShortcutLine.h"
#include "Onboarding/OnboardingShortcutSheet.h"
#include "Onboarding/OnboardingSwitch.h"
#include "Onboarding/StripIllustration.h"
#include "Onboarding/StylePage.h"
#include "Onboarding/StyleRowNote.h"
#include "Onboarding/StyleWidthCard.h"
#include "Onboarding/StyleWidthPicker.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "support/LatOnboardingTicks.h"
#include "support/LatPixels.h"
#include "test_kit_support.h"
#include "test_settings_support.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using ModKey = LatSettings::ModKey;
using PaddingPreset = LatSettings::PaddingPreset;
using AnimationSpeed = LatSettings::AnimationSpeed;
using settingstest::fileObject;
using settingstest::FileState;
using settingstest::store;

namespace {

// Entrances show their end at once; the page's own motions are left alone.
struct StillEntrances
{
    // Static for the object's lifetime; the destructor turns it off again, so tests run later in
    // the same process get their entrances back.
    StillEntrances() { OnboardingMotion::setStatic(true); }
    ~StillEntrances() { OnboardingMotion::setStatic(false); }
};

// The page alone in a window of the page area's size, shown and active. Like the onboarding's
// page area, the window places the page itself, without a layout.
struct ShownPage
{
    // The page's geometry is set by hand to the page area's 640 × 393, and the test waits for the
    // window to become active, so clicks and key presses reach it.
    ShownPage()
    {
        latWindowBackground(&window);
        page = new StylePage(&window);
        page->setGeometry(0, 0, 640, 393);
        window.resize(640, 393);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void click(QWidget* widget, QPoint at = {-1, -1})
    {
        // (-1, -1) means no point was given; the widget's centre is clicked instead.
        QTest::mouseClick(widget, Qt::LeftButton, {}, at == QPoint(-1, -1) ? widget->rect().center() : at);
    }
    void clickChip(OnboardingChipPicker* picker, int index)
    {
        // The chip's centre, rounded to whole points for the mouse event.
        click(picker, picker->chipRect(index).center().toPoint());
    }
    // Cards follow `widthOptions`: 0 is ½, 1 is ⅔ and 2 is Full.
    StyleWidthCard* card(int index) const { return page->widthPicker()->cards().at(index); }

    QWidget window;
    StylePage* page;
};

QByteArray readAll(const QString& path)
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing engine configuration fails the
    // `contains` check below.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<double> stripWidths(const StripIllustration* strip)
{
    QList<double> out;
    for (const StripItem& item : strip->params().windows)
        out << item.width;
    return out;
}

} // namespace

TEST(OnboardingStylePage, TheNearestCardWinsAndATieKeepsTheEarlierOne)
{
    // The options are 0.5, 0.66 and 1.0. 0.58 lies exactly between the first two, 0.83 between the
    // last two, and both stay on the earlier card. Values beyond either end go to that end: 0.0
    // and 0.33 to ½, 1.2 to Full.
    const struct
    {
        double width;
        int card;
    } cases[] = {
        {0.5, 0}, {0.58, 0}, {0.33, 0}, {0.0, 0},  // 0.58 sits halfway: ½ stays
        {0.6, 1}, {0.66, 1}, {0.75, 1}, {0.83, 1}, // 0.83 sits halfway: ⅔ stays
        {0.9, 2}, {1.0, 2},  {1.2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StylePage::selectedWidthIndex(c.width), c.card) << c.width;
        EXPECT_EQ(StylePage::selectedWidth(c.width), StylePage::widthOptions().at(c.card)) << c.width;
    }
    // The cards show fraction signs and "Full"; the spoken names are checked in the keyboard test.
    EXPECT_EQ(StylePage::widthOptions(), (QList<StyleWidthOption>{{0.5, "\u00BD"}, {0.66, "\u2154"}, {1.0, "Full"}}));
}

TEST(OnboardingStylePage, CardsWriteExactWidthsToTheSettingsAndTheEngine)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    // Observing makes each settings change rewrite the engine configuration file, which each step
    // reads back.
    LatConfigWriter::shared().startObserving();
    // 0.33 is nearer to 0.5 than to 0.66, so card 0 shows as selected although no card holds that
    // value.
    store().update([](LatSettings& s) { s.defaultColumnWidth = 0.33; });
    ShownPage p;
    EXPECT_TRUE(p.card(0)->isSelected());

    const struct
    {
        int card;
        double written;
        const char* engineWidth;
        bool writes;
    } steps[] = {
        {0, 0.5, "0.5", true},  // the selected card still makes its own value of 0.33
        {0, 0.5, "0.5", false}, // the same value again: the store ignores it
        {1, 0.66, "0.66", true}, {2, 1.0, "1.0", true}, {0, 0.5, "0.5", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "card " << step.card << " writes " << step.written);
        // A snapshot of the settings file, compared after the click to tell whether the click
        // wrote it.
        const FileState before = FileState::now();
        p.click(p.card(step.card));
        EXPECT_EQ(store().settings().defaultColumnWidth, step.written);
        EXPECT_EQ(fileObject().value("defaultColumnWidth").toDouble(), step.written);
        EXPECT_EQ(FileState::now() != before, step.writes);
        const QByteArray toml = readAll(LatPaths::engineConfigFile());
        // Expects the default-width block with a title of ".*" and the width as the engine file
        // writes it, e.g. "1.0" for the full card.
        const QByteArray block
            = QByteArray("[windows.lat_default_width]\ntitle = \".*\"\nwidth = ") + step.engineWidth + "\n";
        EXPECT_TRUE(toml.contains(block)) << block.constData() << "\n" << toml.constData();
        // Only the clicked card is selected afterwards.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p.card(i)->isSelected(), i == step.card);
    }
}

TEST(OnboardingStylePage, ChipsAndTheSwitchWriteTheirSettingsAndTheNotesFollow)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    // Control Option and 3 fingers give the starting notes "Recommended", in the accent colour,
    // and "3-finger swipe".
    store().update([](LatSettings& s) {
        s.padding = PaddingPreset::comfy;
        s.animation = AnimationSpeed::smooth;
        s.modKey = ModKey::ctrlAlt;
        s.swipeEnabled = true;
        s.swipeFingers = 3;
    });
    ShownPage p;
    StylePage* page = p.page;
    EXPECT_EQ(page->modKeyNote()->text(), "Recommended");
    EXPECT_EQ(page->modKeyNote()->color(), LatTheme::accent);
    EXPECT_EQ(page->trackpadNoteView()->text(), "3-finger swipe");

    // The modifier note reads "Recommended" in accent only while Control Option is chosen, and the
    // glyph text in muted otherwise; the trackpad note reads "Swipe off" while the switch is off
    // and "3-finger swipe" while it is on, always in muted.
    const struct
    {
        const char* name;
        std::function<void()> act;
        const char* key;
        QJsonValue expected;
        QString modKeyNote;
        QString trackpadNote;
    } steps[] = {
        {"gaps spacious", [&] { p.clickChip(page->gapsPicker(), 2); }, "padding",
         PaddingPreset(PaddingPreset::spacious).rawValue(), "Recommended", "3-finger swipe"},
        {"animation off", [&] { p.clickChip(page->animationPicker(), 0); }, "animation",
         AnimationSpeed(AnimationSpeed::off).rawValue(), "Recommended", "3-finger swipe"},
        {"command option", [&] { p.clickChip(page->modKeyPicker(), 2); }, "modKey", ModKey(ModKey::cmdAlt).rawValue(),
         "\u2303\u2325 recommended", "3-finger swipe"},
        {"option", [&] { p.clickChip(page->modKeyPicker(), 1); }, "modKey", ModKey(ModKey::alt).rawValue(),
         "\u2303\u2325 recommended", "3-finger swipe"},
        {"swipe off", [&] { p.click(page->swipeSwitch()); }, "swipeEnabled", false, "\u2303\u2325 recommended",
         "Swipe off"},
        {"control option", [&] { p.clickChip(page->modKeyPicker(), 0); }, "modKey", ModKey(ModKey::ctrlAlt).rawValue(),
         "Recommended", "Swipe off"},
        {"swipe on", [&] { p.click(page->swipeSwitch()); }, "swipeEnabled", true, "Recommended", "3-finger swipe"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QJsonObject before = fileObject();
        step.act();
        QJsonObject after = fileObject();
        EXPECT_EQ(after.value(step.key), step.expected);
        // Nothing else changed.
        after.insert(step.key, before.value(step.key));
        // Putting the step's key back to its old value makes the objects equal only if no other
        // key changed; a file that was empty before the first write leaves nothing to compare.
        if (!before.isEmpty()) {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(page->modKeyNote()->text(), step.modKeyNote);
        EXPECT_EQ(page->modKeyNote()->color(), step.modKeyNote == "Recommended" ? LatTheme::accent : LatTheme::muted);
        EXPECT_EQ(page->trackpadNoteView()->text(), step.trackpadNote);
        EXPECT_EQ(page->trackpadNoteView()->color(), LatTheme::muted);
    }
    // The shortcut sheet ends on the last modifier chosen, Control Option.
    EXPECT_EQ(page->sheet()->modKey(), ModKey::ctrlAlt);
}

TEST(OnboardingStylePage, ChangesMadeElsewhereShowAtOnceWithoutAWriteOfItsOwn)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    settingstest::StoreWatch watch;
    ShownPage p;
    StylePage* page = p.page;
    // `set` wraps a change into an action that goes through the store, as any other part of the
    // app would; `chip` reads a picker's selection as the enum's integer.
    const auto set = [](std::function<void(LatSettings&)> change) { return [=] { store().update(change); }; };
    const auto chip = [](OnboardingChipPicker* picker) { return picker->selection().toInt(); };
    // Each entry pairs a change made in the store with what the page must then show. 0.83 selects
    // the ⅔ card, and the strip draws five windows at that card's 0.66, not at 0.83. Gaps none,
    // comfy and spacious reach the strip as 0, 4 and 9. Animation off leaves the strip with no
    // motion; snappy and smooth give it the durations of the matching springs.
    const settingstest::ChangeElsewhere changes[] = {
        {"width 0.83", set([](LatSettings& s) { s.defaultColumnWidth = 0.83; }),
         [&] {
             return p.card(1)->isSelected() && !p.card(0)->isSelected()
                    && stripWidths(page->strip()) == QList<double>(5, 0.66);
         }},
        {"width 1.2", set([](LatSettings& s) { s.defaultColumnWidth = 1.2; }),
         [&] { return p.card(2)->isSelected() && stripWidths(page->strip()) == QList<double>(5, 1.0); }},
        {"gaps none", set([](LatSettings& s) { s.padding = PaddingPreset::none; }),
         [&] { return chip(page->gapsPicker()) == PaddingPreset::none && page->strip()->params().padding == 0; }},
        {"gaps spacious", set([](LatSettings& s) { s.padding = PaddingPreset::spacious; }),
         [&] { return chip(page->gapsPicker()) == PaddingPreset::spacious && page->strip()->params().padding == 9; }},
        {"gaps comfy", set([](LatSettings& s) { s.padding = PaddingPreset::comfy; }),
         [&] { return chip(page->gapsPicker()) == PaddingPreset::comfy && page->strip()->params().padding == 4; }},
        {"animation off", set([](LatSettings& s) { s.animation = AnimationSpeed::off; }),
         [&] { return chip(page->animationPicker()) == AnimationSpeed::off && !page->strip()->animation(); }},
        {"animation snappy", set([](LatSettings& s) { s.animation = AnimationSpeed::snappy; }),
         [&] {
             const LatMotion* m = page->strip()->animation();
             return chip(page->animationPicker()) == AnimationSpeed::snappy && m
                    && m->durationMs == latSpring<280, 860>().durationMs;
         }},
        {"animation smooth", set([](LatSettings& s) { s.animation = AnimationSpeed::smooth; }),
         [&] {
             const LatMotion* m = page->strip()->animation();
             return m && m->durationMs == latSpring<600, 880>().durationMs;
         }},
        {"keys option", set([](LatSettings& s) { s.modKey = ModKey::alt; }),
         [&] {
             return chip(page->modKeyPicker()) == ModKey::alt && page->sheet()->modKey() == ModKey::alt
                    && page->modKeyNote()->text() == "\u2303\u2325 recommended"
                    && page->modKeyNote()->color() == LatTheme::muted;
         }},
        {"keys control option", set([](LatSettings& s) { s.modKey = ModKey::ctrlAlt; }),
         [&] {
             return page->sheet()->modKey() == ModKey::ctrlAlt && page->modKeyNote()->text() == "Recommended"
                    && page->modKeyNote()->color() == LatTheme::accent;
         }},
        {"swipe off, three fingers", set([](LatSettings& s) {
             s.swipeEnabled = false;
             s.swipeFingers = 3;
         }),
         [&] { return !page->swipeSwitch()->isChecked() && page->trackpadNoteView()->text() == "Swipe off"; }},
        {"swipe on", set([](LatSettings& s) { s.swipeEnabled = true; }),
         [&] { return page->swipeSwitch()->isChecked() && page->trackpadNoteView()->text() == "3-finger swipe"; }},
    };
    settingstest::expectFollowsWithoutWriting(watch, changes);
}

TEST(OnboardingStylePage, HighlightsSlideForAClickAndJumpOtherwise)
{
    StillEntrances still;
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(testing::Message() << "reduce motion " << reduceMotion);
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(reduceMotion);
        // Each round starts on ½, so the click on Full is a real change.
        store().update([](LatSettings& s) { s.defaultColumnWidth = 0.5; });
        ShownPage p;
        StyleWidthPicker* picker = p.page->widthPicker();
        EXPECT_EQ(picker->highlightRect(), QRectF(p.card(0)->geometry()));

        p.click(p.card(2));
        // With motion allowed, a click slides the highlight; under reduce motion it is already on
        // the card.
        EXPECT_EQ(picker->isSliding(), !reduceMotion);
        // The store's answer to the click doesn't cut the slide short.
        EXPECT_EQ(store().settings().defaultColumnWidth, 1.0);
        EXPECT_EQ(picker->isSliding(), !reduceMotion);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->isSliding(); }, 5000));
        // After the slide, the highlight rect is the card's geometry, and only the chosen card has
        // emphasis 1.
        EXPECT_EQ(picker->highlightRect(), QRectF(p.card(2)->geometry()));
        EXPECT_EQ(p.card(2)->emphasis(), 1.0);
        EXPECT_EQ(p.card(0)->emphasis(), 0.0);

        // A width set elsewhere moves it at once.
        store().update([](LatSettings& s) { s.defaultColumnWidth = 0.7; });
        EXPECT_FALSE(picker->isSliding());
        EXPECT_EQ(picker->highlightRect(), QRectF(p.card(1)->geometry()));

        // Nor does it cut short a chip's slide.
        OnboardingChipPicker* gaps = p.page->gapsPicker();
        // Picks chip 2 unless chip 0 is not the current one, then chip 0, so the click always
        // changes the selection.
        const int other = gaps->selectedIndex() == 0 ? 2 : 0;
        p.clickChip(gaps, other);
        EXPECT_EQ(gaps->selectedIndex(), other);
        EXPECT_EQ(gaps->isSliding(), !reduceMotion);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gaps->isSliding(); }, 5000));
        EXPECT_EQ(gaps->highlightRect(), gaps->chipRect(other));
    }
}

TEST(OnboardingStylePage, KeyboardAndScreenReaderReachEveryControl)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    store().update([](LatSettings& s) {
        s.defaultColumnWidth = 0.5;
        s.swipeEnabled = true;
    });
    ShownPage p;
    StylePage* page = p.page;
    // The Tab order: the three cards, the three chip pickers, then the switch.
    settingstest::expectTabWalk(p.window, {p.card(0), p.card(1), p.card(2), page->gapsPicker(), page->animationPicker(),
                                           page->modKeyPicker(), page->swipeSwitch()});

    // Space and Return on a card choose it.
    p.card(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.card(1), Qt::Key_Space);
    EXPECT_EQ(store().settings().defaultColumnWidth, 0.66);
    p.card(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.card(2), Qt::Key_Return);
    EXPECT_EQ(store().settings().defaultColumnWidth, 1.0);

    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(page->widthPicker());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "New windows");
    // The fractions in words: the cards show "½" and "⅔".
    const char* names[] = {"Half width", "Two thirds width", "Full width"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(p.card(i));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->role(), QAccessible::RadioButton);
        EXPECT_EQ(card->text(QAccessible::Name), QString::fromUtf8(names[i]));
        // Full was just chosen with Return, so only card 2 reads as checked and selected.
        EXPECT_EQ(card->state().checked, i == 2) << i;
        EXPECT_EQ(card->state().selected, i == 2) << i;
    }
    // Pressing through the screen reader chooses like a click.
    QAccessible::queryAccessibleInterface(p.card(0))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(store().settings().defaultColumnWidth, 0.5);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(p.card(0))->state().selected);

    const struct
    {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
    } controls[] = {
        {page->gapsPicker(), QAccessible::Grouping, "Gaps"},
        {page->animationPicker(), QAccessible::Grouping, "Animation"},
        {page->modKeyPicker(), QAccessible::Grouping, "Shortcut key"},
        {page->swipeSwitch(), QAccessible::CheckBox, "Trackpad"},
    };
    for (const auto& c : controls) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->role(), c.role) << c.name;
        EXPECT_EQ(control->text(QAccessible::Name), c.name);
    }
    // The switch's checked state follows swipeEnabled, set to true above.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(page->swipeSwitch())->state().checked);
    // The modifier picker's description carries its note.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->modKeyPicker())->text(QAccessible::Description),
              "Recommended");
    // The modifier chips show glyphs and say words.
    QAccessibleInterface* modKeys = QAccessible::queryAccessibleInterface(page->modKeyPicker());
    // The chips run Control Option, Option, Command Option, the same indices the chip test clicks.
    const char* spoken[] = {"Control Option", "Option", "Command Option"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(modKeys->child(i)->text(QAccessible::Name), spoken[i]);
}

TEST(OnboardingStylePage, TheFocusBouncesAlongTheFiveWindowsUnlessMotionIsReduced)
{
    StillEntrances still;
    {
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
        ShownPage p;
        // The expected focus after each tick climbs to the last of five (index 4), falls back to 0
        // and turns again, stopping at 2.
        latExpectTicksWalk(*p.page, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2});
        // A settings change keeps the walk where it is.
        store().update([](LatSettings& s) { s.padding = PaddingPreset::spacious; });
        // The gap change reaches the strip but leaves the focus at 2, where the walk stopped.
        EXPECT_EQ(p.page->strip()->params().focusedIndex, 2);
        // And the page's own ticker drives it every 1.5 s while shown.
        latExpectTickerReaches(*p.page, 3);
    }
    {
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
        ShownPage p;
        // Under reduce motion, the ticker leaves the focus on the first window.
        latExpectTickerHoldsTheFirstWindow(*p.page);
    }
}

TEST(OnboardingStylePage, FitsThePageAreaAndLooksRight)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    kit::Appearance appearance(false);
    store().update([](LatSettings& s) {
        s.defaultColumnWidth = 0.66;
        s.modKey = ModKey::ctrlAlt;
        s.swipeEnabled = true;
        s.swipeFingers = 3;
    });
    ShownPage p;
    StylePage* page = p.page;
    // Waits for the strip's first layout, so the measures below are taken from the laid-out page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->strip()->didLayout(); }));
    // The title's words may wrap, so the least height depends on the width.
    EXPECT_LE(page->layout()->minimumHeightForWidth(640), 393);
    EXPECT_EQ(page->size(), QSize(640, 393));
    // Every visible widget, however deep, must lie inside the page and get at least its minimum
    // width, and at least the height its width needs or its minimum height.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(page))
            continue;
        const QRect r = settingstest::geometryIn(child, page);
        EXPECT_TRUE(page->rect().contains(r))
            << child->metaObject()->className() << " " << qPrintable(child->accessibleName());
        EXPECT_GE(r.width(), child->minimumSizeHint().width()) << child->metaObject()->className();
        const int least
            = child->hasHeightForWidth() ? child->heightForWidth(r.width()) : child->minimumSizeHint().height();
        EXPECT_GE(r.height(), least) << child->metaObject()->className();
    }
    // The measures that hold the picture together.
    EXPECT_EQ(page->controls()->width(), StylePage::columnWidth);
    EXPECT_EQ(page->strip()->height(), StylePage::stripHeight);
    // The controls column, a 26-point gutter and the preview fill the 640 width: the preview
    // starts at columnWidth + 26 and takes the rest.
    EXPECT_EQ(page->preview()->x(), StylePage::columnWidth + 26);
    EXPECT_EQ(page->preview()->width(), 640 - StylePage::columnWidth - 26);
    EXPECT_EQ(page->strip()->params().viewportRatio, StylePage::viewportRatio);

    for (const bool dark : {false, true}) {
        appearance.set(dark);
        const QImage image = kit::render(p.window);
        kit::saveArtifact(image, QStringLiteral("onboarding-page-style-%1.png").arg(dark ? "dark" : "light"));
    }
}

// The preview's tiles run to the panel's rounded corners, where a mask of whole pixels cuts
// them off. A mask pixel reaching past the outline showed the content's fill outside the
// panel's smooth corner (at 2×, a notch of four device pixels at the top right). Every device
// pixel wholly outside the outline shows the page.
TEST(OnboardingStylePage, NothingIsDrawnOutsideThePreviewsRoundedCorners)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        ShownPage p;
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.page->strip()->didLayout(); }));
        QWidget* preview = p.page->preview();
        // The preview's rect in window coordinates; the outline is its continuous corner shape
        // with radius 18.
        const QRectF bounds(preview->mapTo(&p.window, QPoint(0, 0)), preview->size());
        const QPainterPath outline = LatTheme::continuousRect(bounds, 18);
        // The side, in window points, of the square searched at each corner.
        const qreal reach = 1.53 * 18 + 1;
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x").arg(dark ? "dark" : "light").arg(scale).toStdString());
            const QImage image = kit::render(p.window, scale);
            kit::saveArtifact(
                image, QStringLiteral("onboarding-style-preview-%1@%2x.png").arg(dark ? "dark" : "light").arg(scale));
            // The page between the two columns.
            const QColor page = kit::at(image, bounds.left() - 6, bounds.center().y());
            int outside = 0;
            QStringList first;
            // Each square starts at its corner and runs `reach` inward: the top left as it is, the
            // others shifted left, up or both by `reach`.
            for (const QPointF corner : {bounds.topLeft(), QPointF(bounds.right() - reach, bounds.top()),
                                         QPointF(bounds.left(), bounds.bottom() - reach),
                                         QPointF(bounds.right() - reach, bounds.bottom() - reach)}) {
                // Scaled to device pixels and widened to whole pixels, so the search covers every
                // device pixel the square touches.
                const QRect pixels = QRectF(corner * scale, QSizeF(reach, reach) * scale).toAlignedRect();
                for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                    for (int x = pixels.left(); x <= pixels.right(); ++x) {
                        // A device pixel counts only if its whole square, mapped back to points,
                        // misses the outline; pixels the edge passes through may blend.
                        if (outline.intersects(QRectF(x / scale, y / scale, 1 / scale, 1 / scale)))
                            continue;
                        ++outside;
                        // A pixel differs when it is more than 2 from the page colour; the first
                        // four are kept for the failure message.
                        if (latDiffers(image.pixelColor(x, y), page, 2) && first.size() < 4)
                            first << QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(image.pixelColor(x, y).name());
                    }
                }
            }
            // More than 40 outside pixels shows that the squares really reach past the corners, so
            // an empty `first` means something.
            EXPECT_GT(outside, 40);
            EXPECT_TRUE(first.isEmpty()) << "on " << qPrintable(page.name()) << ": " << qPrintable(first.join(", "));
        }
    }
}
