/*
 * Checks LatAppearance against a faked desktop preference: a forced dark or light mode ignores the
 * desktop, while system mode follows it as it changes. The spy on `changed` shows that only a real
 * switch emits, and the application palette's window lightness shows the switch took effect.
 */
#include "Core/Design/LatAppearance.h"
#include "Platform/fake/FakeSystemAppearance.h"
#include "Platform/fake/LatScopedFake.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <gtest/gtest.h>

using Mode = LatSettings::AppearanceMode;

TEST(LatAppearance, ForcedModesOverrideTheSystemAndSystemFollowsIt)
{
    LatScopedFake<LatSystemAppearanceService, FakeSystemAppearance> system;
    auto& appearance = LatAppearance::shared();
    // Reset to system mode before the spy exists, so whatever mode the shared instance was left in
    // adds nothing to the counts below.
    LatAppearance::apply(Mode::system);
    QSignalSpy changed(&appearance, &LatAppearance::changed);

    LatAppearance::apply(Mode::dark);
    EXPECT_TRUE(appearance.isDark());
    EXPECT_EQ(appearance.forced(), Mode::dark);
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 60);
    EXPECT_EQ(changed.count(), 1);

    // The same setting again changes nothing.
    LatAppearance::apply(Mode::dark);
    EXPECT_EQ(changed.count(), 1);

    // While forced, the desktop's preference doesn't matter.
    system->setDark(false);
    EXPECT_TRUE(appearance.isDark());

    LatAppearance::apply(Mode::system);
    EXPECT_FALSE(appearance.forced().has_value());
    EXPECT_FALSE(appearance.isDark());
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 200);
    EXPECT_EQ(changed.count(), 2);

    system->setDark(true);
    EXPECT_TRUE(appearance.isDark());
    EXPECT_EQ(changed.count(), 3);

    LatAppearance::apply(Mode::light);
    EXPECT_FALSE(appearance.isDark());
    EXPECT_EQ(changed.count(), 4);
    LatAppearance::apply(Mode::system);
}
