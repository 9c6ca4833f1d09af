// The welcome page: the bouncing focus with its lit key and count, reduce motion, the strip
// panel, and the page in its frame.

#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMeta.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/OnboardingStripPanel.h"
#include "Onboarding/WelcomePage.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "support/LatPixels.h"
#include "support/LatScreenScale.h"
#include "test_kit_support.h"
#include "test_onboarding_frame_support.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using onboardingtest::PageFrame;

namespace {

struct Shown
{
    int focus;
    bool leftLit;
    bool rightLit;
    const char* status;
};

void expectShows(const WelcomePage& page, const Shown& want)
{
    EXPECT_EQ(page.focus(), want.focus);
    EXPECT_EQ(page.panel()->strip()->params().focusedIndex, want.focus);
    EXPECT_EQ(page.panel()->leftKey()->isLit(), want.leftLit);
    EXPECT_EQ(page.panel()->rightKey()->isLit(), want.rightLit);
    EXPECT_EQ(page.statusText(), want.status);
    EXPECT_EQ(page.panel()->statusLabel()->text(), want.status);
}

} // namespace

TEST(WelcomePage, FocusBouncesBetweenTheEndsAndTheLitKeyTurnsWithIt)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    WelcomePage page; // never shown: only the steps below move it
    expectShows(page, {1, false, true, "Window 2 of 6"});
    const Shown steps[] = {
        {2, false, true, "Window 3 of 6"}, {3, false, true, "Window 4 of 6"}, {4, false, true, "Window 5 of 6"},
        {5, false, true, "Window 6 of 6"}, {4, true, false, "Window 5 of 6"}, {3, true, false, "Window 4 of 6"},
        {2, true, false, "Window 3 of 6"}, {1, true, false, "Window 2 of 6"}, {0, true, false, "Window 1 of 6"},
        {1, false, true, "Window 2 of 6"}, {2, false, true, "Window 3 of 6"},
    };
    for (const Shown& want : steps) {
        SCOPED_TRACE(want.status);
        page.step();
        expectShows(page, want);
        EXPECT_EQ(page.direction(), want.rightLit ? 1 : -1);
    }
}

TEST(WelcomePage, TheTickerStepsOnlyWhileThePageIsShown)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    PageFrame<WelcomePage> frame;
    EXPECT_TRUE(frame.page->ticker()->isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.page->focus() == 2; }, 20000));
    EXPECT_EQ(frame.page->statusText(), "Window 3 of 6");
    frame.window.hide();
    EXPECT_FALSE(frame.page->ticker()->isRunning());
}

TEST(WelcomePage, ReduceMotionHoldsTheSecondWindowAndSkipsTheEntrances)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    PageFrame<WelcomePage> frame;
    WelcomePage& page = *frame.page;
    EXPECT_FALSE(page.meta()->graphicsEffect());
    EXPECT_FALSE(page.panel()->graphicsEffect());
    for (int i = 0; i < 8; ++i)
        page.step();
    expectShows(page, {1, false, true, "Window 2 of 6"});
    EXPECT_EQ(page.direction(), 1);
}

TEST(WelcomePage, TheLitKeyEasesOverAndJumpsUnderReduceMotion)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(reduced);
        OnboardingStripPanel panel(WelcomePage::windows(), 5, 1, 7, nullptr, 0.56);
        panel.resize(560, 214);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

        panel.setDirection(-1);
        // The state is there at once; only the picture eases over.
        EXPECT_TRUE(panel.leftKey()->isLit());
        EXPECT_FALSE(panel.rightKey()->isLit());
        EXPECT_EQ(panel.leftKey()->graphicsEffect() != nullptr, !reduced);
        EXPECT_EQ(panel.rightKey()->graphicsEffect() != nullptr, !reduced);
        // A turn while the first is under way replaces it.
        panel.setDirection(1);
        EXPECT_TRUE(panel.rightKey()->isLit());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !panel.leftKey()->graphicsEffect() && !panel.rightKey()->graphicsEffect(); }, 5000));

        panel.setDirection(0);
        EXPECT_FALSE(panel.leftKey()->isLit());
        EXPECT_FALSE(panel.rightKey()->isLit());
    }
}

TEST(WelcomePage, AGivenStatusReplacesTheCount)
{
    OnboardingStripPanel counting(WelcomePage::windows(), 0, 1, 7, nullptr, 0.56);
    EXPECT_EQ(counting.statusText(), "Window 1 of 6");
    counting.setFocusedIndex(5);
    EXPECT_EQ(counting.statusText(), "Window 6 of 6");

    OnboardingStripPanel given(WelcomePage::windows().mid(0, 3), 0, 1, 7, nullptr, 0.56, QStringLiteral("Tiling"));
    EXPECT_EQ(given.statusText(), "Tiling");
    given.setFocusedIndex(2);
    EXPECT_EQ(given.statusText(), "Tiling");
    EXPECT_EQ(given.statusLabel()->text(), "Tiling");
    EXPECT_EQ(OnboardingStripPanel::countingStatus(2, 3), "Window 3 of 3");
}

TEST(WelcomePage, FitsItsFrameWithTheTextsAndStripItShows)
{
    onboardingtest::StillPictures still;
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    PageFrame<WelcomePage> frame;
    WelcomePage& page = *frame.page;

    EXPECT_EQ(page.header()->title()->text(), "Your windows, neatly in a row.");
    EXPECT_EQ(page.header()->subtitle()->text(),
              "Every window gets its own column, side by side in a row. Open a new one and it joins the row; the "
              "others keep their size and stay in view.");
    EXPECT_EQ(page.header()->title()->font().pixelSize(), OnboardingBlurTitle::fontFor(34).pixelSize());
    EXPECT_EQ(page.meta()->items(),
              QStringList({"Every window keeps its size", "Keys, trackpad or wheel", "Rows for workspaces"}));

    const QList<StripItem> windows{{0, 0.5, 0}, {1, 0.66, 1}, {2, 0.33, 2}, {3, 0.5, 3}, {4, 1.0, 4}, {5, 0.5, 5}};
    const StripIllustration::Params& params = page.panel()->strip()->params();
    EXPECT_EQ(params.windows, windows);
    EXPECT_EQ(params.padding, 7);
    EXPECT_EQ(params.viewportRatio, 0.56);
    EXPECT_TRUE(params.detailed);
    EXPECT_TRUE(params.showsViewport);
    EXPECT_FALSE(params.centersFocus);
    const LatMotion& spring = latSpring<700, 860>();
    ASSERT_TRUE(page.panel()->strip()->animation());
    EXPECT_EQ(page.panel()->strip()->animation()->curve, spring.curve);
    EXPECT_EQ(page.panel()->strip()->animation()->durationMs, spring.durationMs);
    EXPECT_EQ(page.panel()->height(), 214);
    EXPECT_TRUE(page.panel()->statusDot()->isLive());

    // Where the pieces sit: the notes 14 below the header, the panel 22 below the notes, the
    // status row 38 high under a rule.
    EXPECT_EQ(page.meta()->y(), page.header()->geometry().bottom() + 1 + 14);
    EXPECT_EQ(page.panel()->y(), page.meta()->geometry().bottom() + 1 + 22);
    const QRect strip(page.panel()->strip()->mapTo(page.panel(), QPoint()), page.panel()->strip()->size());
    EXPECT_EQ(strip.top(), 16);
    EXPECT_EQ(page.panel()->height() - strip.bottom() - 1, 12 + 1 + OnboardingStripPanel::statusHeight);

    // To a screen reader the line reads the count; the dot says nothing.
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(page.panel()->statusLabel());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(QAccessible::Name), "Window 2 of 6");
    QAccessibleInterface* dot = QAccessible::queryAccessibleInterface(page.panel()->statusDot());
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->state().invisible);

    onboardingtest::expectFits(&page);
    onboardingtest::savePictures(frame.window, QStringLiteral("welcome"));
}

// The row inside the screen frame is drawn in pieces over its faint copy: three bands and a
// picture for each rounded corner. On a 1.5× screen pieces that met on half a device pixel
// left a device row of the faint copy across the focused window's border, and a corner's
// picture sat a pixel aside. Down the straight sides of every window inside the frame each
// device row must look the same, on the screen (the widget's own pictures) and rendered into
// an image.
TEST(WelcomePage, TheStripsPiecesMeetWithoutASeamAtEveryScale)
{
    kit::Appearance appearance(true);
    for (const qreal scale : {1.25, 1.5, 1.75, 2.0}) {
        LatScreenScale screen(scale);
        for (const int focus : {1, 2, 5}) {
            OnboardingStripPanel panel(WelcomePage::windows(), focus, 1, 7, nullptr, 0.56);
            panel.resize(onboardingtest::pageSize.width(), 214);
            panel.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
            ASSERT_TRUE(QTest::qWaitFor([&] { return panel.strip()->didLayout(); }));
            ASSERT_EQ(panel.devicePixelRatioF(), scale);
            StripIllustration* strip = panel.strip();
            const QPoint offset = strip->mapTo(&panel, QPoint(0, 0));
            QList<QRectF> inside;
            for (const StripIllustration::ShownTile& tile : strip->shownTiles())
                if (strip->currentLayout().viewport.contains(tile.rect))
                    inside << tile.rect.translated(offset);
            ASSERT_FALSE(inside.isEmpty());
            const struct
            {
                const char* name;
                QImage image;
            } pictures[] = {{"on the screen", panel.grab().toImage()}, {"rendered", kit::render(panel, scale)}};
            for (const auto& [name, image] : pictures) {
                SCOPED_TRACE(QStringLiteral("focus %1 at %2x, %3").arg(focus).arg(scale).arg(name).toStdString());
                if (focus == 1)
                    kit::saveArtifact(image, QStringLiteral("welcome-strip@%1x.png").arg(scale));
                for (const QRectF& window : inside) {
                    // The window's plain body just inside its border, left of its text lines:
                    // below the title bar (18 at most) and its line, and down to where the
                    // rounded corners (7 at most) come this far in.
                    const int top = int(std::ceil((window.top() + 20) * scale));
                    const int bottom = int(std::floor((window.bottom() - 4) * scale));
                    ASSERT_GT(bottom - top, 20);
                    for (const qreal from : {window.left() + 2.5, window.right() - 4}) {
                        for (int x = int(std::ceil(from * scale)); x < int((from + 1.5) * scale); ++x) {
                            const QColor first = image.pixelColor(x, top);
                            for (int y = top + 1; y < bottom; ++y) {
                                if (latDiffers(image.pixelColor(x, y), first, 4)) {
                                    ADD_FAILURE() << "column " << x << ": row " << y << " is "
                                                  << qPrintable(image.pixelColor(x, y).name()) << ", row " << top << " "
                                                  << qPrintable(first.name());
                                    break;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
