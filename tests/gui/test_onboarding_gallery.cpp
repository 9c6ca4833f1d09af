// One picture of the whole onboarding kit, in both appearances, to look at side by side: the
// header, the controls, the decorations, the strip and the reference sheet, each settled.
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingCheckbox.h"
#include "Onboarding/OnboardingCheckmark.h"
#include "Onboarding/OnboardingChipPicker.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLogoMark.h"
#include "Onboarding/OnboardingMeta.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingShortcutLine.h"
#include "Onboarding/OnboardingShortcutSheet.h"
#include "Onboarding/OnboardingSmallPill.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/OnboardingSwitch.h"
#include "Onboarding/OnboardingTrafficLights.h"
#include "Onboarding/OnboardingWindowPanel.h"
#include "Onboarding/StripIllustration.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/LatScopedFake.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Lays the widgets side by side with no margins, each centred on the row's height. The trailing
// stretch takes the spare width, so the pieces sit packed at the left at their own sizes rather
// than spread across the gallery.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 14)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    layout->addStretch();
    return box;
}

// Wraps content in a panel of a fixed height. The margins of 14 and 12 leave the content that
// height less 24: a height of 176 gives it 152.
QWidget* darkPanel(QWidget* content, int height)
{
    auto* panel = latPanel(new QWidget, 18);
    panel->setFixedHeight(height);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(content);
    return panel;
}

} // namespace

// Builds the same gallery once per appearance and checks that nothing in it is cut or overlapping.
// Each appearance's picture is kept to compare by eye.
TEST(OnboardingGallery, TheKitInBothAppearances)
{
    // The reduce-motion service is replaced by a fake for the whole test and restored when this
    // object goes.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    // Set by hand rather than through a scoped object, so the reset at the end is what turns it
    // off again.
    OnboardingMotion::setStatic(true);
    for (bool dark : {false, true}) {
        // The gallery is built inside the loop after the appearance is set, so every widget starts
        // in that appearance.
        kit::Appearance appearance(dark);
        QWidget gallery;
        latWindowBackground(&gallery);
        auto* column = new QVBoxLayout(&gallery);
        column->setContentsMargins(40, 24, 40, 24);
        column->setSpacing(16);
        column->addWidget(new OnboardingHeader(OnboardingPage::style, "Pick your style.",
                                               QString("You can change all of this later in Settings."), 32));

        // The 1 after the list is the value paired with "Comfy".
        auto* gaps = new OnboardingChipPicker({{0, "None"}, {1, "Comfy"}, {2, "Spacious"}}, 1);
        gaps->setFixedWidth(220);
        column->addWidget(row({gaps, new OnboardingSwitch("Trackpad swipe", true), new OnboardingSwitch("Off"),
                               new OnboardingCheckbox("Open Lattimo when I log in", true),
                               new OnboardingSmallPill(false, "Check again"), new OnboardingSmallPill(true, "Fix")}));
        column->addWidget(row(
            {new OnboardingKeycap("⌃", 30), new OnboardingKeycap("⌥", 30, true), new OnboardingKeycap("Tab", 30),
             new OnboardingStatusDot(LatTheme::success, true, 8), new OnboardingStatusDot(LatTheme::warning, false, 8),
             new OnboardingCheckmark(true, 30, LatTheme::accent), new OnboardingLogoMark(14, LatTheme::ink),
             new OnboardingMeta({"Every window keeps its size", "Keys, trackpad or wheel"})}));

        StripIllustration::Params params;
        // Six windows whose second field alternates 0.5 for even i and 0.66 for odd i: i = 0 gives
        // 0.5, i = 1 gives 0.66.
        for (int i = 0; i < 6; ++i)
            params.windows.append(StripItem{i, i % 2 ? 0.66 : 0.5, i});
        params.focusedIndex = 2;
        params.padding = 7;
        params.viewportRatio = 0.56;
        auto* strip = new StripIllustration(params);
        // Without an animation, the strip holds one state for the grab.
        strip->setAnimation(nullptr);
        auto* sheet = new OnboardingShortcutSheet(LatSettings::ModKey::ctrlAlt);
        auto* mockContent = new QWidget;
        auto* mock = new OnboardingWindowPanel("Privacy & Security", std::nullopt, mockContent);
        mock->setFixedSize(220, 150);
        auto* panels = new QHBoxLayout;
        panels->setSpacing(16);
        // The reference sheet needs 149 of the height, inside the panel's margins of 12.
        panels->addWidget(darkPanel(strip, 176), 3);
        // Equal stretch factors split the width left beside the fixed 220-wide mock evenly between
        // the two panels.
        panels->addWidget(darkPanel(sheet, 176), 3);
        // Aligned to the top, the 150-high mock does not stretch to the 176 of the panels beside
        // it.
        panels->addWidget(mock, 0, Qt::AlignTop);
        column->addLayout(panels);
        column->addWidget(row({new OnboardingKeycap("←", 24, false, true), new OnboardingKeycap("→", 24, true, true),
                               new OnboardingTrafficLights(10, true), new OnboardingTrafficLights(10, false)}));

        // With margins of 40 on each side, the column lays its rows out in 960 of the 1040.
        gallery.resize(1040, 560);
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        const QImage picture = gallery.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        // A failed EXPECT does not stop the test, so the picture below is still saved and shows
        // what went wrong.
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(gallery)) << (dark ? "dark" : "light");
        kit::saveArtifact(picture, QString("onboarding-kit-gallery-%1.png").arg(dark ? "dark" : "light"));
    }
    // Turned off after both appearances so later tests see motion again.
    OnboardingMotion::setStatic(false);
}
