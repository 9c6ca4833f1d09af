// The done page: the recap's values, following the store, the login checkbox with a fake and
// with the real autostart entry, "Start tiling", the strip's walk, and the fit in the
// onboarding's page area.

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatLabel.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatSurface.h"
#include "Onboarding/DonePage.h"
#include "Onboarding/DoneRecap.h"
#include "Onboarding/DoneRecapCell.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingCheckbox.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/StripIllustration.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/linux/LinuxLoginItem.h"
#include "support/LatOnboardingTicks.h"
#include "test_kit_support.h"
#include "test_settings_support.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ModKey = LatSettings::ModKey;
using PaddingPreset = LatSettings::PaddingPreset;
using AnimationSpeed = LatSettings::AnimationSpeed;
using settingstest::store;

namespace {

// While this object is in scope the onboarding entrances are made static; the destructor sets them
// back to non-static rather than to whatever held before.
struct StillEntrances
{
    StillEntrances() { OnboardingMotion::setStatic(true); }
    ~StillEntrances() { OnboardingMotion::setStatic(false); }
};

// The page alone in a window of the page area's size, placed without a layout as the
// onboarding's page area does, shown and active.
struct ShownPage
{
    // The page is a child of the window with the same 640 x 393 size, set by hand as the page area
    // does; a window that never becomes active is reported without stopping the test.
    explicit ShownPage(std::function<void()> onStart = {})
    {
        latWindowBackground(&window);
        page = new DonePage(std::move(onStart), &window);
        page->setGeometry(0, 0, 640, 393);
        window.resize(640, 393);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // QTest clicks the checkbox widget at its centre, as a user would.
    void clickCheckbox() { QTest::mouseClick(page->loginCheckbox(), Qt::LeftButton); }
    // Yields "label=value" in cell order; the tests read index 0 as width, 1 as gaps, 2 as swipe
    // and 3 as keys.
    QStringList recap() const
    {
        QStringList out;
        for (const DoneRecapCell* cell : page->recap()->cells())
            out << cell->labelText()->text() + "=" + cell->valueText()->text();
        return out;
    }

    QWidget window;
    // Owned by window, which is declared first and so outlives every use of the page.
    DonePage* page;
};

// Collects what is written to the log while it lives.
class LogCapture
{
public:
    // Saves the handler it replaces so the destructor can put it back; the static list is emptied
    // so each capture starts with no lines.
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { lines.clear(); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // Static because a Qt message handler is a plain function with no object to write into.
    static inline QStringList lines;

private:
    // Only the text is kept and the previous handler is not called, so captured messages stay out
    // of the normal log.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { lines.append(message); }
    QtMessageHandler m_previous;
};

} // namespace

TEST(OnboardingDonePage, TheRecapValues)
{
    const struct
    {
        double width;
        const char* text;
    } widths[] = {{0.59, "\u00BD"}, {0.6, "\u2154"}, {0.89, "\u2154"}, {0.9, "Full"},
                  {1.0, "Full"},    {0.5, "\u00BD"}, {0.66, "\u2154"}, {0.33, "\u00BD"}};
    for (const auto& w : widths)
        EXPECT_EQ(DonePage::widthText(w.width), QString::fromUtf8(w.text)) << w.width;

    // When swipe is disabled the text is "Off" whatever the finger count.
    EXPECT_EQ(DonePage::swipeText(false, 3), "Off");
    EXPECT_EQ(DonePage::swipeText(true, 3), "3 fingers");
    EXPECT_EQ(DonePage::swipeText(true, 4), "4 fingers");
    EXPECT_EQ(DonePage::gapsText(PaddingPreset::none), "None");
    EXPECT_EQ(DonePage::gapsText(PaddingPreset::comfy), "Comfy");
    EXPECT_EQ(DonePage::gapsText(PaddingPreset::spacious), "Spacious");
    EXPECT_EQ(DonePage::keysText(ModKey::cmdAlt), "\u2318\u2325");
    EXPECT_EQ(DonePage::subtitle(ModKey::ctrlAlt),
              "Press \u2303\u2325\u2190 and \u2303\u2325\u2192 to move along the row. Settings live in the menu bar.");
    EXPECT_EQ(DonePage::subtitle(ModKey::alt),
              "Press \u2325\u2190 and \u2325\u2192 to move along the row. Settings live in the menu bar.");
}

TEST(OnboardingDonePage, FollowsTheStoreAtOnceWithoutAWriteOfItsOwn)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    // The store is set before the page exists, so the first checks see the page's initial reading.
    store().update([](LatSettings& s) {
        s.defaultColumnWidth = 0.5;
        s.padding = PaddingPreset::comfy;
        s.swipeEnabled = true;
        s.swipeFingers = 4;
        s.modKey = ModKey::ctrlAlt;
        s.animation = AnimationSpeed::smooth;
        s.startAtLogin = true;
    });
    // The watch is created before the page, so any write made while the page is built is counted
    // too.
    settingstest::StoreWatch watch;
    ShownPage p;
    DonePage* page = p.page;
    EXPECT_EQ(p.recap(), QStringList({"Width=\u00BD", "Gaps=Comfy", "Swipe=4 fingers", "Keys=\u2303\u2325"}));
    EXPECT_EQ(page->strip()->params().windows.size(), DonePage::windowCount);
    // The keys show glyphs and say words.
    QStringList spoken;
    // The last cell is the keys cell; its text labels are read through the accessibility
    // interface, where the names are spoken words rather than glyphs.
    for (LatLabel* text : page->recap()->cells().last()->findChildren<LatLabel*>())
        spoken << QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name);
    EXPECT_TRUE(spoken.contains("Control Option")) << spoken.join(", ").toStdString();

    // set wraps a store update into a closure that runs later, when the table entry is applied.
    const auto set = [](std::function<void(LatSettings&)> change) { return [=] { store().update(change); }; };
    const auto strip = [&] { return page->strip()->params(); };
    // The -1 tells a strip without any animation apart from one that animates on some spring.
    const auto motion = [&] { return page->strip()->animation() ? page->strip()->animation()->durationMs : -1; };
    // Each entry is a name, a store change and a check of what the page shows; the entries are
    // written so that each builds on the settings left by the one before.
    const settingstest::ChangeElsewhere changes[] = {
        {"width 0.6", set([](LatSettings& s) { s.defaultColumnWidth = 0.6; }),
         [&] {
             // Width 0.6 gives six windows, each StripItem{i, 0.6, i}, id and tint both following
             // the index.
             bool all = strip().windows.size() == 6;
             for (int i = 0; i < strip().windows.size(); ++i)
                 all = all && strip().windows[i] == StripItem{i, 0.6, i};
             return all && p.recap().at(0) == "Width=\u2154";
         }},
        {"gaps none", set([](LatSettings& s) { s.padding = PaddingPreset::none; }),
         [&] { return p.recap().at(1) == "Gaps=None" && strip().padding == 2; }},
        {"gaps spacious", set([](LatSettings& s) { s.padding = PaddingPreset::spacious; }),
         [&] { return p.recap().at(1) == "Gaps=Spacious" && strip().padding == 11; }},
        {"gaps comfy", set([](LatSettings& s) { s.padding = PaddingPreset::comfy; }),
         [&] { return strip().padding == 6; }},
        {"swipe off", set([](LatSettings& s) { s.swipeEnabled = false; }),
         [&] { return p.recap().at(2) == "Swipe=Off"; }},
        {"swipe with three", set([](LatSettings& s) {
             s.swipeEnabled = true;
             s.swipeFingers = 3;
         }),
         [&] { return p.recap().at(2) == "Swipe=3 fingers"; }},
        {"keys command option", set([](LatSettings& s) { s.modKey = ModKey::cmdAlt; }),
         [&] {
             return p.recap().at(3) == "Keys=\u2318\u2325"
                    && page->header()->subtitle()->text() == DonePage::subtitle(ModKey::cmdAlt);
         }},
        // Animation off still moves the strip, on the theme's spring.
        {"animation off", set([](LatSettings& s) { s.animation = AnimationSpeed::off; }),
         [&] { return motion() == LatTheme::spring().durationMs; }},
        {"animation snappy", set([](LatSettings& s) { s.animation = AnimationSpeed::snappy; }),
         [&] { return motion() == latSpring<280, 860>().durationMs; }},
        {"animation smooth", set([](LatSettings& s) { s.animation = AnimationSpeed::smooth; }),
         [&] { return motion() == latSpring<600, 880>().durationMs; }},
        {"no login", set([](LatSettings& s) { s.startAtLogin = false; }),
         [&] { return !page->loginCheckbox()->isChecked(); }},
    };
    settingstest::expectFollowsWithoutWriting(watch, changes);
}

TEST(OnboardingDonePage, TheCheckboxStoresFirstThenBringsTheLoginItemInLine)
{
    using Status = LatLoginItemService::Status;
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    const struct
    {
        const char* name;
        bool stored;
        Status item;
        int registrations;
        int unregistrations;
    } cases[] = {
        {"uncheck while enabled", true, Status::enabled, 0, 1},
        {"uncheck while not registered", true, Status::notRegistered, 0, 0},
        {"uncheck while waiting for approval", true, Status::requiresApproval, 0, 0},
        {"check while not registered", false, Status::notRegistered, 1, 0},
        {"check while waiting for approval", false, Status::requiresApproval, 1, 0},
        {"check while enabled", false, Status::enabled, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fake starting in its own status, so call counts never carry over.
        LatScopedFake<LatLoginItemService, FakeLoginItem> item(c.item);
        store().update([&](LatSettings& s) { s.startAtLogin = c.stored; });
        ShownPage p;
        ASSERT_EQ(p.page->loginCheckbox()->isChecked(), c.stored);

        // When the store announces the new value, the login item hasn't been touched yet.
        int callsAtStore = -1;
        // The probe is the context of the connection, so the connection ends with each iteration
        // instead of capturing locals of a finished one.
        QObject probe;
        QObject::connect(&store(), &LatSettingsStore::settingsChanged, &probe,
                         [&] { callsAtStore = item->registrations + item->unregistrations; });
        p.clickCheckbox();
        // A count of 0 here means the store announced the change before the login item was
        // touched.
        EXPECT_EQ(callsAtStore, 0);
        EXPECT_EQ(store().settings().startAtLogin, !c.stored);
        // The settings file on disk holds the new value too, not only the store in memory.
        EXPECT_EQ(settingstest::fileObject().value("startAtLogin").toBool(), !c.stored);
        EXPECT_EQ(p.page->loginCheckbox()->isChecked(), !c.stored);
        EXPECT_EQ(item->registrations, c.registrations);
        EXPECT_EQ(item->unregistrations, c.unregistrations);
    }
}

TEST(OnboardingDonePage, TheCheckboxWritesAndRemovesTheAutostartEntry)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    // Each test has a home of its own; the entry goes into its config folder.
    const QString entry = LinuxLoginItem::autostartFile();
    // The entry must lie under the test's own config folder, so the real user's autostart folder
    // is never touched.
    ASSERT_TRUE(entry.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/")) << qPrintable(entry);
    ASSERT_FALSE(QFileInfo::exists(entry));
    store().update([](LatSettings& s) { s.startAtLogin = false; });
    ShownPage p;

    p.clickCheckbox();
    EXPECT_TRUE(store().settings().startAtLogin);
    ASSERT_TRUE(QFileInfo(entry).isFile());
    EXPECT_EQ(LatLoginItemService::shared().status(), LatLoginItemService::Status::enabled);

    p.clickCheckbox();
    EXPECT_FALSE(store().settings().startAtLogin);
    EXPECT_FALSE(QFileInfo::exists(entry));

    // A plain file where the autostart folder should be: the change is logged, nothing else.
    const QString folder = QFileInfo(entry).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;
    p.clickCheckbox();
    // Exactly one line is logged for the failure.
    ASSERT_EQ(LogCapture::lines.size(), 1) << qPrintable(LogCapture::lines.join('\n'));
    EXPECT_TRUE(LogCapture::lines.first().startsWith("Lattimo: launch at login change failed: "))
        << qPrintable(LogCapture::lines.first());
    // The message must be longer than its prefix, so a reason follows it.
    EXPECT_GT(LogCapture::lines.first().size(), QString("Lattimo: launch at login change failed: ").size());
    // The failure does not roll back the setting: the store, the file and the checkbox all stay
    // checked.
    EXPECT_TRUE(store().settings().startAtLogin);
    EXPECT_TRUE(settingstest::fileObject().value("startAtLogin").toBool());
    EXPECT_TRUE(p.page->loginCheckbox()->isChecked());
    EXPECT_TRUE(QFileInfo(folder).isFile());
}

TEST(OnboardingDonePage, StartTilingCallsTheFinishFromMouseKeyboardAndScreenReader)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    LatScopedFake<LatLoginItemService, FakeLoginItem> item;
    StillEntrances still;
    int started = 0;
    // The finish callback only counts calls, so each way of pressing the button can be counted.
    ShownPage p([&] { ++started; });
    LatPillButton* start = p.page->startButton();
    EXPECT_EQ(start->text(), "Start tiling");
    EXPECT_EQ(start->style().kind, LatPillButtonStyle::Kind::primary);
    EXPECT_GE(start->height(), 40);

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(started, 1);

    // Tab reaches the button, then the checkbox; Return presses the button.
    settingstest::expectTabWalk(p.window, {start, p.page->loginCheckbox()});
    // Focus is set again because the tab walk may leave it on the checkbox.
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(started, 2);

    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(start);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), "Start tiling");
    // Qt's press action clicks the way animateClick() does, a moment later.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return started == 3; }));

    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(p.page->loginCheckbox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::CheckBox);
    EXPECT_EQ(box->text(QAccessible::Name), "Open Lattimo when I log in");
    // The checkbox reports to a screen reader the checked state the store holds.
    EXPECT_EQ(box->state().checked, store().settings().startAtLogin);
    // Nothing of the page started the login item on its own.
    EXPECT_EQ(item->registrations + item->unregistrations, 0);
}

TEST(OnboardingDonePage, TheFocusWalksTheSixWindowsUnlessMotionIsReduced)
{
    StillEntrances still;
    {
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
        ShownPage p;
        // The walk wraps from 5 back to 0, so the strip has six windows.
        latExpectTicksWalk(*p.page, {1, 2, 3, 4, 5, 0, 1});
        // Changing the width does not reset the walk: the focus stays on window 1.
        store().update([](LatSettings& s) { s.defaultColumnWidth = 1.0; });
        EXPECT_EQ(p.page->strip()->params().focusedIndex, 1);
        // The page's own ticker drives it every 1.4 s while shown.
        latExpectTickerReaches(*p.page, 2);
    }
    {
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
        ShownPage p;
        // Under reduce motion the ticker leaves the focus on the first window.
        latExpectTickerHoldsTheFirstWindow(*p.page);
    }
}

TEST(OnboardingDonePage, FitsThePageAreaAndLooksRight)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    LatScopedFake<LatLoginItemService, FakeLoginItem> item;
    StillEntrances still;
    kit::Appearance appearance(false);
    store().update([](LatSettings& s) {
        s.defaultColumnWidth = 0.66;
        s.padding = PaddingPreset::comfy;
        s.swipeEnabled = true;
        s.swipeFingers = 3;
        s.modKey = ModKey::ctrlAlt;
    });
    ShownPage p;
    DonePage* page = p.page;
    // Geometry is only meaningful once the strip has laid itself out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->strip()->didLayout(); }));
    // The page's layout must fit within the 393 px of the page area at 640 wide.
    EXPECT_LE(page->layout()->minimumHeightForWidth(640), 393);
    // Every visible descendant must lie inside the page and be no smaller than its minimum size or
    // its height for its width.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(page))
            continue;
        const QRect r = settingstest::geometryIn(child, page);
        EXPECT_TRUE(page->rect().contains(r)) << child->metaObject()->className();
        EXPECT_GE(r.width(), child->minimumSizeHint().width()) << child->metaObject()->className();
        const int least
            = child->hasHeightForWidth() ? child->heightForWidth(r.width()) : child->minimumSizeHint().height();
        EXPECT_GE(r.height(), least) << child->metaObject()->className();
    }
    // The strip panel takes the height that is left, down to the page's bottom edge.
    EXPECT_EQ(settingstest::geometryIn(page->stripPanel(), page).bottom(), 392);
    EXPECT_EQ(page->stripPanel()->width(), 640);
    // The four cells share the row equally.
    const QList<DoneRecapCell*>& cells = page->recap()->cells();
    // 640 / 4 = 160 per cell, with 1 px allowed for rounding.
    for (const DoneRecapCell* cell : cells)
        EXPECT_NEAR(cell->width(), 160, 1);

    for (const bool dark : {false, true}) {
        // The appearance is switched while the page is shown, so each picture shows the live page
        // in that appearance.
        appearance.set(dark);
        const QImage image = kit::render(p.window);
        kit::saveArtifact(image, QStringLiteral("onboarding-page-done-%1.png").arg(dark ? "dark" : "light"));
    }
}

// A hand-edited settings file may hold any number: the recap and the strip show what the
// engine is given, never the raw value.
TEST(OnboardingDonePage, AbsurdStoredValuesShowAsTheEngineGetsThem)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    StillEntrances still;
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    const struct
    {
        qint64 fingers;
        double width;
        const char* swipe;
        const char* widthText;
        double stripWidth;
    } cases[] = {
        {-most, 1e308, "Swipe=3 fingers", "Width=Full", 1.0},
        {most, -1e308, "Swipe=5 fingers", "Width=\u00BD", 0.1},
        {0, std::numeric_limits<double>::infinity(), "Swipe=3 fingers", "Width=Full", 1.0},
        {4, std::nan(""), "Swipe=4 fingers", "Width=\u00BD", 0.5},
        {5, 0.66, "Swipe=5 fingers", "Width=\u2154", 0.66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fingers);
        store().update([&](LatSettings& s) {
            s.swipeEnabled = true;
            s.swipeFingers = c.fingers;
            s.defaultColumnWidth = c.width;
        });
        ShownPage p;
        EXPECT_EQ(p.recap().at(0), QString::fromUtf8(c.widthText));
        EXPECT_EQ(p.recap().at(2), QString::fromUtf8(c.swipe));
        // Every window of the strip carries the held width, not the stored number.
        for (const StripItem& window : p.page->strip()->params().windows)
            EXPECT_EQ(window.width, c.stripWidth);
        // Every window of the strip is drawn, with room of its own.
        const QList<StripIllustration::ShownTile> tiles = p.page->strip()->shownTiles();
        ASSERT_EQ(tiles.size(), DonePage::windowCount);
        for (const auto& tile : tiles) {
            EXPECT_GT(tile.rect.width(), 1);
            EXPECT_GT(tile.rect.height(), 1);
            EXPECT_TRUE(std::isfinite(tile.rect.x()));
        }
    }
}
