/*
 * Checks the app's window router: each window's title and size limits, that a window is created
 * once and then reused, that a prepared window stays hidden until opened and then draws like a
 * fresh one, and how geometry is fitted into a screen's available area. Each test registers the
 * windows it needs on the shared router before calling open or prepare.
 */
#include "Core/App/LatWindowId.h"
#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatWindowRouter.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingWindow.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/SettingsWindow.h"
#include "support/LatTestWindows.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Windows, TitlesAndSizes)
{
    latRegisterAppWindows();
    struct Expect
    {
        QString id;
        QString title;
        QSize minimum;
        QSize maximum;
        QSize size;
    };
    // QWIDGETSIZE_MAX is Qt's default maximum, so the settings row expects a resizable window; the
    // other rows have minimum, maximum and size equal, so those windows have a fixed size.
    const QSize unbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const Expect rows[] = {
        {LatWindowId::settings, "Settings", {680, 460}, unbounded, {760, 540}},
        {LatWindowId::onboarding, "Welcome to Lattimo", {720, 520}, {720, 520}, {720, 520}},
        {LatWindowId::about, "About Lattimo", {500, 400}, {500, 400}, {500, 400}},
        {LatWindowId::feedback, "Send feedback", {460, 420}, {460, 420}, {460, 420}},
    };
    for (const auto& row : rows) {
        QWidget* w = LatWindowRouter::shared().open(row.id);
        ASSERT_NE(w, nullptr) << row.id.toStdString();
        EXPECT_EQ(w->windowTitle(), row.title);
        EXPECT_EQ(w->minimumSize(), row.minimum);
        EXPECT_EQ(w->maximumSize(), row.maximum);
        EXPECT_EQ(w->size(), row.size);
        EXPECT_TRUE(w->isVisible());
    }
    // The list is expected in the same order as the rows above.
    EXPECT_EQ(LatWindowRouter::shared().windowIds(),
              (QStringList{LatWindowId::settings, LatWindowId::onboarding, LatWindowId::about, LatWindowId::feedback}));
}

TEST(WindowRouter, CreatesOnceThenShowsTheSameWindowAgain)
{
    latRegisterAppWindows();
    auto& router = LatWindowRouter::shared();
    // Before the first open there is no about window yet, so creation happens on demand.
    EXPECT_EQ(router.window(LatWindowId::about), nullptr);
    QSignalSpy opened(&router, &LatWindowRouter::windowOpened);
    QWidget* first = router.open(LatWindowId::about);
    first->close();
    EXPECT_FALSE(first->isVisible());
    QWidget* again = router.open(LatWindowId::about);
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->isVisible());
    // windowOpened fires on every open, including the reopen of an existing window, so two opens
    // give a count of 2.
    EXPECT_EQ(opened.count(), 2);
    // An id that was never registered yields null instead of a window.
    EXPECT_EQ(router.open("lat-nothing"), nullptr);
}

// The menu prepares the settings window ahead of the click: made and drawn, not shown, and the
// open that follows shows that window, looking as one opened without preparing.
TEST(WindowRouter, APreparedWindowIsMadeHiddenAndOpensAsAFreshOne)
{
    latRegisterAppWindows();
    auto& router = LatWindowRouter::shared();
    QSignalSpy opened(&router, &LatWindowRouter::windowOpened);
    QWidget* prepared = router.prepare(LatWindowId::settings);
    ASSERT_NE(prepared, nullptr);
    EXPECT_FALSE(prepared->isVisible());
    EXPECT_EQ(router.prepare(LatWindowId::settings), prepared);
    EXPECT_EQ(router.prepare("lat-nothing"), nullptr);
    // prepare, even when called twice, emits no windowOpened; only open counts as opening.
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_EQ(router.open(LatWindowId::settings), prepared);
    EXPECT_TRUE(prepared->isVisible());
    std::unique_ptr<QWidget> fresh(latSettingsWindow().make());
    // Sized like the prepared window so the two grabs can be compared pixel for pixel;
    // processEvents lets pending layout and painting finish before grabbing.
    fresh->resize(prepared->size());
    fresh->show();
    QApplication::processEvents();
    EXPECT_EQ(prepared->grab().toImage(), fresh->grab().toImage());
}

TEST(WindowRouter, FitsAWindowIntoTheArea)
{
    const QRect area(0, 32, 853, 501); // 1280 × 800 at 1.5, under a 32-high top panel
    // Only the top edge has a frame, standing for a 30-high title bar.
    const QMargins frame(0, 30, 0, 0);
    struct Case
    {
        const char* name;
        QRect geometry;
        QSize minimum;
        bool placed;
        QRect expected;
    };
    const Case cases[] = {
        {"taller than the area: shrinks and is centred", {0, 0, 760, 540}, {680, 460}, false, {47, 62, 760, 471}},
        {"fits: keeps its size, centred", {0, 0, 420, 400}, {420, 400}, false, {217, 98, 420, 400}},
        {"above its minimum where that fits", {0, 0, 900, 480}, {700, 400}, false, {0, 62, 853, 471}},
        {"below its minimum only where the area is smaller", {0, 0, 900, 600}, {880, 560}, false, {0, 62, 853, 471}},
        {"placed and inside: stays", {100, 100, 420, 400}, {420, 400}, true, {100, 100, 420, 400}},
        {"placed off the bottom right: moved in", {700, 400, 420, 400}, {420, 400}, true, {433, 133, 420, 400}},
        {"placed above the area: title bar brought down", {10, 0, 420, 400}, {420, 400}, true, {10, 62, 420, 400}},
    };
    for (const Case& c : cases) {
        // fittedGeometry is static and takes the area and frame as arguments, so no real screen is
        // involved.
        EXPECT_EQ(LatWindowRouter::fittedGeometry(c.geometry, c.minimum, c.placed, area, frame), c.expected) << c.name;
    }
}

TEST(WindowRouter, TheSettingsFamilyOpensInsideASmallScreen)
{
    auto& router = LatWindowRouter::shared();
    router.registerWindow(latSettingsWindow());
    router.registerWindow(latAboutWindow());
    router.registerWindow(latFeedbackWindow());
    const QRect area(0, 32, 853, 501);
    // Every widget is given this fixed area in place of its screen's available area.
    router.setAvailableArea([area](const QWidget*) { return area; });
    for (const QString& id : router.windowIds()) {
        QWidget* w = router.open(id);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(id.toStdString());
        // Frame included; while no frame has been seen, room for a title bar is kept above.
        EXPECT_TRUE(area.contains(w->frameGeometry()));
        // Until a real frame is known, the style's title-bar height is reserved above the window.
        EXPECT_LE(w->height(), area.height() - w->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        EXPECT_GE(w->width(), w->minimumWidth());
        EXPECT_GE(w->height(), w->minimumHeight());
    }
    EXPECT_LT(router.window(LatWindowId::settings)->height(), 540) << "the settings window shrank";
    EXPECT_EQ(router.window(LatWindowId::about)->size(), QSize(500, 400));

    // Moved off the screen's edge and closed: back inside when it opens again.
    QWidget* about = router.window(LatWindowId::about);
    about->close();
    // The window is moved while closed, so the next open must fit its geometry into the area
    // again.
    about->move(800, 500);
    router.open(LatWindowId::about);
    EXPECT_TRUE(area.contains(about->geometry()));
}
